// The screen pattern's example in docs/framework.md is HintLayerExample.h, word for word: this file
// compiles it, checks that the page shows it unchanged, and runs it as a player would.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "framework/FrameworkFixture.h"
#include "framework/HintLayerExample.h"

namespace framework_test {
namespace {

std::string ReadSource(const std::string& relative) {
    std::string here = __FILE__;
    std::ifstream in(here.substr(0, here.rfind("/tests/")) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kHintLayout = R"({
  "root": {"class": "Layer", "children": [
    {"class": "LabelTTF", "memberName": "hintText", "text": "", "fontSize": 24},
    {"class": "Node", "id": "arrow"},
    {"class": "Menu", "children": [
      {"class": "MenuItemImage", "name": "hintClose", "selector": "onClose",
       "contentSize": [100, 60], "position": [352, 300]}]}
  ]},
  "timelines": [{"name": "point", "duration": 0.5, "tracks": [
    {"node": "arrow", "property": "position",
     "keyframes": [{"time": 0, "value": [300, 600]}, {"time": 0.5, "value": [300, 640]}]}]}]
})";

// The screen under the hint: one button, and the menu switch the hint turns back on.
class Board : public GameLayer {
public:
    static Board* create() {
        auto* board = new Board;
        board->init();
        board->autorelease();
        return board;
    }
    void SetMenuEnabled(bool enabled) override { menuCalls += enabled ? "on " : "off "; }
    std::string menuCalls;
};

class ScreenPatternDocTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        WriteAsset("ccb/Scenes/Hint.ccbi", kHintLayout);
    }
};

TEST_F(ScreenPatternDocTest, ThePageShowsTheCompiledExample) {
    const std::string example = ReadSource("tests/framework/HintLayerExample.h");
    ASSERT_FALSE(example.empty());
    const std::string page = ReadSource("docs/framework.md");
    EXPECT_NE(page.find("```cpp\n" + example + "```\n"), std::string::npos)
        << "docs/framework.md must show tests/framework/HintLayerExample.h as it is";
}

TEST_F(ScreenPatternDocTest, TheHintLocksTheScreenBelowReadsItsLayoutOnceAndClosesItself) {
    Board* board = Board::create();
    engine::MenuItem* play = engine::MenuItem::create();
    board->addChild(engine::Menu::create(play));
    RunScene(board);
    frames(1);

    HintLayer* hint = HintLayer::create();
    board->addChild(hint);
    EXPECT_FALSE(play->isEnabled());  // locked under the hint
    auto* text = dynamic_cast<engine::LabelTTF*>(hint->findNodeByName("hintText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "把积木拖给同色的小动物");
    frames(40);
    EXPECT_EQ(hint->GetPointed(), 1);

    // Off the stage and on again: the layout is not read a second time.
    engine::RefPtr<HintLayer> keep(hint);
    hint->removeFromParentAndCleanup(false);
    EXPECT_TRUE(play->isEnabled());
    board->addChild(hint);
    EXPECT_EQ(hint->getChildrenCount(), 1u);
    EXPECT_FALSE(play->isEnabled());

    TapNode(hint->findNodeByName("hintClose"));
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_EQ(board->menuCalls, "on ");
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(Calls("playEffect").size(), 1u);  // the click
}

}  // namespace
}  // namespace framework_test
