/*
 * Checks the "ui" part of the state dump, which describes each screen on stage by its named
 * labels, buttons and list rows. The first test builds a scene by hand, with hidden nodes, a list
 * and a pop-up, and compares the JSON with it. The second creates each play pop-up and checks the
 * names of its buttons. Names given with setName() become the keys; a button without one is only
 * counted.
 */
#include <json/json.h>

#include <string>
#include <vector>

#include "Framework/UI/MsgBox.h"
#include "Framework/UI/Touch.h"
#include "Framework/UiDump.h"
#include "Scenes/Play/PauseLayer.h"
#include "Scenes/Result/LevelUpLayer.h"
#include "Scenes/Result/NewRecordLayer.h"
#include "Scenes/Result/ResultLayer.h"
#include "engine/base/StateDump.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

// Three rows of a shop-like list: a text and a "buy" button each; two fit the view.
class Offers : public engine::TableViewDataSource {
public:
    // Rows 100 high in a view 200 high: rows 0 and 1 show and row 2 does not, so the dump must
    // list two of the three.
    engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(400, 100); }
    unsigned numberOfCellsInTableView(engine::TableView*) override { return 3; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override {
        // A used cell is taken again when the table has one, so the nodes are built only once per
        // cell. Whatever depends on the row must be set after this block, or a reused cell would
        // show its former row.
        engine::TableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = engine::TableViewCell::create();
            // The last argument is the tag by which the label is found again below.
            cell->addChild(engine::LabelTTF::create("", "Helvetica", 20), 0, 1);
            engine::MenuItem* buy = engine::MenuItem::create();
            buy->setName("buy");
            buy->setEnabled(false);
            cell->addChild(engine::Menu::create(buy));
        }
        // The casts are unchecked and hold only because the block above gives each cell a label
        // with tag 1 and a menu item named "buy".
        static_cast<engine::LabelTTF*>(cell->getChildByTag(1))
            ->setString("offer " + std::to_string(idx));
        // Row 0 gets a dead button and the others a live one, so the dump must report the state
        // row by row.
        static_cast<engine::MenuItem*>(cell->findNodeByName("buy"))->setEnabled(idx != 0);
        return cell;
    }
};

// A modal pop-up of the simplest kind: a layer with the touch lock.
class Notice : public engine::Layer, public Touch {
public:
    // The new notice is autoreleased, so it must be added to a parent to stay alive.
    static Notice* create() {
        auto* notice = new Notice;
        notice->init();
        notice->autorelease();
        return notice;
    }
};

// A null name leaves the label unnamed, which is the case the dump must leave out.
engine::LabelTTF* Label(const char* name, const char* text) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Helvetica", 20);
    if (name != nullptr) label->setName(name);
    return label;
}

// Here a null name makes a button that the dump counts in "unnamedButtons" without listing it.
engine::MenuItem* Button(const char* name, bool enabled) {
    engine::MenuItem* item = engine::MenuItem::create();
    if (name != nullptr) item->setName(name);
    item->setEnabled(enabled);
    return item;
}

using UiDumpTest = FrameworkTest;

TEST_F(UiDumpTest, EveryScreenShowsItsNamedLabelsButtonsAndRowsBottomFirst) {
    TestScreen* screen = TestScreen::create();
    screen->addChild(Label("title", "你好"));
    screen->addChild(Label(nullptr, "not listed by name"));
    engine::LabelBMFont* count = engine::LabelBMFont::create();
    count->setName("count");
    // A hidden label still appears under "labels" with its text, and its name is repeated under
    // "hiddenLabels".
    count->setVisible(false);
    screen->addChild(count);
    engine::Node* panel = engine::Node::create();
    // Only the panel is hidden; the button in it is not. The dump must still report the button as
    // not visible, because a hidden ancestor hides it.
    panel->setVisible(false);
    panel->addChild(engine::Menu::create(Button("inside", true)));
    screen->addChild(panel);
    screen->addChild(
        engine::Menu::create(Button("ok", true), Button("off", false), Button(nullptr, true)));
    Offers offers;
    engine::TableView* table = engine::TableView::create(&offers, engine::Size(400, 200));
    screen->addChild(table);
    table->reloadData();
    Notice* notice = Notice::create();
    notice->addChild(Label("noticeText", "on top"));
    // The higher order puts the notice on top, so it is the second entry of "screens" and the
    // value of "top".
    screen->addChild(notice, 100);
    RunScene(screen);
    frames(1);

    GameManager::Instance();  // the framework's dump sections come with the manager
    Json::Value ui = engine::StateDump::collect()["ui"];
    EXPECT_EQ(ui["top"].asString(), "framework_test::(anonymous namespace)::Notice");
    ASSERT_EQ(ui["screens"].size(), 2u);
    const Json::Value& entry = ui["screens"][0];
    EXPECT_EQ(entry["class"].asString(), "framework_test::TestScreen");
    EXPECT_TRUE(entry["visible"].asBool());
    // Comparing the whole object also catches extra entries, such as the unnamed label or the
    // texts of the rows.
    Json::Value labels(Json::objectValue);
    labels["title"] = "你好";
    labels["count"] = "";
    EXPECT_EQ(entry["labels"], labels);  // not the pop-up's own label
    ASSERT_EQ(entry["hiddenLabels"].size(), 1u);
    EXPECT_EQ(entry["hiddenLabels"][0].asString(), "count");
    auto button = [](bool visible, bool enabled) {
        Json::Value state(Json::objectValue);
        state["visible"] = visible;
        state["enabled"] = enabled;
        return state;
    };
    EXPECT_EQ(entry["buttons"]["ok"], button(true, true));
    EXPECT_EQ(entry["buttons"]["off"], button(true, false));
    EXPECT_EQ(entry["buttons"]["inside"], button(false, true));
    // The named ones are ok, off and inside; the "buy" buttons belong to the rows and must not be
    // counted here.
    EXPECT_EQ(entry["buttons"].size(), 3u);
    EXPECT_EQ(entry["unnamedButtons"].asInt(), 1);
    // The rows the table view shows, with their texts and buttons, not the screen's.
    const Json::Value& rows = entry["rows"];
    ASSERT_EQ(rows.size(), 2u) << rows.toStyledString();
    EXPECT_EQ(rows[0]["index"].asInt(), 0);
    EXPECT_EQ(rows[0]["texts"][0].asString(), "offer 0");
    EXPECT_EQ(rows[0]["buttons"]["buy"], button(true, false));
    EXPECT_EQ(rows[1]["texts"][0].asString(), "offer 1");
    EXPECT_EQ(rows[1]["buttons"]["buy"], button(true, true));
    EXPECT_EQ(ui["screens"][1]["labels"]["noticeText"].asString(), "on top");
    EXPECT_FALSE(ui["screens"][1].isMember("unnamedButtons"));

    // A lock from the pop-up shows on the screen below.
    notice->_SetDisableWithRunningScene(Touch::VisibleScene());
    // A dump is a snapshot, so it is collected again to see the lock. The assignment replaces the
    // value that entry and rows refer into, so neither may be used from here on.
    ui = engine::StateDump::collect()["ui"];
    EXPECT_EQ(ui["screens"][0]["buttons"]["ok"], button(true, false));
    notice->RestoreDisable();
}

// Each pop-up of the play screen, as the scenarios press it: every button has a name.
TEST_F(UiDumpTest, EveryButtonOfThePlayPopUpsHasTheNameTapNodeFinds) {
    AssetManager::Instance()->LoadImages();
    // Lambdas without captures convert to this plain function pointer, and their explicit return
    // type lets pop-ups of different classes share one table.
    struct Case {
        engine::Node* (*make)();
        std::vector<std::string> buttons;
    };
    // JsonCpp returns member names in sorted order, so each list must be alphabetical to match.
    const Case cases[] = {
        {[]() -> engine::Node* { return PauseLayer::create(); },
         {"pauseMainMenu", "pauseOption", "pauseRestart", "pauseResume"}},
        {[]() -> engine::Node* { return ResultLayer::create(); },
         {"resultMainMenu", "resultRestart"}},
        {[]() -> engine::Node* { return LevelUpLayer::create(); }, {"levelUpConfirm"}},
        {[]() -> engine::Node* { return NewRecordLayer::create(); },
         {"newRecordConfirm", "newRecordRanking"}},
        {[]() -> engine::Node* { return MsgBox::create(); }, {"noButton", "okButton", "yesButton"}},
    };
    for (const Case& c : cases) {
        TestScreen* screen = TestScreen::create();
        RunScene(screen);
        frames(1);  // the screen on stage: the pop-up reads its layout as it enters
        engine::Node* popup = c.make();
        screen->addChild(popup);
        Json::Value entry = UiDump::Describe(popup);
        // Adds the pop-up's class to a failure message, since all cases share the same checks.
        SCOPED_TRACE(entry["class"].asString());
        EXPECT_FALSE(entry.isMember("unnamedButtons"));
        EXPECT_EQ(entry["buttons"].getMemberNames(), c.buttons);
    }
}

}  // namespace
}  // namespace framework_test
