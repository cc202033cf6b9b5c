/*
 * Exercises LayoutReader from JSON text or a file to a finished node tree, covering member
 * binding, selectors, error reports and custom node classes. The fixture registers one small
 * sprite frame and keeps an owner and a reader alive for the test; most cases pass a layout
 * through read() and then inspect the returned root, the owner's members and the captured log.
 * Broken files must give null, while a problem inside a node costs only the affected part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "layout/LayoutOwner.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::LayoutOwner;

namespace {

class LayoutReaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 4 x 4 pixels at 4 bytes each make the 64 bytes.
        Texture2D* t = Texture2D::createWithPixels(4, 4, std::vector<uint8_t>(64, 255), "dot");
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 4, 4)),
                                                        "dot.png");
        owner_ = LayoutOwner::create();
        reader_ = LayoutReader::create(NodeLoaderLibrary::createWithDefaults());
    }
    // Owner and reader are let go while the engine is still up, and the frame cache is emptied so
    // that "dot.png" does not carry over into the next test.
    void TearDown() override {
        owner_ = nullptr;
        reader_ = nullptr;
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        EngineTest::TearDown();
    }
    // Log lines are matched against the name "test.ccbi", and percentages at the root are worked
    // out from the 704 x 1056 window.
    Node* read(const std::string& json) {
        return reader_->readString(json, "test.ccbi", owner_.get(), Size(704, 1056));
    }

    // Both come autoreleased from create(), so the fixture retains them to keep them past a drain
    // of the pool.
    RefPtr<LayoutOwner> owner_;
    RefPtr<LayoutReader> reader_;
};

// Holds one node for each of the thirteen members LayoutOwner can bind. The second menu item has
// no memberName on purpose, so that its name has to come from its selector.
const char* const kEveryKind = R"({
  "version": 1,
  "root": {
    "class": "Layer",
    "children": [
      {"class": "Sprite", "memberName": "sun", "spriteFrame": "dot.png",
       "position": ["50%", "25%"], "z": 3},
      {"class": "LabelTTF", "memberName": "title", "text": "你好", "font": "Helvetica",
       "fontSize": 22, "dimensions": [300, 50], "hAlign": "center", "vAlign": "center"},
      {"class": "LabelBMFont", "memberName": "timeLabel", "text": "90"},
      {"class": "Menu", "memberName": "menu", "children": [
        {"class": "MenuItemImage", "memberName": "okButton", "normalFrame": "dot.png",
         "selector": "onOkClicked", "tag": 7},
        {"class": "MenuItemImage", "normalFrame": "dot.png", "selector": "onCloseClicked"}
      ]},
      {"class": "Scale9Sprite", "memberName": "panel", "spriteFrame": "dot.png",
       "insets": [1, 1, 1, 1], "contentSize": [100, 40]},
      {"class": "ScrollView", "memberName": "list", "contentSize": [200, 100],
       "containerSize": [200, 400], "direction": "vertical",
       "children": [{"class": "Node", "name": "row", "position": ["50%", "50%"]}]},
      {"class": "TableView", "memberName": "table", "contentSize": [200, 300]},
      {"class": "EditBox", "memberName": "nameBox", "contentSize": [300, 50], "maxLength": 12,
       "placeholder": "昵称:", "controlSelector": "onNameEvent"},
      {"class": "ParticleSystem", "memberName": "sparks", "autoRemove": true},
      {"class": "ProgressTimer", "memberName": "gauge", "spriteFrame": "dot.png",
       "percentage": 50},
      {"class": "LayerColor", "memberName": "shade", "color": [0, 0, 0], "opacity": 200},
      {"class": "Layer", "memberName": "layer"}
    ]
  }
})";

TEST_F(LayoutReaderTest, BindsMembersOfEveryKindAndResolvesSelectors) {
    LogCapture logs;
    Node* root = read(kEveryKind);
    ASSERT_NE(root, nullptr);
    // The streamed text is evaluated only when the check fails, and then the log has at least one
    // line, so front() has something to return.
    EXPECT_FALSE(logs.contains("unknown property")) << logs.lines().front();
    EXPECT_FALSE(logs.contains("not bound"));

    // Has to be an ASSERT, because the lines below dereference these members.
    ASSERT_TRUE(owner_->sun && owner_->title && owner_->timeLabel && owner_->menu &&
                owner_->okButton && owner_->panel && owner_->list && owner_->table &&
                owner_->nameBox && owner_->sparks && owner_->gauge && owner_->shade &&
                owner_->layer);
    // 50% of 704 is 352 and 25% of 1056 is 264.
    EXPECT_EQ(owner_->sun->getPosition(), Vec2(352, 264));  // percent of the window
    EXPECT_EQ(owner_->sun->getLocalZOrder(), 3);
    EXPECT_EQ(owner_->sun->getContentSize(), Size(4, 4));
    EXPECT_EQ(owner_->title->getString(), "你好");
    EXPECT_EQ(owner_->title->getDimensions(), Size(300, 50));
    EXPECT_EQ(owner_->title->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(owner_->timeLabel->getString(), "90");
    EXPECT_EQ(owner_->okButton->getTag(), 7);
    EXPECT_EQ(owner_->okButton->getParent(), owner_->menu.get());
    EXPECT_EQ(owner_->panel->getContentSize(), Size(100, 40));
    EXPECT_EQ(owner_->panel->getInsetLeft(), 1);
    EXPECT_EQ(owner_->list->getViewSize(), Size(200, 100));
    Node* row = owner_->list->getContainer()->getChildByName("row");
    ASSERT_NE(row, nullptr);  // children of a scroll view go into its container
    // The percentages refer to the 200 x 400 container, giving (100, 200). Measured against the
    // 200 x 100 view, y would be 50.
    EXPECT_EQ(row->getPosition(), Vec2(100, 200));
    EXPECT_EQ(owner_->table->getViewSize(), Size(200, 300));
    EXPECT_EQ(owner_->nameBox->getMaxLength(), 12);
    EXPECT_EQ(owner_->nameBox->getPlaceHolder(), "昵称:");
    EXPECT_TRUE(owner_->sparks->isAutoRemoveOnFinish());
    EXPECT_EQ(owner_->gauge->getPercentage(), 50);
    EXPECT_EQ(owner_->shade->getOpacity(), 200);

    // Names come from member names, else from selector names, for automation.
    EXPECT_EQ(root->findNodeByName("okButton"), owner_->okButton.get());
    Node* close = root->findNodeByName("onCloseClicked");
    ASSERT_NE(close, nullptr);

    // Selectors became the items' callbacks; the control selector the box's.
    owner_->okButton->activate();
    // The lookup returns a plain Node; the cast relies on the layout using "onCloseClicked" for a
    // MenuItemImage and nothing else.
    static_cast<MenuItem*>(close)->activate();
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"onOkClicked", "onCloseClicked"}));
    EXPECT_EQ(owner_->senders.front(), owner_->okButton.get());
    owner_->nameBox->beginEditing();
    owner_->nameBox->endEditing();
    EXPECT_EQ(owner_->controlEvents,
              (std::vector<int>{EditBox::EditingDidBegin, EditBox::EditingDidEnd}));
    EXPECT_NE(reader_->getAnimationManager(), nullptr);
    EXPECT_EQ(reader_->getAnimationManager()->getRootNode(), root);
}

// Offers a Sprite for "title", which the owner declares as a LabelTTF. The read still succeeds,
// the member stays empty, and two reports are expected: one from the binding and one from the
// reader.
TEST_F(LayoutReaderTest, MemberOfTheWrongClassIsRefusedWithAnAssertLine) {
    LogCapture logs;
    Node* root = read(R"({"root": {"class": "Node", "children": [
        {"class": "Sprite", "memberName": "title", "spriteFrame": "dot.png"}]}})");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(owner_->title);
    bool found = false;
    // One single line has to carry all the parts: the assert prefix at its very start, the member,
    // the expected class, and the source file, function and line of the binding. Parts spread over
    // several lines do not count.
    for (const auto& line : logs.lines())
        if (line.find("Assert failed") == 0 && line.find("\"title\"") != std::string::npos &&
            line.find("LabelTTF") != std::string::npos &&
            line.find("LayoutOwner.h") != std::string::npos &&
            line.find("function onAssignMemberVariable") != std::string::npos &&
            line.find("line ") != std::string::npos)
            found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(logs.contains("member \"title\" was not bound by the owner"));
}

TEST_F(LayoutReaderTest, MemberBoundTwiceKeepsTheLastAndReleasesTheFirst) {
    const char* layout = R"({"root": {"class": "Sprite", "memberName": "sun"}})";
    // Held in a RefPtr so that the first root survives being replaced and its reference count can
    // still be read at the end.
    RefPtr<Node> first = read(layout);
    ASSERT_EQ(owner_->sun.get(), first.get());
    RefPtr<Node> second = read(layout);
    reader_ = nullptr;  // the reader's animation manager retains the last root too
    // References waiting in the autorelease pool would raise the count, so they have to go before
    // it is checked.
    drain();
    EXPECT_EQ(owner_->sun.get(), second.get());
    EXPECT_EQ(first->getReferenceCount(), 1u);  // only this test holds it now
}

TEST_F(LayoutReaderTest, BrokenFilesGiveNullAndALineNamingTheFileAndTheProblem) {
    struct Case {
        std::string text;
        const char* problem;
    };
    // Each text breaks one rule and is paired with a fragment of the message it must produce. The
    // second nests 5000 arrays, well past the limit of 1000 levels, and must be turned down with a
    // message like any other bad file.
    const Case cases[] = {
        {"{\"root\": {\"class\": \"Node\"", "is not valid JSON"},
        {"{\"root\": {\"class\": \"Node\", \"children\": " + std::string(5000, '[') +
             std::string(5000, ']') + "}}",
         "is not valid JSON: nested deeper than 1000 levels"},
        {"[1, 2]", "has no \"root\" node object"},
        {"{\"root\": {\"position\": [0, 0]}}", "has no \"class\" string"},
        {"{\"version\": 9, \"root\": {\"class\": \"Node\"}}", "unsupported layout version"},
        {"{\"root\": {\"class\": \"Node\", \"children\": 3}}", "\"children\" must be an array"},
        {"{\"root\": {\"class\": \"Node\", \"children\": [{\"tag\": 1}]}}", "has no \"class\""},
        {"{\"root\": {\"class\": \"Node\"}, \"timelines\": {}}", "\"timelines\" must be an array"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message from an earlier case from satisfying this
        // one.
        LogCapture logs;
        // Only the first 80 characters go into a failure message, as the nested case is over
        // 10,000 characters long.
        EXPECT_EQ(read(c.text), nullptr) << c.text.substr(0, 80);
        bool named = false;
        for (const auto& line : logs.lines())
            named = named || (line.find("test.ccbi") != std::string::npos &&
                              line.find(c.problem) != std::string::npos);
        // File name and problem must stand in the same line, so that a log reader can tell which
        // layout to mend.
        EXPECT_TRUE(named) << c.text.substr(0, 80);
    }
    LogCapture logs;
    EXPECT_EQ(reader_->readFile("/nonexistent/ccb/Scenes/Missing.ccbi", owner_.get()), nullptr);
    EXPECT_TRUE(logs.contains("cannot read the layout file /nonexistent/ccb/Scenes/Missing.ccbi"));
}

// Puts an unknown key, a value of the wrong type, an unknown class and a missing sprite frame into
// one layout. Each must be logged, and all three children must still be created.
TEST_F(LayoutReaderTest, ProblemsInsideANodeAreLoggedAndTheRestIsKept) {
    LogCapture logs;
    Node* root = read(R"({"root": {"class": "Layer", "children": [
        {"class": "Sprite", "memberName": "sun", "colour": [1, 2, 3], "opacity": "high"},
        {"class": "NoSuchWidget", "memberName": "layer", "tag": 4},
        {"class": "Sprite", "spriteFrame": "missing.png", "name": "ghost"}]}})");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logs.contains("\"colour\": unknown property for class Sprite"));
    EXPECT_TRUE(logs.contains("\"opacity\": expected a whole number"));
    EXPECT_TRUE(logs.contains("no loader for class \"NoSuchWidget\""));
    EXPECT_TRUE(logs.contains("missing.png"));
    ASSERT_TRUE(owner_->sun);
    // The text "high" was refused, so the opacity stays at its default of 255.
    EXPECT_EQ(owner_->sun->getOpacity(), 255);
    EXPECT_FALSE(owner_->layer);  // a plain node stood in, and it is no layer
    EXPECT_EQ(root->getChildByTag(4)->getName(), "layer");
    EXPECT_NE(root->getChildByName("ghost"), nullptr);
}

/// A panel class of the game's kind: its loader is registered under "Panel", and it binds its own
/// members ("memberTarget": "root").
class Panel : public Layer, public LayoutMemberAssigner {
public:
    static Panel* create() {
        auto* p = new Panel;
        p->init();
        p->autorelease();
        return p;
    }
    // Knows only "inner"; false for other names tells the reader that the panel did not take the
    // member.
    bool onAssignMemberVariable(Ref* target, const char* memberName, Node* node) override {
        ENGINE_BIND_MEMBER(this, "inner", Sprite*, inner);
        return false;
    }
    RefPtr<Sprite> inner;
};

// Replaces only the creation step. Properties such as contentSize are still applied by what
// LayerLoader provides.
class PanelLoader : public LayerLoader {
public:
    static PanelLoader* loader() {
        auto* l = new PanelLoader;
        l->autorelease();
        return l;
    }
    Node* createNode() override { return Panel::create(); }
};

TEST_F(LayoutReaderTest, RegisteredLoaderMakesTheScreensClassFromAFile) {
    const std::string path = ::testing::TempDir() + "/Panel.ccbi";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before readFile opens it.
    std::ofstream(path) << R"({
        // comments are allowed in layout files
        "root": {"class": "Panel", "contentSize": ["50%", "50%"], "children": [
            {"class": "Sprite", "memberName": "inner", "memberTarget": "root"},
            {"class": "Sprite", "memberName": "sun"}]}})";
    NodeLoaderLibrary* library = NodeLoaderLibrary::createWithDefaults();
    // The name must match the "class" string in the file and be registered before the read, or the
    // reader would find no loader for "Panel".
    library->registerNodeLoader("Panel", PanelLoader::loader());
    LayoutReader* reader = LayoutReader::create(library);
    auto* panel = dynamic_cast<Panel*>(reader->readFile(path, owner_.get()));
    ASSERT_NE(panel, nullptr);
    // Half of 704 x 1056. No window size is passed to readFile here, unlike in read().
    EXPECT_EQ(panel->getContentSize(), Size(352, 528));
    ASSERT_TRUE(panel->inner);
    EXPECT_EQ(panel->inner->getParent(), panel);
    ASSERT_TRUE(owner_->sun);
    // The two sprites differ only in where they are bound: "memberTarget": "root" sends "inner" to
    // the panel, while "sun" goes to the owner by default.
    EXPECT_NE(owner_->sun.get(), panel->inner.get());
}

}  // namespace
