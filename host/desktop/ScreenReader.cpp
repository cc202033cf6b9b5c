/*
 * Searches the scene tree for shown nodes by name, reads label texts and button states from them,
 * and turns a node into touches queued at its centre. `AnswerBox` builds on the search and the
 * button checks to choose a message box's button, but leaves the press to its caller. The nodes
 * handed back are plain pointers into the live tree, valid only while the tree keeps them.
 */
#include "host/desktop/ScreenReader.h"

#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Node.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace desktop {
namespace screen {

// A node the player sees: it and every ancestor are visible.
bool IsShown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The first shown node of that name, parents before children.
engine::Node* FindShown(engine::Node* node, const std::string& name) {
    // A hidden node cuts off its whole subtree. Visibility above the starting node is not looked
    // at; `IsShown` covers that.
    if (node == nullptr || !node->isVisible()) return nullptr;
    if (node->getName() == name) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = FindShown(child, name)) return found;
    return nullptr;
}

engine::MenuItem* ShownButton(engine::Node* scene, const std::string& name) {
    return dynamic_cast<engine::MenuItem*>(FindShown(scene, name));
}

// A shown button that a finger can press: it and its menu are enabled.
bool Pressable(const engine::MenuItem* item) {
    if (item == nullptr || !item->isEnabled()) return false;
    // An item whose parent is not a menu gives null here and depends on its own enabled flag
    // alone.
    auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
    return menu == nullptr || menu->isEnabled();
}

std::string TextOf(const engine::Node* node) {
    if (auto* ttf = dynamic_cast<const engine::LabelTTF*>(node)) return ttf->getString();
    if (auto* bitmap = dynamic_cast<const engine::LabelBMFont*>(node)) return bitmap->getString();
    return std::string();
}

// A number as a label shows it ("1,234"), or -1.
long long NumberOf(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ',')
            return -1;
    }
    // "1,234" gathers "1234" and gives 1234. Commas are skipped wherever they stand, while "" and
    // "," leave no digits and give -1, as does "-5" at its sign.
    return digits.empty() ? -1 : std::atoll(digits.c_str());
}

engine::Vec2 WorldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // Half the content size is the centre in the node's own space: a 100 by 40 node gives (50, 20)
    // before the conversion.
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void Tap(const engine::Node* node, int touchId) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 px = director->convertToUI(WorldCentre(node));
    // Touches are queued in UI coordinates, hence the conversion from world space above. Begin and
    // end share one point and one id, so the finger does not move.
    director->queueTouchBegin(touchId, px.x, px.y);
    director->queueTouchEnd(touchId, px.x, px.y);
}

BoxAnswer AnswerBox(engine::Node* scene, const std::string& yesTo) {
    BoxAnswer answer;
    engine::Node* text = FindShown(scene, "msgText");
    if (text == nullptr) return answer;
    std::string question = TextOf(text);
    // A label may break its lines anywhere, so the text is joined with spaces before the search;
    // `yesTo` has to be written with spaces too.
    for (char& c : question)
        if (c == '\n') c = ' ';
    engine::MenuItem* yes = ShownButton(scene, "yesButton");
    engine::MenuItem* ok = ShownButton(scene, "okButton");
    engine::MenuItem* no = ShownButton(scene, "noButton");
    // A yes/no box whose text lacks `yesTo` falls through to No, as it shows no OK button. If no
    // button can be pressed, the answer keeps its null button.
    if (Pressable(yes) && !yesTo.empty() && question.find(yesTo) != std::string::npos) {
        answer = {yes, "yes to \"" + question + "\""};
    } else if (Pressable(ok)) {
        answer = {ok, "OK to \"" + question + "\""};
    } else if (Pressable(no)) {
        answer = {no, "no to \"" + question + "\""};
    }
    return answer;
}

}  // namespace screen
}  // namespace desktop
