/*
 * Checks how the player's record goes to gameData.dat and back: the exact bytes written, the MD5
 * digest stored beside the data, and what loading does with altered, damaged, unreadable or
 * out-of-range files. File() and Data() reach the game's own record, while a separate GameDataFile
 * on the same name reads the disk afresh, so matching values there have really been through the
 * file. Two results of Load have to be kept apart: true with a reset record when the JSON reads
 * but its digest does not fit, and false when the file is missing, is not JSON or cannot be read.
 */
#include <json/json.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "Data/Equip.h"
#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/JsonSerializer.h"
#include "data/RecordFixture.h"
#include "engine/base/Log.h"
#include "support/StorageFixtures.h"

namespace records_test {
namespace {

// The record of a first start as the styled writer gives it, reals in the older notation.
const char kDefaultRecordText[] =
    "{\n"
    "   \"coin\" : 1000,\n"
    "   \"highScore\" : 0,\n"
    "   \"inventoryLock\" : [ false, false, false, true ],\n"
    "   \"isFirstInstall\" : true,\n"
    "   \"isReviewReward\" : false,\n"
    "   \"language\" : \"en\",\n"
    "   \"music\" : true,\n"
    "   \"musicVolume\" : 0.50,\n"
    "   \"readLicense\" : false,\n"
    "   \"sound\" : true,\n"
    "   \"soundVolume\" : 0.50,\n"
    "   \"topaz\" : 10,\n"
    "   \"version\" : 1,\n"
    "   \"vibration\" : true\n"
    "}\n";

// Works the digest out independently of the game's code, so the tests can check its hashes and
// build files with a fitting one.
std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    // Two hex digits and the terminating zero; the 16 bytes of an MD5 give 32 digits.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// The file layout around a record text.
std::string FileFor(const std::string& hash, const std::string& data) {
    // The styled writer's text ends in a line break, so the closing brace lands on a line of its
    // own. Tests compare whole files with this, so a changed blank or break here fails them.
    return "{\n\"hash\":\"" + hash + "\",\n\"data\":" + data + "}\n";
}

// Covers the same 14 members as kDefaultRecordText. It is how the tests recognise a reset, so a
// new member belongs in both places.
void ExpectDefaults(GameData* d) {
    EXPECT_EQ(d->GetVersion(), 1);
    EXPECT_FALSE(d->GetReadLicense());
    EXPECT_EQ(d->GetLanguage(), "en");
    EXPECT_EQ(d->GetTopaz(), 10);
    EXPECT_EQ(d->GetCoin(), 1000);
    EXPECT_TRUE(d->GetMusic());
    EXPECT_TRUE(d->GetSound());
    EXPECT_FLOAT_EQ(d->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(d->GetSoundVolume(), 0.5f);
    EXPECT_TRUE(d->GetVibration());
    EXPECT_TRUE(d->IsFirstInstall());
    EXPECT_FALSE(d->GetInventoryLock(0));
    EXPECT_FALSE(d->GetInventoryLock(1));
    EXPECT_FALSE(d->GetInventoryLock(2));
    EXPECT_TRUE(d->GetInventoryLock(3));
    EXPECT_EQ(d->GetHighScore(), 0);
    EXPECT_FALSE(d->IsReviewReward());
}

// Every member away from its default.
void ChangeEverything(GameData* d) {
    d->SetVersion(7);
    d->SetReadLicense(true);
    d->SetLanguage("zh_CN");
    // Too large for 32 bits, as is the high score below, so a narrowing anywhere on the way to the
    // file and back would show.
    d->SetTopaz(123456789012LL);
    d->SetCoin(42);
    d->SetMusic(false);
    d->SetSound(false);
    // 0.3 has no exact binary form, which tests that the written digits bring back the very same
    // float. SetReviewReward, which writes the save file at once, is not among these calls.
    d->SetMusicVolume(0.3f);
    d->SetSoundVolume(0.75f);
    d->SetVibration(false);
    d->SetFirstInstall(false);
    // Slots 0 and 2 become locked, 1 and 3 open.
    for (int slot = 0; slot < 4; ++slot)
        d->SetInventoryLock(slot, slot % 2 == 0);
    d->SetHighScore(9876543210LL);
}

class GameDataFileTest : public RecordTest {
protected:
    // The file object of the game's singleton. Both helpers go through GameManager::Instance(), so
    // they are not for use after ReleaseGame().
    GameDataFile* File() { return GameManager::Instance()->GetGameDataFile(); }
    GameData* Data() { return File()->GetGameData(); }
    std::string SavePath() { return DataPath("gameData.dat"); }
};

TEST_F(GameDataFileTest, FirstStartHasTheDefaultsAndNoFile) {
    EXPECT_FALSE(File()->Load());
    ExpectDefaults(Data());
    // Loading without a file must not create one.
    EXPECT_EQ(ReadFile(SavePath()), "");
}

// Ties three things to one fixed digest: the file on disk, what GetHashString reports, and the MD5
// of the written text. A change in the order of members, the indentation or the notation of reals
// breaks it, and with it the match with save files players already have.
TEST_F(GameDataFileTest, SaveWritesTheExactLayout) {
    ASSERT_TRUE(File()->Save());
    EXPECT_EQ(ReadFile(SavePath()),
              FileFor("3d3b3dd62e3392a6764f73a17266f25b", kDefaultRecordText));
    EXPECT_EQ(File()->GetHashString(), "3d3b3dd62e3392a6764f73a17266f25b");
    EXPECT_EQ(Md5Hex(kDefaultRecordText), "3d3b3dd62e3392a6764f73a17266f25b");
}

// One player's record (2500 coins, the agreement read, the tutorial seen, volumes 0.5 and 0.25)
// with its reals written as `volumes` gives them.
std::string PlayerRecordText(const char* coin, const char* musicVolume, const char* soundVolume) {
    return std::string("{\n   \"coin\" : ") + coin +
           ",\n"
           "   \"highScore\" : 0,\n"
           "   \"inventoryLock\" : [ false, false, false, true ],\n"
           "   \"isFirstInstall\" : false,\n"
           "   \"isReviewReward\" : false,\n"
           "   \"language\" : \"en\",\n"
           "   \"music\" : true,\n"
           "   \"musicVolume\" : " +
           musicVolume +
           ",\n"
           "   \"readLicense\" : true,\n"
           "   \"sound\" : true,\n"
           "   \"soundVolume\" : " +
           soundVolume +
           ",\n"
           "   \"topaz\" : 10,\n"
           "   \"version\" : 1,\n"
           "   \"vibration\" : true\n"
           "}\n";
}

// The digest may fit the record rewritten in the older notation, the record rewritten as this
// jsoncpp does it, or the data text just as it is stored. The cases cover these three ways, then a
// changed text that fits none. Whatever was accepted is saved again in the older notation, so one
// load and save brings a file to the common form.
TEST_F(GameDataFileTest, AFileInEveryNotationOfRealsLoadsAndIsSavedInTheOlderOne) {
    const std::string older = PlayerRecordText("2500", "0.50", "0.250");
    struct Case {
        const char* name;
        std::string file;
        bool kept;  // false: the record is reset to its defaults
    };
    // The digests are MD5 of the data texts, worked out once outside the game.
    const Case cases[] = {
        {"older jsoncpp (0.50), as the game writes",
         FileFor("7c9be8c1c8e868f0671ac0ec676c9dd6", older), true},
        {"this jsoncpp (0.5), as builds before wrote",
         FileFor("3e9996f7e47ff8de17d4e1b48c3f5e94", PlayerRecordText("2500", "0.5", "0.25")),
         true},
        {"this jsoncpp's digest over data reformatted since",
         FileFor("3e9996f7e47ff8de17d4e1b48c3f5e94",
                 "{\"soundVolume\":0.25,\"musicVolume\":0.5,\"coin\":2500,\"readLicense\":true,"
                 "\"isFirstInstall\":false,\"music\":true,\"sound\":true,\"topaz\":10,"
                 "\"version\":1,\"vibration\":true,\"language\":\"en\",\"highScore\":0,"
                 "\"isReviewReward\":false,\"inventoryLock\":[false,false,false,true]}\n"),
         true},
        {"another writer's text (0.5000000000000000), digest of the text as stored",
         FileFor("1eb80d711d6b373232ab0b110538de52",
                 PlayerRecordText("2500", "0.5000000000000000", "0.2500000000000000")),
         true},
        {"that text with its coins changed afterwards",
         FileFor("1eb80d711d6b373232ab0b110538de52",
                 PlayerRecordText("9999", "0.5000000000000000", "0.2500000000000000")),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(SavePath(), c.file);
        GameDataFile file("gameData.dat");
        // True for the rejected case as well: the file was readable, and the reset shows in the
        // values alone.
        ASSERT_TRUE(file.Load());
        GameData* d = file.GetGameData();
        if (!c.kept) {
            ExpectDefaults(d);
            continue;
        }
        EXPECT_EQ(d->GetCoin(), 2500);
        EXPECT_TRUE(d->GetReadLicense());
        EXPECT_FALSE(d->IsFirstInstall());
        // 0.5 and 0.25 are exact in binary, so plain equality holds.
        EXPECT_EQ(d->GetMusicVolume(), 0.5f);
        EXPECT_EQ(d->GetSoundVolume(), 0.25f);
        ASSERT_TRUE(file.Save());
        // All the accepted cases must end in the same bytes, whatever they started from.
        EXPECT_EQ(ReadFile(SavePath()), FileFor("7c9be8c1c8e868f0671ac0ec676c9dd6", older));
    }
}

TEST_F(GameDataFileTest, SaveThenLoadRestoresEveryMember) {
    ChangeEverything(Data());
    ASSERT_TRUE(File()->Save());
    std::string text;
    // The text whose digest Save must have stored; comparing the whole file shows that no other
    // text was hashed.
    JsonSerializer::Serialize(Data(), text);
    const std::string bytes = ReadFile(SavePath());
    EXPECT_EQ(bytes, FileFor(Md5Hex(text), text));

    // A new object starts from the defaults, so the changed values below can only have come from
    // the disk.
    GameDataFile reloaded("gameData.dat");
    ASSERT_TRUE(reloaded.Load());
    GameData* d = reloaded.GetGameData();
    EXPECT_EQ(d->GetVersion(), 7);
    EXPECT_TRUE(d->GetReadLicense());
    EXPECT_EQ(d->GetLanguage(), "zh_CN");
    EXPECT_EQ(d->GetTopaz(), 123456789012LL);
    EXPECT_EQ(d->GetCoin(), 42);
    EXPECT_FALSE(d->GetMusic());
    EXPECT_FALSE(d->GetSound());
    // Exact equality on purpose: the stored digits must give back the same float as was set.
    EXPECT_EQ(d->GetMusicVolume(), 0.3f);
    EXPECT_EQ(d->GetSoundVolume(), 0.75f);
    EXPECT_FALSE(d->GetVibration());
    EXPECT_FALSE(d->IsFirstInstall());
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(d->GetInventoryLock(slot), slot % 2 == 0);
    EXPECT_EQ(d->GetHighScore(), 9876543210LL);
    // Saving the loaded record again writes the same bytes.
    ASSERT_TRUE(reloaded.Save());
    // A round trip must not drift, otherwise a record's digest would change without any change in
    // the game.
    EXPECT_EQ(ReadFile(SavePath()), bytes);
}

TEST_F(GameDataFileTest, AChangedValueWithoutItsDigestResetsEveryMember) {
    ChangeEverything(Data());
    Data()->SetCoin(5000);
    ASSERT_TRUE(File()->Save());
    std::string bytes = ReadFile(SavePath());
    size_t at = bytes.find("\"coin\" : 5000");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the text being replaced, "coin" in its quotes, the separator and four
    // digits. The new text is just as long, so nothing but the value differs.
    bytes.replace(at, 13, "\"coin\" : 9000");
    WriteFile(SavePath(), bytes);

    GameDataFile tampered("gameData.dat");
    // Neither the stored nor the default balance, so finding 1000 afterwards proves that loading
    // reset the record instead of leaving it as it was.
    tampered.GetGameData()->SetCoin(77);
    engine::LogCapture logs;
    EXPECT_TRUE(tampered.Load());
    ExpectDefaults(tampered.GetGameData());
    // The file is kept aside, and the next save does not write over it.
    EXPECT_TRUE(logs.contains("does not match its digest"));
    EXPECT_TRUE(logs.contains("the record is reset"));
    ASSERT_TRUE(tampered.Save());
    // The altered file survives byte for byte under the second name although a save has since gone
    // to the first.
    EXPECT_EQ(ReadFile(DataPath("gameData.dat.corrupt")), bytes);
}

TEST_F(GameDataFileTest, AReformattedRecordWithTheSameValuesIsAccepted) {
    ChangeEverything(Data());
    // Taken from the record in memory; nothing has been saved at this point.
    const std::string hash = File()->GetHashString();
    // The same members, compact, in another order, with a comment.
    const std::string data =
        "{\"vibration\":false,\"version\":7,\"topaz\":123456789012, /* gems */\n"
        "\"soundVolume\":0.75,\"sound\":false,\"readLicense\":true,\"musicVolume\":0."
        "30000001192092896,"
        "\"music\":false,\"language\":\"zh_CN\",\"isReviewReward\":false,\"isFirstInstall\":false,"
        "\"inventoryLock\":[true,false,true,false],\"highScore\":9876543210,\"coin\":42}";
    // The digest belongs to a text with other spacing and order. It still fits because the values
    // are read and written out again before comparing; 0.30000001192092896 reads back as exactly
    // the 0.3f that was set.
    WriteFile(SavePath(), FileFor(hash, data));

    GameDataFile reloaded("gameData.dat");
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetGameData()->GetTopaz(), 123456789012LL);
    EXPECT_EQ(reloaded.GetGameData()->GetCoin(), 42);
    EXPECT_EQ(reloaded.GetGameData()->GetLanguage(), "zh_CN");
    EXPECT_EQ(reloaded.GetHashString(), hash);
}

// Unlike a digest that does not fit, a text that cannot be parsed does not reset the record: the
// 1234 set in memory stays.
TEST_F(GameDataFileTest, AFileThatIsNotJsonLeavesTheRecordAndFails) {
    WriteFile(SavePath(), "this is not { a save file");
    Data()->SetCoin(1234);
    EXPECT_FALSE(File()->Load());
    EXPECT_EQ(Data()->GetCoin(), 1234);

    GameDataFile fresh("gameData.dat");
    EXPECT_FALSE(fresh.Load());
    ExpectDefaults(fresh.GetGameData());
}

// The three cases share one data folder, so the damaged files pile up: the first is kept as
// .corrupt, the next as .corrupt.1, then .corrupt.2. A later one must not replace an earlier one.
TEST_F(GameDataFileTest, HostileFilesAreKeptAsideAndTheRecordKeepsItsDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not JSON", "this is not { a save file"},
        {"nested deeper than the JSON reader goes",
         FileFor("0", std::string(3000, '[') + std::string(3000, ']'))},
        {"larger than a save file may be",
         FileFor("0", "{\"language\": \"" + std::string(2u << 20, 'x') + "\"}")},
    };
    // Indexed together with the cases, so a further case needs a further name here.
    const char* const aside[] = {"gameData.dat.corrupt", "gameData.dat.corrupt.1",
                                 "gameData.dat.corrupt.2"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        WriteFile(SavePath(), cases[i].bytes);
        engine::LogCapture logs;
        GameDataFile file("gameData.dat");
        EXPECT_FALSE(file.Load());
        ExpectDefaults(file.GetGameData());
        EXPECT_EQ(ReadFile(DataPath(aside[i])), cases[i].bytes);
        EXPECT_TRUE(logs.contains("kept aside"));
        for (const std::string& line : logs.lines())
            EXPECT_LE(line.size(), engine::kMaxLogLineBytes + 64);
        EXPECT_TRUE(file.Save());  // a fresh file, the damaged one still aside
        EXPECT_EQ(ReadFile(DataPath(aside[i])), cases[i].bytes);
    }
}

// A file that cannot be read may be perfectly good, so it is neither moved aside nor replaced:
// Load fails, the reason can be had from GetReadFailure, and Save refuses.
TEST_F(GameDataFileTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    ChangeEverything(Data());
    ASSERT_TRUE(File()->Save());
    const std::string kept = ReadFile(SavePath());
    ::chmod(dir_.c_str(), 0711);  // the child reaches the data directory
    for (const testing_support::UnreadablePlace& c : testing_support::kUnreadablePlaces) {
        SCOPED_TRACE(c.what);
        ::chmod(SavePath().c_str(), c.fileMode);
        ::chmod(DataPath("").c_str(), c.dirMode);
        // The checks run where file permissions really apply, and their result comes back as one
        // number with a bit per failed check: 1 for Load, 2 for the missing reason, 4 for Save, 8
        // for the log. A result of 5 would mean that both Load and Save succeeded.
        int failures = testing_support::runBoundByFilePermissions([] {
            engine::LogCapture logs;
            GameDataFile file("gameData.dat");
            int failed = 0;
            if (file.Load()) failed |= 1;
            if (file.GetReadFailure().empty()) failed |= 2;  // the game tells the player
            if (file.Save()) failed |= 4;                    // and writes nothing over it
            if (!logs.contains("cannot be read")) failed |= 8;
            return failed;
        });
        ::chmod(DataPath("").c_str(), 0700);
        ::chmod(SavePath().c_str(), 0600);
        EXPECT_EQ(failures, 0);
        // Read after the permissions are restored, since this process may be bound by them too.
        EXPECT_EQ(ReadFile(SavePath()), kept);
    }
    ::chmod(dir_.c_str(), 0700);

    // A folder where the file belongs is reported as such, and stays.
    std::filesystem::remove(SavePath());
    // A path that exists but is no file goes the same way as an unreadable one: a reason, no
    // parsing and no save.
    std::filesystem::create_directory(SavePath());
    engine::LogCapture logs;
    GameDataFile file("gameData.dat");
    EXPECT_FALSE(file.Load());
    EXPECT_NE(file.GetReadFailure().find("is a folder"), std::string::npos)
        << file.GetReadFailure();
    EXPECT_FALSE(logs.contains("is not JSON"));
    EXPECT_FALSE(file.Save());
    EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
}

TEST_F(GameDataFileTest, StoredValuesBeyondTheCapsAreClampedAndBalancesSaturate) {
    // A file with a good digest over values no game can reach.
    GameData extreme;
    // Starts from a complete default record, so the four values set below are the sole oddities in
    // the file.
    Json::Value root;
    extreme.Serialize(root);
    root["coin"] = Json::Int64(LLONG_MAX);
    root["topaz"] = Json::Int64(LLONG_MIN);
    root["musicVolume"] = 7.0;
    root["soundVolume"] = -3.0;
    const std::string text = root.toStyledString();
    // The digest has to fit, or the record would be reset to 1000 coins and 10 topaz and the
    // clamping would not be seen.
    WriteFile(SavePath(), FileFor(Md5Hex(text), text));
    engine::LogCapture logs;
    ASSERT_TRUE(File()->Load());
    EXPECT_EQ(Data()->GetCoin(), GameData::kMaxBalance);
    // Below zero is clamped to 0, not to the default of 10.
    EXPECT_EQ(Data()->GetTopaz(), 0);
    EXPECT_EQ(Data()->GetMusicVolume(), 1.0f);
    EXPECT_EQ(Data()->GetSoundVolume(), 0.0f);
    EXPECT_TRUE(logs.contains("clamped"));

    // Balances move within 0..kMaxBalance whatever the amount.
    Data()->AddCoin(1000);
    EXPECT_EQ(Data()->GetCoin(), GameData::kMaxBalance);
    // The amount cannot simply be negated, as -LLONG_MIN does not fit in a long long. The balance
    // has to stay at the cap and not wrap round.
    Data()->SubCoin(LLONG_MIN);
    EXPECT_EQ(Data()->GetCoin(), GameData::kMaxBalance);
    Data()->SubTopaz(1);
    EXPECT_EQ(Data()->GetTopaz(), 0);
    // From 0, the largest amount stops at the cap; taking the same amount away again ends at 0,
    // not below.
    Data()->AddTopaz(LLONG_MAX);
    EXPECT_EQ(Data()->GetTopaz(), GameData::kMaxBalance);
    Data()->SubTopaz(LLONG_MAX);
    EXPECT_EQ(Data()->GetTopaz(), 0);
    Data()->SetCoin(LLONG_MIN);
    EXPECT_EQ(Data()->GetCoin(), 0);
}

// The stored array may be longer or shorter than the four slots. Extra entries are dropped, and
// slots without an entry keep the default, so [true] loads as true, false, false, true.
TEST_F(GameDataFileTest, SlotLocksReadAtMostFourAndKeepTheRest) {
    struct Case {
        const char* locks;  // the stored array
        bool expected[4];   // the slot locks after loading
    };
    const Case cases[] = {
        {"[true, true, true, false, true, true]", {true, true, true, false}},
        {"[true]", {true, false, false, true}},  // slots 1 to 3 keep their defaults
        {"[]", {false, false, false, true}},
    };
    for (const Case& c : cases) {
        // The digest must be that of the record the load produces.
        GameDataFile expected("unused");
        // This object neither loads nor saves; it serves to work out the digest of the four locks
        // expected after loading.
        for (int slot = 0; slot < 4; ++slot)
            expected.GetGameData()->SetInventoryLock(slot, c.expected[slot]);
        std::string text;
        JsonSerializer::Serialize(expected.GetGameData(), text);
        std::string data = std::string(kDefaultRecordText);
        // 29 is the length of the default array's text. The stored array differs from the one the
        // digest covers, so the match has to come from the record as read.
        data.replace(data.find("[ false, false, false, true ]"), 29, c.locks);
        WriteFile(SavePath(), FileFor(expected.GetHashString(), data));

        GameDataFile file("gameData.dat");
        ASSERT_TRUE(file.Load()) << c.locks;
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(file.GetGameData()->GetInventoryLock(slot), c.expected[slot]) << c.locks;
    }
}

// A value of the wrong type must not let an exception out of Load. The reset that follows gives
// the start values, while Deserialize by itself gives a plain 0 or false, as the last part shows.
TEST_F(GameDataFileTest, WronglyTypedValuesGiveDefaultsAndALogLineNeverAnEnd) {
    engine::LogCapture log;
    // Values jsoncpp would throw on, and containers of the wrong kind.
    const char* const files[] = {
        "{\"hash\":\"x\",\"data\":{\"coin\":\"lots\",\"version\":[1],\"music\":\"yes\","
        "\"inventoryLock\":{\"a\":1},\"language\":5,\"musicVolume\":\"loud\"}}",
        "{\"hash\":[],\"data\":[1,2,3]}",
        "[1,2,3]",
        "{\"hash\":\"x\",\"data\":\"text\"}",
        "{\"hash\":\"x\",\"data\":{\"topaz\":1e300,\"coin\":18446744073709551615,"
        "\"version\":4294967296}}",
    };
    for (const char* bytes : files) {
        WriteFile(SavePath(), bytes);
        GameDataFile file("gameData.dat");
        // The result is not checked; what counts is that the call returns and leaves the defaults.
        file.Load();
        ExpectDefaults(file.GetGameData());
    }
    EXPECT_TRUE(log.contains("\"coin\" holds a string"));
    EXPECT_TRUE(log.contains("\"topaz\" holds a real"));

    // Read straight into a record, a wrong type gives the read default of that member.
    GameData record;
    Json::Value root;
    root["coin"] = "lots";
    root["topaz"] = 25;
    root["music"] = Json::Value(Json::arrayValue);
    record.Deserialize(root);
    // 0, not the 1000 of a new record, while the valid topaz beside it is still taken.
    EXPECT_EQ(record.GetCoin(), 0);
    EXPECT_EQ(record.GetTopaz(), 25);
    EXPECT_FALSE(record.GetMusic());
}

// The accepted codes have two or three lower-case letters, and some add an underscore and two
// capitals. The code becomes part of a file name, so separators, dots, format signs and a trailing
// line break are refused and "en" is used in their place.
TEST_F(GameDataFileTest, OnlyAPlainLanguageCodeReachesAssetPaths) {
    struct Case {
        const char* code;
        bool plain;
    };
    const Case cases[] = {
        {"en", true},          {"kor", true},     {"zh_CN", true}, {"pt_BR", true},
        {"e", false},          {"engl", false},   {"EN", false},   {"zh_cn", false},
        {"zh-CN", false},      {"zh_CNX", false}, {"", false},     {"../../etc", false},
        {"en/../../x", false}, {"en\n", false},   {"%s%s", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameData::IsPlainLanguageCode(c.code), c.plain) << c.code;
        EXPECT_EQ(Equip::GetDataFileName(c.code),
                  std::string("Data/Equip/item_equipment_") + (c.plain ? c.code : "en") + ".txt")
            << c.code;
    }

    // A save file that carries another code (with a digest to match) loads as "en".
    Data()->SetLanguage("../../secret");
    EXPECT_EQ(Data()->GetLanguage(), "en");
    GameDataFile forged("gameData.dat");
    std::string text(kDefaultRecordText);
    // Replaces the four characters of "en" with its quotes. The digest is worked out after the
    // change, so it fits the text as stored.
    text.replace(text.find("\"en\""), 4, "\"../../x\"");
    WriteFile(SavePath(), FileFor(Md5Hex(text), text));
    ASSERT_TRUE(forged.Load());
    EXPECT_EQ(forged.GetGameData()->GetLanguage(), "en");
}

TEST_F(GameDataFileTest, AddCoinReportsTheCoinQuestsFirstInOrder) {
    // Quests 49 and 64 both active: a list of 65 quests, all of quest level 1.
    std::string list = "{";
    // jsoncpp keeps the members of an object sorted by key, so the two-digit numbers hold the
    // quests in numeric order. With q2 and q10 the latter would come first and the positions 49
    // and 64 would shift.
    for (int i = 0; i < 65; ++i) {
        char entry[200];
        std::snprintf(entry, sizeof entry,
                      "%s\"q%02d\":{\"level\":1,\"conditionCnt\":1,\"completeCnt\":\"500\","
                      "\"title\":\"quest %d\"}",
                      i ? "," : "", i, i);
        list += entry;
    }
    WriteAsset("Data/QuestData_en.json", list + "}");

    GameManager* manager = GameManager::Instance();
    manager->SetState(PlayState::Instance());
    // Notes the balance at the moment of each notice, which is what shows whether the quests hear
    // of the coins before or after the balance moves.
    struct CoinsAtNotice : records_test::RecordedScreens {
        explicit CoinsAtNotice(GameData* data) : data(data) {}
        void ShowPlayQuestNoti(const std::string& title) override {
            RecordedScreens::ShowPlayQuestNoti(title);
            coins.push_back(data->GetCoin());
        }
        GameData* data;
        std::vector<long long> coins;
    } screens(Data());

    Data()->AddCoin(500);
    EXPECT_EQ(Data()->GetCoin(), 1500);
    EXPECT_EQ(screens.notices, (std::vector<std::string>{"quest 49", "quest 64"}));
    // Still the 1000 from before: the quests are told first, and the 500 is added afterwards,
    // giving 1500.
    EXPECT_EQ(screens.coins, (std::vector<long long>{1000, 1000}));
    EXPECT_EQ(QuestManager::Instance()->GetQuestCompleteCnt(49), std::vector<int>{500});
    EXPECT_EQ(QuestManager::Instance()->GetQuestCompleteCnt(64), std::vector<int>{500});
}

TEST_F(GameDataFileTest, BalanceChangesRefreshTheMainMenuOnlyWhileItIsCurrent) {
    GameManager* manager = GameManager::Instance();
    records_test::RecordedScreens screens;
    // Starts by setting both balances, so it can be repeated with the same outcome: topaz 5 + 5 -
    // 1 = 9, coins 10 + 10 - 1 = 19.
    auto everyChange = [](GameData* data) {
        data->SetTopaz(5);
        data->AddTopaz(5);
        data->SubTopaz(1);
        data->SetCoin(10);
        data->AddCoin(10);
        data->SubCoin(1);
    };
    manager->SetState(PlayState::Instance());
    everyChange(Data());
    EXPECT_TRUE(screens.calls.empty());

    manager->SetState(MainMenuState::Instance());
    everyChange(Data());
    // One refresh for each of the three changes, setting included.
    EXPECT_EQ(screens.Count("UpdateMainMenuTopaz"), 3);
    EXPECT_EQ(screens.Count("UpdateMainMenuCoin"), 3);
    EXPECT_EQ(Data()->GetTopaz(), 9);
    EXPECT_EQ(Data()->GetCoin(), 19);

    // Without a manager a record keeps its values and tells nobody.
    ReleaseGame();
    screens.calls.clear();
    // Data() would go through GameManager::Instance(), so this part uses a record of its own.
    GameData alone;
    everyChange(&alone);
    EXPECT_EQ(alone.GetTopaz(), 9);
    EXPECT_EQ(alone.GetCoin(), 19);
    EXPECT_TRUE(screens.calls.empty());
    // The changes must not bring the manager back to life.
    EXPECT_FALSE(GameManager::HasInstance());
}

TEST_F(GameDataFileTest, SetReviewRewardSavesAtOnce) {
    Data()->SetReviewReward(true);
    // There is no call of Save here; the setter has to have written the file itself.
    GameDataFile reloaded("gameData.dat");
    ASSERT_TRUE(reloaded.Load());
    EXPECT_TRUE(reloaded.GetGameData()->IsReviewReward());
}

// A process killed while it saves, again and again, never leaves a broken or empty file: every
// kill leaves a file that loads with a matching digest and one of the two values being written.
TEST_F(GameDataFileTest, KillingTheProcessMidSaveNeverBreaksTheFile) {
    Data()->SetCoin(111);
    // A complete file must exist before the first kill, as the child may die before it has
    // finished a single save.
    ASSERT_TRUE(File()->Save());
    for (int round = 0; round < 12; ++round) {
        // The child stays in its loop until it is killed and so does not run on into the test's
        // own checks.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Alternate two records as fast as the disk allows, until killed.
            for (long i = 0;; ++i) {
                Data()->SetCoin(i % 2 == 0 ? 222 : 111);
                // The language changes along with the coins, so the two records differ in length.
                // Writing one over the other in place would leave a mixed or overlong text.
                Data()->SetLanguage(i % 2 == 0 ? "zh_CN" : "en");
                File()->Save();
            }
        }
        // From 2 ms in the first round to 20.7 ms in the last.
        usleep(2000 + 1700 * round);  // a different moment of the write each round
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes to the file while it is
        // examined.
        waitpid(child, &status, 0);

        GameDataFile survivor("gameData.dat");
        ASSERT_TRUE(survivor.Load()) << "round " << round;
        const long long coin = survivor.GetGameData()->GetCoin();
        // Load also returns true after a reset, so this is the check that matters: a reset record
        // would hold 1000.
        EXPECT_TRUE(coin == 111 || coin == 222) << "round " << round << ": coin " << coin;
        const std::string bytes = ReadFile(SavePath());
        // Fatal on a short file, because on an empty one size() - 2 would wrap round and substr
        // would throw.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "}\n");
    }
}

}  // namespace
}  // namespace records_test
