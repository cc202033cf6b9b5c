/*
 * Scripts a test server's two leaderboard answers, opens the screen against it, and checks the
 * result through the JSON description of the UI, the platform's score list and the log of
 * requests. The answers must be set before a board is opened, because opening is what sends the
 * requests. After that a test either runs the loop until nothing is pending, or stops while the
 * page is held to close the board or shut the game down mid-request. The server's threads read the
 * fixture's strings and flags, so a test that changes them during a request first waits until that
 * request is held.
 */
#include <string>

#include "Data/MyInformation.h"
#include "Data/QuestManager.h"
#include "Framework/UI/DisplayText.h"
#include "Platform/Leaderboard.h"
#include "Platform/Score.h"
#include "Scenes/Leaderboard/LeaderboardLayer.h"
#include "engine/resources/Utf8.h"
#include "engine/scene/LabelTTF.h"
#include "social/SocialFixture.h"

namespace social_test {
namespace {

constexpr const char* kScorePath = "/GamePlatform/scores/api/getScore/com.qorun.tovaro.alltime/";
constexpr const char* kScoresPath =
    "/GamePlatform/leaderboards/api/getScores/com.qorun.tovaro.alltime/100/1/";

std::string ScoreJson(const std::string& nickname, long long score, int rank) {
    Json::Value entry;
    entry["userUuid"] = "u-" + std::to_string(rank);
    entry["userNickname"] = nickname;
    // Json::Value takes 64-bit numbers as Json::Int64. Where that type is not long long itself, an
    // uncast score would fit several constructors equally well and not compile.
    entry["score"] = static_cast<Json::Int64>(score);
    entry["rank"] = rank;
    std::string text = entry.toStyledString();
    // toStyledString finishes with a line break, and that is the one character dropped here.
    text.pop_back();  // an answer ends with its "}"
    return text;
}

// `count` players scoring 1000 per place from the top, as a getScores answer.
std::string Page(int count) {
    std::string scores;
    // Page(3) gives 玩家1 3000 points at rank 1, 玩家2 2000 at rank 2 and 玩家3 1000 at rank 3. The
    // comma goes before every entry but the first, so Page(0) would still be valid JSON with an
    // empty list.
    for (int i = 0; i < count; ++i)
        scores +=
            (i ? "," : "") + ScoreJson("玩家" + std::to_string(i + 1), 1000LL * (count - i), i + 1);
    return "{\"maxPages\": 1, \"scores\": [" + scores + "]}";
}

class LeaderboardScreenTest : public SocialTest {
protected:
    // From now on getScore answers `mine` and getScores `page` (a status of 500 for an empty
    // text); `hold` keeps the page back until the server is released.
    void Serve(const std::string& mine, const std::string& page, bool hold = false) {
        mine_ = mine;
        page_ = page;
        hold_ = hold;
        // The routes are added once per test. httplib answers with the first pattern that matches,
        // so a second pair would never be reached; later calls just change the fields that the two
        // handlers read.
        if (routed_) return;
        routed_ = true;
        // The slash after getScore keeps this pattern from also taking the getScores requests.
        Routes().Get(".*/getScore/.*", [this](const httplib::Request&, httplib::Response& res) {
            if (mine_.empty()) res.status = 500;
            res.set_content(mine_, "application/json");
        });
        Routes().Get(".*/getScores/.*", [this](const httplib::Request&, httplib::Response& res) {
            // Copied before the hold: a Serve made while this request waits changes page_, and the
            // waiting request still answers with the older page.
            const std::string page = page_;  // what was asked for when the request came
            if (hold_) server_->Hold();
            if (page.empty()) res.status = 500;
            res.set_content(page, "application/json");
        });
    }
    LeaderboardLayer* OpenBoard() {
        LeaderboardLayer* board = Open(LeaderboardLayer::create());
        RunUntilIdle();
        return board;
    }
    Json::Value Board() { return UiEntry("LeaderboardLayer"); }
    Json::Value Row(unsigned row) {
        // Kept in a local because the loop refers into it; looping over Board()["rows"] directly
        // would leave the range pointing into a destroyed temporary.
        const Json::Value screen = Board();
        // Rows are matched by their "index" field and not by their place in the array, since the
        // array lacks the rows scrolled out of view. Such a row comes back as a null value.
        for (const Json::Value& entry : screen["rows"])
            if (entry["index"].asUInt() == row) return entry;
        return Json::Value();
    }
    // True when the row shows `frame` (under any of its pictures' names).
    static bool Shows(const Json::Value& row, const std::string& frame) {
        for (const Json::Value& shown : row["pictures"])
            if (shown.asString() == frame) return true;
        return false;
    }

    std::string mine_, page_;  // read on the server's threads while the test waits
    bool hold_ = false;
    bool routed_ = false;
};

TEST_F(LeaderboardScreenTest, ItAsksForThePlayersEntryThenTheFirstPageAndShowsBoth) {
    Platform()->GetUser()->SetNickname("我自己");
    Serve(ScoreJson("我自己", 45000, 12), Page(6));
    OpenBoard();
    // Compares the whole request log, so an extra or repeated request fails the test just as a
    // swapped order does.
    EXPECT_EQ(Targets(),
              (std::vector<std::string>{std::string(kScorePath) + kUuid + "/", kScoresPath}));
    Json::Value board = Board();
    EXPECT_EQ(board["rowCount"].asInt(), 6);
    EXPECT_EQ(board["labels"]["myNickname"].asString(), "我自己");
    EXPECT_EQ(board["labels"]["myScore"].asString(), "45,000");
    EXPECT_EQ(board["labels"]["myRank"].asString(), "(12)");
    EXPECT_FALSE(board["labels"].isMember("connectingLabel"));
    EXPECT_EQ(Platform()->GetLeaderboard()->GetScores().size(), 6u);
    // Viewing one's rank is quest 9.
    EXPECT_TRUE(QuestManager::Instance()->IsSuccess(LeaderboardLayer::kRankQuest));
}

TEST_F(LeaderboardScreenTest, TheTopThreeShowMedalsAndTheFourthItsNumberAlsoAfterScrolling) {
    Serve(ScoreJson("", 0, 0), Page(12));
    LeaderboardLayer* board = OpenBoard();
    Json::Value first = Row(0);
    EXPECT_TRUE(Shows(first, "icon_gold.png"));
    EXPECT_TRUE(Shows(first, "cell_01.png"));
    // The medal takes the place of the number, so the rank label is hidden for this row.
    EXPECT_EQ(first["hiddenLabels"][0].asString(), "rank");
    EXPECT_EQ(first["labels"]["nickname"].asString(), "玩家1");
    EXPECT_EQ(first["labels"]["score"].asString(), "12,000");
    EXPECT_TRUE(Shows(Row(1), "icon_silver.png"));
    EXPECT_TRUE(Shows(Row(2), "icon_bronze.png"));
    // Run on the first cells and again after scrolling, when row 3 may get a cell that last showed
    // a medal. Its rank label must then be visible again, which is why hiddenLabels has to be
    // null, and the medal must be gone.
    auto check4 = [&] {
        Json::Value row = Row(3);
        EXPECT_EQ(row["labels"]["rank"].asString(), "4");
        EXPECT_TRUE(row["hiddenLabels"].isNull()) << row.toStyledString();
        EXPECT_FALSE(Shows(row, "icon_bronze.png"));
        EXPECT_TRUE(Shows(row, "cell_02.png"));
    };
    check4();
    // Away and back: the cells come from the reuse queue and show their new rows right.
    ScrollToRow(board->GetTableView(), 8);
    // Shows that row 0 really left the view; otherwise scrolling back would not have to fill a
    // cell again.
    EXPECT_TRUE(Row(0).isNull());
    EXPECT_EQ(Row(8)["labels"]["rank"].asString(), "9");
    ScrollToRow(board->GetTableView(), 0);
    check4();
    EXPECT_TRUE(Shows(Row(0), "icon_gold.png"));
    EXPECT_EQ(Row(0)["hiddenLabels"][0].asString(), "rank");
}

TEST_F(LeaderboardScreenTest, AnEmptyListStillShowsThePlayersLine) {
    Serve(ScoreJson("我自己", 100, 1), "{\"maxPages\": 0, \"scores\": []}");
    OpenBoard();
    Json::Value board = Board();
    // A count of 0 means the table exists and is empty. After failed answers the member is missing
    // altogether.
    EXPECT_EQ(board["rowCount"].asInt(), 0);
    EXPECT_TRUE(board["rows"].empty());
    EXPECT_EQ(board["labels"]["myRank"].asString(), "(1)");
}

TEST_F(LeaderboardScreenTest, TheServersBestRaisesTheLocalBestButOnlyUpToTheCap) {
    MyInformation* info = MyInformation::Instance();
    struct Case {
        long long local, server, expected;
    };
    // A better server score replaces the local one (1000 becomes 5000), a worse one leaves it
    // (5000 stays), and 5,000,000,000, which is also too large for 32 bits, stops at the cap.
    for (const Case& c : {Case{1000, 5000, 5000}, Case{5000, 1000, 5000},
                          Case{1000, 5000000000LL, MyInformation::kBestScoreCap}}) {
        info->SetBestScore(c.local);
        Serve(ScoreJson("", c.server, 3), Page(1));
        LeaderboardLayer* board = OpenBoard();
        EXPECT_EQ(info->GetBestScore(), c.expected) << c.local << " " << c.server;
        // The board is closed before the next round, so that round's board sends its own requests
        // and gets the new answer.
        board->removeFromParent();
        frames(1);
    }
}

TEST_F(LeaderboardScreenTest, RanksAtTheEndsOfTheirRangeAreWrittenWhole) {
    for (const auto& [rank, text] : std::vector<std::pair<long long, std::string>>{
             {2147483647LL, "(2147483647)"}, {2147483648LL, "(-2147483648)"}}) {
        // Written by hand because ScoreJson takes the rank as an int, which cannot hold
        // 2147483648. That value is one past the largest 32-bit signed number, and the expected
        // text is its wrapped form, -2147483648.
        Serve("{\"score\": 5, \"rank\": " + std::to_string(rank) + "}", Page(1));
        LeaderboardLayer* board = OpenBoard();
        EXPECT_EQ(Board()["labels"]["myRank"].asString(), text);
        board->removeFromParent();
        frames(1);
    }
}

TEST_F(LeaderboardScreenTest, OfflineShowsTheOfflineNoticeOnlyAndAsksNothing) {
    online_ = false;
    Serve(ScoreJson("", 1, 1), Page(3));
    Open(LeaderboardLayer::create());
    frames(3);
    Json::Value board = Board();
    EXPECT_EQ(board["labels"]["offlineLabel"].asString(),
              "无法连接到网络\n\n\n请检查你的网络连接\n是否正常");
    EXPECT_FALSE(board["labels"].isMember("myRank"));
    EXPECT_FALSE(board.isMember("rowCount"));
    // The routes were ready to answer, so a count of zero means that nothing was sent, not that a
    // request failed.
    EXPECT_EQ(server_->RequestCount(), 0u);
}

TEST_F(LeaderboardScreenTest, FailedAnswersLeaveTheConnectingNoticeAndNoTable) {
    Serve("", "");
    OpenBoard();
    Json::Value board = Board();
    EXPECT_EQ(board["labels"]["connectingLabel"].asString(), "连接服务器 ...");
    EXPECT_FALSE(board.isMember("rowCount"));
    EXPECT_FALSE(board["labels"].isMember("myRank"));
}

TEST_F(LeaderboardScreenTest, HostileNicknamesAreOneCleanLineInsideTheirBox) {
    // In turn: a line far too wide, a run of emoji without spaces, control characters, and bytes
    // that are not UTF-8 (0xFF and 0xFE never occur in it, and 0xC3 needs a continuation byte
    // where "(" stands). The third literal is split before "d" because a \x escape takes in all
    // hex digits that follow.
    const std::string hostile[] = {
        std::string(200, 'W'),
        "😀🐼🎉😀🐼🎉😀🐼🎉😀🐼🎉😀🐼🎉😀🐼🎉",
        "a\nb\tc\x01\x7f"
        "d",
        std::string("\xff\xfe\xc3(") + "名",
    };
    std::string scores;
    for (size_t i = 0; i < 4; ++i) {
        Json::Value entry;
        entry["userNickname"] = hostile[i];
        entry["score"] = 1;
        scores += (i ? "," : "") + entry.toStyledString();
    }
    Serve(ScoreJson("", 0, 0), "{\"scores\": [" + scores + "]}");
    LeaderboardLayer* board = OpenBoard();
    for (unsigned row = 0; row < 4; ++row) {
        engine::TableViewCell* cell = board->GetTableView()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        auto* label = dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(120));
        ASSERT_NE(label, nullptr);
        const std::string& shown = label->getString();
        EXPECT_EQ(engine::encodeUtf8(engine::decodeUtf8(shown)), shown);  // valid UTF-8
        EXPECT_EQ(label->getLines().size(), 1u) << shown;
        EXPECT_LE(label->getTextSize().width, 400) << shown;
        EXPECT_EQ(shown.find_first_of("\n\t\x01\x7f"), std::string::npos);
        EXPECT_NE(label->getTexture(), nullptr);  // it renders
    }
    // Row 2 traced: the line break and the tab each become a space, while 0x01 and 0x7F vanish
    // without leaving one.
    EXPECT_EQ(
        dynamic_cast<engine::LabelTTF*>(board->GetTableView()->cellAtIndex(2)->getChildByTag(120))
            ->getString(),
        "a b cd");
}

TEST_F(LeaderboardScreenTest, AnAnswerForAClosedBoardDoesNotReachTheNextOne) {
    Serve(ScoreJson("", 0, 0), Page(5), true);
    LeaderboardLayer* first = Open(LeaderboardLayer::create());
    // Once the request is held, its handler has already copied the page of five, so the next Serve
    // cannot change what the first board is sent.
    RunUntil([this] { return server_->HeldCount() == 1; });
    first->removeFromParent();
    frames(1);
    Serve(ScoreJson("", 0, 0), Page(3));
    LeaderboardLayer* second = Open(LeaderboardLayer::create());
    // Released after the second board is open, so the late page of five arrives while there is
    // another board it could wrongly fill.
    server_->Release();
    RunUntilIdle();
    // Only the second board's own page is in the list.
    EXPECT_EQ(Platform()->GetLeaderboard()->GetScores().size(), 3u);
    EXPECT_EQ(second->GetTableView()->getNumberOfCells(), 3u);
}

// The game ends while a closed board still waits for its page: the board goes with the
// manager's HTTP client, after the online records, and must not reach for them.
TEST_F(LeaderboardScreenTest, QuittingWhileAClosedBoardWaitsForItsAnswerIsSafe) {
    Serve(ScoreJson("", 0, 0), Page(2), true);
    LeaderboardLayer* board = Open(LeaderboardLayer::create());
    RunUntil([this] { return server_->HeldCount() == 1; });
    board->removeFromParent();
    frames(1);
    GameManager::ReleaseInstance();  // the platform first, then the client with the request
    server_->Release();
    // There is no value to compare: the test passes by getting through the shutdown and the late
    // release without a crash.
    SUCCEED();
}

}  // namespace
}  // namespace social_test
