#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

namespace desktop {

/// What the bots read of the running scene, as a player sees it (nodes by name that are shown,
/// buttons a finger can press, the texts of labels), and their taps. Engine thread only.
namespace screen {

/// True when `node` and every ancestor are visible.
bool IsShown(const engine::Node* node);
/// The first shown node named `name` under `node` (itself included), parents before children;
/// null when there is none.
engine::Node* FindShown(engine::Node* node, const std::string& name);
/// The first shown node named `name` that is a button, or null.
engine::MenuItem* ShownButton(engine::Node* scene, const std::string& name);
/// A button a finger can press: there, enabled, and in an enabled menu (or in none).
bool Pressable(const engine::MenuItem* item);
/// The text of a label (TrueType or bitmap font); "" for any other node or null.
std::string TextOf(const engine::Node* node);
/// A whole number as a label shows it ("1,234"); -1 for any other text.
long long NumberOf(const std::string& text);
/// The centre of `node` in world (design) points.
engine::Vec2 WorldCentre(const engine::Node* node);

/// A finger's tap (down and up in one frame) on the centre of `node`, as finger `touchId`.
void Tap(const engine::Node* node, int touchId);

/// How a bot answers the message box on screen.
struct BoxAnswer {
    engine::MenuItem* button = nullptr;  ///< null when no box shows or none of its buttons can
                                         ///< be pressed
    std::string words;                   ///< "yes to \"TEXT\"", "OK to ...", "no to ..." (the
                                         ///< box's text on one line)
};
/// Yes when the box's text holds `yesTo` (not when it is empty), else OK, else No.
BoxAnswer AnswerBox(engine::Node* scene, const std::string& yesTo);

}  // namespace screen
}  // namespace desktop
