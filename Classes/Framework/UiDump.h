#pragma once

#include <json/value.h>

namespace engine {
class Node;
}

/// The `ui` section of the state dump: what the player sees of the screens, written the same
/// way for every screen, so that a new screen gets it by naming its nodes. docs/scenarios.md
/// describes it:
///
///   top      the class of the topmost screen or pop-up, or null
///   screens  the screens and pop-ups of the scene the player sees, bottom first: `class`,
///            `visible`, `labels` (name -> text), `hiddenLabels` (those of them the player
///            cannot see, when there are any), `buttons` (name -> `visible`, `enabled`),
///            `pictures` (each named sprite the player sees: name -> the sprite frame it shows,
///            "" for a picture of no sheet), and for a screen with a table view `rowCount` (the
///            table's rows) and `rows` (each shown cell: `index`, `texts`, `labels`,
///            `hiddenLabels`, `buttons`, `pictures`)
///
/// A screen is a `GameLayer`; a pop-up is a node with the `Touch` lock (the message boxes, the
/// level-up and new-record pop-ups). A screen's entry holds the labels and buttons of its own
/// subtree, but not those of the screens and pop-ups inside it, which have their own entries.
/// Only named nodes are listed (a layout names its nodes after their member or selector names;
/// code that makes a label or a button names it with `setName`); a button without a name is
/// counted in `unnamedButtons`, since `tapNode` cannot find it.
class UiDump {
public:
    /// The section for the scene the player sees; null while no scene runs.
    static Json::Value Section();
    /// The entry of one screen or pop-up.
    static Json::Value Describe(engine::Node* screen);
    /// True for the nodes that get an entry: game screens and modal pop-ups.
    static bool IsScreen(const engine::Node* node);
};
