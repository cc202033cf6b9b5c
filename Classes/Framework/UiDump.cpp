/*
 * Describes the scene the player sees as JSON. `Section` picks the scene and `ListScreens` walks
 * it, adding one `Describe` entry for each screen found. `Describe` fills a `Contents` from the
 * screen's subtree, and `Rows` does the same with a fresh `Contents` for each shown cell of the
 * screen's table. `Gather` stops at nested screens and at table views, which keeps one screen's or
 * row's contents out of another's entry.
 */
#include "Framework/UiDump.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Framework/UI/GameLayer.h"
#include "Framework/UI/Touch.h"
#include "engine/base/TypeName.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace {

// What a player sees of a node: it and every ancestor are visible.
bool IsShown(const engine::Node* node) {
    // Checks the node itself and then its parents up to the root; a null node counts as shown.
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A label's text, or null for a node that is no label.
const std::string* LabelText(const engine::Node* node) {
    if (auto* ttf = dynamic_cast<const engine::LabelTTF*>(node)) return &ttf->getString();
    if (auto* bitmap = dynamic_cast<const engine::LabelBMFont*>(node)) return &bitmap->getString();
    return nullptr;
}

// A button can be pressed when it and its menu are enabled (what tapNode asks too).
bool IsEnabled(const engine::MenuItem* item) {
    // When the parent is not a menu, the item's own flag decides alone.
    auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
    return item->isEnabled() && (menu == nullptr || menu->isEnabled());
}

// The labels and buttons of one screen or table cell, gathered from its subtree in drawing order.
// The first of two nodes with one name is the one listed.
struct Contents {
    Json::Value labels{Json::objectValue};
    Json::Value hiddenLabels{Json::arrayValue};  // names of listed labels the player cannot see
    Json::Value texts{Json::arrayValue};
    Json::Value buttons{Json::objectValue};
    Json::Value pictures{Json::objectValue};  // each named sprite the player sees: its frame
    int unnamedButtons = 0;
    engine::TableView* table = nullptr;  // the first table view met

    // Only children are tested, never `node` itself; otherwise the screen that `Describe` passes
    // in would be skipped as a screen.
    void Gather(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            // A message box is a child of its owner, so without this its text and buttons would be
            // listed under the owner as well.
            if (UiDump::IsScreen(child)) continue;  // it has its own entry
            const std::string& name = child->getName();
            if (const std::string* text = LabelText(child)) {
                // Takes each label met, unnamed, hidden or repeated: two labels named "score"
                // reading 10 and 20 put both in `texts`, but only 10 in `labels`.
                texts.append(*text);
                if (!name.empty() && !labels.isMember(name)) {
                    labels[name] = *text;
                    if (!IsShown(child)) hiddenLabels.append(name);
                }
            } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                // Unlike a hidden label, a hidden sprite does not claim its name, so a later
                // visible sprite with the same name is still listed.
                if (!name.empty() && IsShown(child) && !pictures.isMember(name))
                    pictures[name] =
                        engine::SpriteFrameCache::getInstance()->nameOf(sprite->displayFrame());
            } else if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
                if (name.empty()) {
                    ++unnamedButtons;
                } else if (!buttons.isMember(name)) {
                    Json::Value& button = buttons[name] = Json::Value(Json::objectValue);
                    button["visible"] = IsShown(item);
                    button["enabled"] = IsEnabled(item);
                }
            }
            if (auto* view = dynamic_cast<engine::TableView*>(child)) {
                // Later table views are neither recorded nor entered, so their contents do not
                // appear in the entry.
                if (table == nullptr) table = view;
                continue;  // its cells are rows
            }
            // Labels, sprites and buttons are entered too, so a label placed inside a button is
            // found.
            Gather(child);
        }
    }
};

// The cells a table view shows, by row index.
std::vector<engine::TableViewCell*> ShownCells(engine::TableView* table) {
    std::vector<engine::TableViewCell*> cells;
    std::vector<engine::Node*> stack{table};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        auto* cell = dynamic_cast<engine::TableViewCell*>(node);
        // A cell with a valid index ends the descent whether or not it is shown; one without an
        // index is searched like an ordinary node.
        if (cell != nullptr && cell->getIdx() != engine::TableViewCell::kInvalidIndex) {
            if (IsShown(cell)) cells.push_back(cell);
            continue;
        }
        for (engine::Node* child : node->getChildren())
            stack.push_back(child);
    }
    // The stack pops the last child first, so cells arrive in no useful order until they are
    // sorted by row.
    std::sort(cells.begin(), cells.end(),
              [](auto* a, auto* b) { return a->getIdx() < b->getIdx(); });
    return cells;
}

Json::Value Rows(engine::TableView* table) {
    Json::Value rows(Json::arrayValue);
    for (engine::TableViewCell* cell : ShownCells(table)) {
        Contents contents;
        contents.Gather(cell);
        Json::Value row(Json::objectValue);
        row["index"] = cell->getIdx();
        row["texts"] = contents.texts;
        row["labels"] = contents.labels;
        if (!contents.hiddenLabels.empty()) row["hiddenLabels"] = contents.hiddenLabels;
        row["buttons"] = contents.buttons;
        row["pictures"] = contents.pictures;
        rows.append(row);
    }
    return rows;
}

// A screen is added before its descendants, and the walk goes on below it, so nested screens get
// entries after their parent's. `Section` depends on this order.
void ListScreens(engine::Node* node, Json::Value* screens) {
    if (UiDump::IsScreen(node)) screens->append(UiDump::Describe(node));
    for (engine::Node* child : node->getChildren())
        ListScreens(child, screens);
}

}  // namespace

bool UiDump::IsScreen(const engine::Node* node) {
    // Two tests are needed because `MsgBox`, and a `PopUp` over a plain layer, are not
    // `GameLayer`s but do mix in `Touch`.
    return dynamic_cast<const GameLayer*>(node) != nullptr ||
           dynamic_cast<const Touch*>(node) != nullptr;
}

Json::Value UiDump::Describe(engine::Node* screen) {
    Contents contents;
    contents.Gather(screen);
    Json::Value entry(Json::objectValue);
    entry["class"] = engine::typeNameOf(*screen);
    entry["visible"] = IsShown(screen);
    entry["labels"] = contents.labels;
    if (!contents.hiddenLabels.empty()) entry["hiddenLabels"] = contents.hiddenLabels;
    entry["buttons"] = contents.buttons;
    entry["pictures"] = contents.pictures;
    if (contents.unnamedButtons > 0) entry["unnamedButtons"] = contents.unnamedButtons;
    if (contents.table != nullptr) {
        // Counts the whole table, while `Rows` lists only shown cells: 50 rows with 6 cells
        // showing give a `rowCount` of 50 and 6 entries in `rows`.
        entry["rowCount"] = contents.table->getNumberOfCells();
        entry["rows"] = Rows(contents.table);
    }
    return entry;
}

Json::Value UiDump::Section() {
    engine::Scene* scene = Touch::VisibleScene();
    if (scene == nullptr) return Json::Value();
    Json::Value screens(Json::arrayValue);
    ListScreens(scene, &screens);
    Json::Value section(Json::objectValue);
    // The last screen in walk order, even if it is hidden: an owner with an open message box as
    // its last screen gives the box's class. With no screens the value is null.
    section["top"] = screens.empty() ? Json::Value() : screens[screens.size() - 1]["class"];
    section["screens"] = screens;
    return section;
}
