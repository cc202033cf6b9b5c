#include <gtest/gtest.h>

#include <string>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

TEST(LogTest, ALongValueIsCutAndTheLineSaysHowLongItWas) {
    setLogToStderr(false);
    LogCapture logs;
    // 200 MB would do the same; a few kilobytes show the cut. The cut falls inside a
    // three-byte character, which must not be split.
    std::string value = "xy";
    for (int i = 0; i < 1000; ++i)
        value += "中";
    log("language \"%s\" is not a plain code", value.c_str());
    const size_t full = std::string("language \"\" is not a plain code").size() + value.size();
    log("short line");
    setLogToStderr(true);
    ASSERT_EQ(logs.lines().size(), 2u);
    const std::string line = logs.lines()[0];
    const std::string note = " [... cut, " + std::to_string(full) + " bytes in all]";
    ASSERT_GT(line.size(), note.size());
    EXPECT_EQ(line.substr(line.size() - note.size()), note);
    // 512 bytes would end inside a character; the cut goes back to its start.
    EXPECT_EQ(line.size() - note.size(), kMaxLogLineBytes - 2);
    EXPECT_EQ(line.substr(line.size() - note.size() - 3, 3), "中");
    EXPECT_EQ(line.compare(0, 10, "language \""), 0);
    EXPECT_EQ(logs.lines()[1], "short line");
}

std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

TEST(JsonTextTest, TextNestedTooDeepIsAnErrorNotAnException) {
    struct Case {
        const char* what;
        std::string text;
        JsonTextOptions options;
    };
    const std::string deep =
        std::string(kJsonNestingLimit + 10, '[') + std::string(kJsonNestingLimit + 10, ']');
    JsonTextOptions older;
    older.olderReader = true;
    const Case cases[] = {
        {"the newer reader", deep, {}},
        {"the older reader", deep, older},
        {"objects in the older reader", nestedObjects(3000), older},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value root(7);
        std::string error;
        EXPECT_FALSE(parseJsonText(c.text, &root, &error, c.options));
        EXPECT_TRUE(root.isNull());
        EXPECT_NE(error.find("nested deeper than 1000 levels"), std::string::npos) << error;
    }
    // Just inside the limit reads, and a plain syntax error reads as one line.
    Json::Value root;
    std::string error;
    EXPECT_TRUE(parseJsonText(std::string(900, '[') + std::string(900, ']'), &root, &error));
    EXPECT_FALSE(parseJsonText("{\"a\": }", &root, &error));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("Syntax error"), std::string::npos) << error;
}

}  // namespace
