// The platform records: defaults, JSON keys, reading wrong types, the rank's 32 bits, list
// answers, and the user record from the host.
#include <limits>
#include <string>

#include "Data/JsonSerializer.h"
#include "Platform/Message.h"
#include "engine/base/Log.h"
#include "platform/PlatformFixture.h"

namespace platform_test {
namespace {

using RecordsTest = PlatformTest;
using GamePlatforms::Message;
using GamePlatforms::Score;

// Uses EXPECT rather than ASSERT because a googletest ASSERT returns without a value and so can't
// stand in a function that returns one. Text that is refused marks the test as failed, and the
// test goes on with a null value.
Json::Value Parse(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(WebService::ParseJsonObject(text, &root)) << text;
    return root;
}

// Needs records that nothing has filled yet. The defaults differ in kind: a leaderboard name is
// there from the start, most texts are empty, and a message without an answer has the id "0" and
// the type -1, so an empty id or a type of 0 doesn't mean "not set".
TEST_F(RecordsTest, ThePlatformOwnsEachRecordWithItsDefaults) {
    GamePlatform* platform = Platform();
    ASSERT_NE(platform->GetUser(), nullptr);
    EXPECT_EQ(platform->GetUser()->GetUuid(), "");
    EXPECT_EQ(platform->GetUser()->GetDateCreated(), 0);
    Score* score = platform->GetScore();
    EXPECT_EQ(score->GetLeaderboardName(), "com.qorun.tovaro.alltime");
    EXPECT_EQ(score->GetUserUuid(), "");
    EXPECT_EQ(score->GetScore(), 0);
    EXPECT_EQ(score->GetDateCreated(), 0);
    EXPECT_EQ(score->GetUserNickname(), "");
    EXPECT_EQ(score->GetRank(), 0);
    EXPECT_EQ(platform->GetLeaderboard()->GetLeaderboardName(), "com.qorun.tovaro.alltime");
    EXPECT_EQ(platform->GetLeaderboard()->GetMaxPages(), 0);
    EXPECT_TRUE(platform->GetLeaderboard()->GetScores().empty());
    EXPECT_EQ(platform->GetMessageBox()->GetMaxPages(), 0);
    EXPECT_TRUE(platform->GetMessageBox()->GetMessages().empty());
    EXPECT_EQ(platform->GetServerSyncData()->GetKaKaoUrl(), "");
    EXPECT_EQ(platform->GetServerSyncData()->GetKaKaoContent(), "");
    // Built on its own, since the message box starts empty and has no entry to look at.
    Message message;
    EXPECT_EQ(message.GetMessageId(), "0");
    EXPECT_EQ(message.GetType(), -1);
    EXPECT_EQ(message.GetItemCount(), 0);
}

// Writes the record from JSON and back twice over: first with every key present, then with most
// missing, on the same object so that old values would show.
TEST_F(RecordsTest, TheUserRecordsFifteenKeysGoOutAndComeBack) {
    GamePlatforms::User* user = Platform()->GetUser();
    const char* keys[] = {"uuid",
                          "account",
                          "password",
                          "nickname",
                          "name",
                          "mdn",
                          "pushNotificationId",
                          "networkCountryIso",
                          "networkOperatorName",
                          "brand",
                          "device",
                          "manufacturer",
                          "model",
                          "versionSdk",
                          "language"};
    // Each value is made from its own key ("mdn" holds "v-mdn"), so two fields swapped in reading
    // or writing would show up as a mismatch.
    Json::Value in(Json::objectValue);
    for (const char* key : keys)
        in[key] = std::string("v-") + key;
    in["dateCreated"] = 99;
    // Styled text ends in a line end, which this reader accepts. WebService::ParseJsonObject is
    // stricter and refuses a body that has anything after its closing brace.
    ASSERT_TRUE(JsonSerializer::Deserialize(user, in.toStyledString()));
    EXPECT_EQ(user->GetMdn(), "v-mdn");
    EXPECT_EQ(user->GetNetworkOperatorName(), "v-networkOperatorName");
    EXPECT_EQ(user->GetDateCreated(), 0);  // not part of the JSON form
    Json::Value out;
    user->Serialize(out);
    // Counted before the loop below, because operator[] on a mutable Json::Value adds a null
    // member for a missing key. The count also catches a key too many, such as dateCreated, which
    // the loop would not see.
    EXPECT_EQ(out.size(), 15u);
    for (const char* key : keys)
        EXPECT_EQ(out[key], in[key]) << key;

    // Keys the server leaves out become "", and a value of another type too (with a line).
    engine::LogCapture log;
    // The record still holds the "v-" values from above, so the empty strings below show that
    // reading overwrites every field and doesn't leave one as it was.
    Json::Value partial = Parse("{\"uuid\": \"u-2\", \"nickname\": 12, \"brand\": [1]}");
    user->Deserialize(partial);
    EXPECT_EQ(user->GetUuid(), "u-2");
    EXPECT_EQ(user->GetNickname(), "");
    EXPECT_EQ(user->GetBrand(), "");
    EXPECT_EQ(user->GetMdn(), "");
    EXPECT_TRUE(log.contains("\"nickname\" holds an integer, not a string"));
}

// The rank is cut to its low 32 bits instead of being range-checked: 4294967297 is 2^32 + 1 and
// gives 1, 2147483648 is 2^31 and gives the smallest int, and 9223372036854775807 has all its low
// 32 bits set and gives -1. The score keeps 64 bits, so the same number passes whole there. A
// value of the wrong type, or too big for 64 bits, gives 0.
TEST_F(RecordsTest, AScoreKeepsTheLowBitsOfItsRankAndDefaultsForWrongTypes) {
    struct Case {
        std::string json;
        int rank;
        long long score;
    } cases[] = {
        {"{\"rank\": 5, \"score\": 12}", 5, 12},
        {"{\"rank\": 2147483647}", 2147483647, 0},
        {"{\"rank\": 2147483648}", std::numeric_limits<int>::min(), 0},
        {"{\"rank\": 4294967297}", 1, 0},
        {"{\"rank\": 9223372036854775807}", -1, 0},
        {"{\"rank\": -3}", -3, 0},
        {"{\"rank\": 18446744073709551615}", 0, 0},  // beyond 64 bits: the default
        {"{\"rank\": \"7\", \"score\": \"12\"}", 0, 0},
        {"{\"rank\": [1], \"score\": {\"a\": 1}}", 0, 0},
        {"{\"score\": 1e30}", 0, 0},
        {"{\"score\": 9223372036854775807}", 0, 9223372036854775807LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Score score;
        // Set beforehand so that a rank of 0 afterwards proves the default was written and the old
        // 77 did not simply stay.
        score.SetRank(77);
        score.SetLeaderboardName("kept");
        ASSERT_TRUE(WebService::LoadJsonObject(c.json, &score));
        EXPECT_EQ(score.GetRank(), c.rank);
        EXPECT_EQ(score.GetScore(), c.score);
        EXPECT_EQ(score.GetLeaderboardName(), "kept");  // not read from the answer
    }
    // Taking 2^32 away leaves the low 32 bits unchanged, so what remains is the pattern of -5. The
    // sum is done in long long, as it doesn't fit an int.
    EXPECT_EQ(Score::LowBits(-4294967296LL - 5), -5);
}

// The id and type are set first, so that reading an object without them must put the defaults
// back.
TEST_F(RecordsTest, AMessageWithoutIdOrTypeHasTheirDefaults) {
    Message message;
    message.SetMessageId("old");
    message.SetType(3);
    engine::LogCapture log;
    // 4294967296 is 2^32, whose low 32 bits are 0 as well. The item count alone therefore can't
    // tell a refused value from a cut one; the log line checked below does. Unlike a score's rank,
    // this field is refused when it doesn't fit.
    Json::Value root = Parse(
        "{\"userUuid\": \"u-1\", \"sku\": \"gem\", \"itemCount\": 4294967296, \"message\": "
        "\"礼物\", \"messageContent\": \"c\", \"dateCreated\": 1767225600000}");
    message.Deserialize(root);
    EXPECT_EQ(message.GetMessageId(), "0");
    EXPECT_EQ(message.GetType(), -1);
    EXPECT_EQ(message.GetUserUuid(), "u-1");
    EXPECT_EQ(message.GetSku(), "gem");
    EXPECT_EQ(message.GetItemCount(), 0);  // too big for 32 bits: the default, with a line
    EXPECT_TRUE(log.contains("\"itemCount\" holds an integer, not a 32-bit integer"));
    EXPECT_EQ(message.GetMessage(), "礼物");
    EXPECT_EQ(message.GetDateCreated(), 1767225600000LL);
    Json::Value out;
    message.Serialize(out);
    // The defaults are written out as real values, so a message read without an id goes out with
    // one.
    EXPECT_EQ(out["id"].asString(), "0");
    EXPECT_EQ(out["type"].asInt(), -1);
    EXPECT_EQ(out["dateCreated"].asInt64(), 1767225600000LL);
}

TEST_F(RecordsTest, ListAnswersAppendInOrderAndSurviveAStyledRoundTrip) {
    GamePlatforms::Leaderboard* board = Platform()->GetLeaderboard();
    // The three entries differ on purpose: the first has no date, the second no nickname, and the
    // third a score of the wrong type. The third must still take its place in the list, with a
    // score of 0 and its rank of 3.
    const std::string page =
        "{\"maxPages\": 3, \"scores\": ["
        "{\"userUuid\": \"a\", \"score\": 300, \"userNickname\": \"甲\", \"rank\": 1},"
        "{\"userUuid\": \"b\", \"score\": 200, \"rank\": 2, \"dateCreated\": 5},"
        "{\"userUuid\": \"c\", \"score\": \"bad\", \"rank\": 3}]}";
    ASSERT_TRUE(board->ReadScores(page));
    ASSERT_TRUE(board->ReadScores(page));  // a second page read is appended after the first
    // The page count is replaced by each answer, not added up, while the scores grow from 3 to 6.
    EXPECT_EQ(board->GetMaxPages(), 3);
    ASSERT_EQ(board->GetScores().size(), 6u);
    const char* uuids[] = {"a", "b", "c", "a", "b", "c"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(board->GetScores()[i]->GetUserUuid(), uuids[i]);
    EXPECT_EQ(board->GetScores()[0]->GetUserNickname(), "甲");
    EXPECT_EQ(board->GetScores()[1]->GetDateCreated(), 5);
    EXPECT_EQ(board->GetScores()[2]->GetScore(), 0);
    EXPECT_EQ(board->GetScores()[2]->GetRank(), 3);

    // Each entry, written and read again, is the same entry.
    for (const auto& entry : board->GetScores()) {
        // The entry goes through text and into a fresh Score, so a field that is read but not
        // written, or the reverse, comes back as its default and fails the comparison.
        std::string text;
        JsonSerializer::Serialize(entry.get(), text);
        Score again;
        ASSERT_TRUE(JsonSerializer::Deserialize(&again, text));
        EXPECT_EQ(again.GetUserUuid(), entry->GetUserUuid());
        EXPECT_EQ(again.GetScore(), entry->GetScore());
        EXPECT_EQ(again.GetRank(), entry->GetRank());
        EXPECT_EQ(again.GetUserNickname(), entry->GetUserNickname());
        EXPECT_EQ(again.GetDateCreated(), entry->GetDateCreated());
    }

    // An answer that is not an object leaves the list as it was; one without a list adds none.
    for (const char* bad : {"", "[]", "{\"scores\": [", "not json", "{\"scores\": [{}] } "})
        EXPECT_FALSE(board->ReadScores(bad)) << bad;
    // The last text above is valid JSON with one entry, but a space follows its brace. It must be
    // refused before anything is appended, or the count here would be 7.
    EXPECT_EQ(board->GetScores().size(), 6u);
    // This one is accepted, so its page count is taken: "x" is no number and turns the 3 into 0.
    // An object in place of the list counts as no list, and the six entries stay.
    EXPECT_TRUE(board->ReadScores("{\"maxPages\": \"x\", \"scores\": {\"a\": 1}}"));
    EXPECT_EQ(board->GetMaxPages(), 0);
    EXPECT_EQ(board->GetScores().size(), 6u);
    board->GetScores().clear();  // what the leaderboard screen does when it goes
}

TEST_F(RecordsTest, TheMailboxTakesOnePageOfMessages) {
    GamePlatforms::MessageBox* box = Platform()->GetMessageBox();
    std::string body = "{\"maxPages\": 1, \"messages\": [";
    // The ids run from m0 to m59, so the first and last entries kept show which fifty of the sixty
    // stayed: the leading ones, in order. Too long a list is cut and logged, and the read still
    // succeeds.
    for (int i = 0; i < 60; ++i)
        body +=
            (i ? "," : "") + std::string("{\"id\": \"m") + std::to_string(i) + "\", \"type\": 2}";
    body += "]}";
    engine::LogCapture log;
    ASSERT_TRUE(box->ReadMessages(body));
    ASSERT_EQ(box->GetMessages().size(), 50u);  // the page asked for
    EXPECT_EQ(box->GetMessages().front()->GetMessageId(), "m0");
    EXPECT_EQ(box->GetMessages().back()->GetMessageId(), "m49");
    EXPECT_EQ(box->GetMessages().back()->GetType(), 2);
    EXPECT_TRUE(log.contains("holds 60 \"messages\" for a page of 50"));
}

// Get() returns the host's text as it came, whether or not it can be read, and changes the record
// only when it can. A returned text is therefore no proof that the record was updated.
TEST_F(RecordsTest, TheUserRecordComesFromTheHost) {
    GamePlatforms::User* user = Platform()->GetUser();
    user->SetUuid("before");
    // A host without the method: "" and the record left alone.
    EXPECT_EQ(user->Get(), "");
    EXPECT_EQ(user->GetUuid(), "before");

    // JsonCpp throws when nesting passes its limit, where ordinary damaged text is only reported
    // as an error. Get() has to return normally in both cases.
    const std::string deep(5000, '[');  // deeper than the JSON reader's limit
    for (const std::string& damaged : {std::string("{\"uuid\": "), deep}) {
        // The lambda keeps its own copy because the handler stays set after the loop's temporary
        // strings are gone.
        host_.setString("GetGamePlatformUser", [damaged] { return damaged; });
        EXPECT_EQ(user->Get(), damaged);
        EXPECT_EQ(user->GetUuid(), "before");
    }

    const std::string device = "{\"uuid\": \"dev-1\", \"password\": \"pw\", \"model\": \"desk\"}";
    host_.setString("GetGamePlatformUser", [device] { return device; });
    EXPECT_EQ(user->Get(), device);
    EXPECT_EQ(user->GetUuid(), "dev-1");
    EXPECT_EQ(user->GetPassword(), "pw");
    EXPECT_EQ(user->GetModel(), "desk");
}

TEST_F(RecordsTest, TheServerBaseUrlIsOneSettingWithADefault) {
    struct Case {
        std::string answer, url;
    } cases[] = {
        {"https://games.example.com/GamePlatform", "https://games.example.com/GamePlatform"},
        {"http://10.0.0.2:9000/GamePlatform///", "http://10.0.0.2:9000/GamePlatform"},
        {"HTTP://h/GamePlatform", "HTTP://h/GamePlatform"},
        {"", ServerBaseUrl::kDefault},
        {"ftp://h/GamePlatform", ServerBaseUrl::kDefault},
        {"http://user:pw@h/GamePlatform", ServerBaseUrl::kDefault},
        {"http://h/GamePlatform?x=1", ServerBaseUrl::kDefault},
        {"http:///GamePlatform", ServerBaseUrl::kDefault},
        {"http://", ServerBaseUrl::kDefault},
        {"h/GamePlatform", ServerBaseUrl::kDefault},
    };
    for (const Case& c : cases) {
        // The setting changes between calls to Get(), so an answer remembered from the first call
        // would fail the second case.
        UseServer(c.answer);
        EXPECT_EQ(ServerBaseUrl::Get(), c.url) << c.answer;
    }
    engine::HostBridge::setBackend(nullptr);
    // Spelled out here because the cases above compare with kDefault itself and would not notice
    // if it changed.
    EXPECT_EQ(ServerBaseUrl::Get(), "http://127.0.0.1:8470/GamePlatform");
}

}  // namespace
}  // namespace platform_test
