// The help screen: its topics and pages as the shipped help files give them, and what it does
// with pages that are missing, damaged or count wrong (a fixture pack of help files).
#include <cstdlib>
#include <filesystem>

#include "Data/Help.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "menus/MenusFixture.h"
#include "support/ResourceFixtures.h"

namespace menus_test {
namespace {

namespace fs = std::filesystem;

class HelpTest : public MenusTest {
protected:
    HelpLayer* OpenHelp() {
        StartMenu();
        return Open<HelpLayer>("menuItemHelp");
    }
    bool Shown(const char* name) { return Find(name) != nullptr; }
    engine::MenuItem* Topic(HelpLayer* help, int topic) { return help->GetMenuItemWithPage(topic); }

    /// Help files of the test's own beside the pack's layouts and pictures: the asset root is a
    /// folder that links to everything of the pack but its Data/Help.
    void UseHelpFiles(const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path pack = engine::FileUtils::getInstance()->getAssetRoot();
        for (const auto& entry : fs::directory_iterator(pack))
            if (entry.path().filename() != "Data")
                fs::create_symlink(entry.path(), root_.file(entry.path().filename().string()));
        fs::create_directories(root_.file("Data"));
        for (const auto& entry : fs::directory_iterator(pack / "Data"))
            if (entry.path().filename() != "Help")
                fs::create_symlink(entry.path(),
                                   root_.file("Data/" + entry.path().filename().string()));
        fs::create_directories(root_.file("Data/Help"));
        for (const auto& [name, text] : files)
            testing_support::writeText(root_.file(name), text);
        fs::create_symlink(pack / "Data/Help/help_0101.png", root_.file("Data/Help/help_0101.png"));
        packRoot_ = pack.string();
        ::setenv("TOVARO_ASSET_ROOT", root_.path().c_str(), 1);
    }
    void TearDown() override {
        if (!packRoot_.empty()) ::setenv("TOVARO_ASSET_ROOT", packRoot_.c_str(), 1);
        MenusTest::TearDown();
    }

    testing_support::TempDir root_;
    std::string packRoot_;
};

TEST_F(HelpTest, ItOpensOnTipsPageOneAndWalksThePages) {
    HelpLayer* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(menu_->GetCurrentMenu(), help);
    EXPECT_EQ(help->GetTopic(), HelpLayer::kTips);
    EXPECT_EQ(help->GetPage(), 1);
    EXPECT_EQ(help->GetPageCount(), 3);
    EXPECT_EQ(Label("titleLabel"), "怎么玩");
    EXPECT_NE(Label("descriptionLabel").find("同色"), std::string::npos);
    EXPECT_FALSE(Shown("menuItemPrev"));
    EXPECT_TRUE(Shown("menuItemNext"));
    EXPECT_FALSE(Topic(help, HelpLayer::kTips)->isEnabled());  // the selected topic
    EXPECT_TRUE(Topic(help, HelpLayer::kScore)->isEnabled());
    ASSERT_NE(help->GetPicture(), nullptr);
    EXPECT_EQ(help->GetPicture()->getPosition(), engine::Vec2(0.51f * 704, 590));
    EXPECT_EQ(help->GetPicture()->getContentSize(), engine::Size(520, 300));

    Press("menuItemNext");
    EXPECT_EQ(help->GetPage(), 2);
    EXPECT_EQ(Label("titleLabel"), "别让塔倒下");
    EXPECT_TRUE(Shown("menuItemPrev"));
    EXPECT_TRUE(Shown("menuItemNext"));
    Press("menuItemNext");
    EXPECT_EQ(help->GetPage(), 3);
    EXPECT_FALSE(Shown("menuItemNext"));  // the last page
    EXPECT_TRUE(Shown("menuItemPrev"));
    EXPECT_EQ(help->getChildrenCount(), 2u);  // the layout and one picture
    Press("menuItemPrev");
    EXPECT_EQ(help->GetPage(), 2);
}

TEST_F(HelpTest, ATopicButtonOpensItsFirstPage) {
    HelpLayer* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    Press("menuItemNext");
    Press("menuItemBlock");
    EXPECT_EQ(help->GetTopic(), HelpLayer::kBlocks);
    EXPECT_EQ(help->GetPage(), 1);
    EXPECT_EQ(Label("titleLabel"), "合成甜甜圈");
    EXPECT_FALSE(Shown("menuItemPrev"));
    EXPECT_FALSE(Topic(help, HelpLayer::kBlocks)->isEnabled());
    EXPECT_TRUE(Topic(help, HelpLayer::kTips)->isEnabled());
    Press("menuItemNext");
    Press("menuItemTip");
    EXPECT_EQ(help->GetTopic(), HelpLayer::kTips);
    EXPECT_EQ(help->GetPage(), 1);
    EXPECT_EQ(Label("titleLabel"), "怎么玩");
}

TEST_F(HelpTest, EveryShippedPageHasItsTitleTextAndPicture) {
    for (int topic = 1; topic <= HelpLayer::kTopicCount; ++topic) {
        Help first;
        ASSERT_TRUE(first.LoadPage(topic, 1, "en")) << topic;
        EXPECT_GE(first.GetPages(), 2) << topic;  // every topic has a next page to show
        for (int page = 1; page <= first.GetPageCount(); ++page) {
            Help help;
            ASSERT_TRUE(help.LoadPage(topic, page, "en")) << topic << "/" << page;
            EXPECT_FALSE(help.GetTitle().empty()) << topic << "/" << page;
            EXPECT_GT(help.GetDescription().size(), 40u) << topic << "/" << page;
            EXPECT_TRUE(
                engine::FileUtils::getInstance()->isFileExist(Help::GetImageFileName(topic, page)))
                << topic << "/" << page;
        }
    }
}

// Page 2 of tips does not parse and page 3 is missing; profile has one page; blocks counts 25
// pages; score has no file at all.
TEST_F(HelpTest, DamagedAndMissingPagesShowTheTopicAndStop) {
    UseHelpFiles({
        {"Data/Help/help_0101_en.txt", R"({"pages": 3, "title": "第一页", "description": "甲"})"},
        {"Data/Help/help_0102_en.txt", "{\"pages\": 3, \"title\": "},
        {"Data/Help/help_0201_en.txt", R"({"pages": 1, "title": "只有一页"})"},
        {"Data/Help/help_0301_en.txt", R"({"pages": 25, "title": "太多页"})"},
    });
    HelpLayer* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Label("titleLabel"), "第一页");
    EXPECT_NE(help->GetPicture(), nullptr);
    Press("menuItemNext");  // does not parse
    EXPECT_EQ(Label("titleLabel"), "提示");
    EXPECT_EQ(Label("descriptionLabel"), "");
    EXPECT_EQ(help->GetPicture(), nullptr);
    EXPECT_FALSE(Shown("menuItemNext"));
    EXPECT_TRUE(Shown("menuItemPrev"));
    Press("menuItemPrev");
    EXPECT_EQ(Label("titleLabel"), "第一页");

    // A one-page topic hides the previous button only; the page after it is missing.
    Press("menuItemProfile");
    EXPECT_EQ(Label("titleLabel"), "只有一页");
    EXPECT_FALSE(Shown("menuItemPrev"));
    EXPECT_TRUE(Shown("menuItemNext"));
    EXPECT_EQ(help->GetPicture(), nullptr);  // it has no picture file
    Press("menuItemNext");
    EXPECT_EQ(Label("titleLabel"), "资料");
    EXPECT_FALSE(Shown("menuItemNext"));

    Press("menuItemBlock");
    EXPECT_EQ(help->GetPageCount(), 1);  // 25 is taken as 1
    Press("menuItemScore");
    EXPECT_EQ(Label("titleLabel"), "分数");
    EXPECT_FALSE(Shown("menuItemPrev"));
    EXPECT_FALSE(Shown("menuItemNext"));
    EXPECT_EQ(help->GetPageCount(), 1);
}

TEST_F(HelpTest, PageFilesFollowThePlayersLanguageAndFallBackToEnglish) {
    UseHelpFiles({
        {"Data/Help/help_0101_en.txt", R"({"pages": 2, "title": "英文"})"},
        {"Data/Help/help_0101_ko.txt", R"({"pages": 2, "title": "韩文"})"},
        {"Data/Help/help_0102_en.txt", R"({"title": "第二页"})"},
    });
    Data()->SetLanguage("ko");
    OpenHelp();
    EXPECT_EQ(Label("titleLabel"), "韩文");
    Press("menuItemNext");
    EXPECT_EQ(Label("titleLabel"), "第二页");
    // A language code that is not a plain one never becomes part of a path.
    EXPECT_EQ(Help::GetDataFileName(1, 2, "../../x"), "Data/Help/help_0102_en.txt");
    EXPECT_EQ(Help::GetDataFileName(4, 12, "ko"), "Data/Help/help_0412_ko.txt");
}

TEST_F(HelpTest, APageCountOutsideOneToTwentyCountsAsOne) {
    struct Case {
        int pages, count;
    };
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{20, 20}, Case{21, 1}}) {
        Help help;
        help.SetPages(c.pages);
        EXPECT_EQ(help.GetPageCount(), c.count) << c.pages;
    }
}

}  // namespace
}  // namespace menus_test
