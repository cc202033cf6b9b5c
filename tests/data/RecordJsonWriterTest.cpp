// The records' JSON writer: the styled writer's layout, reals in the older notation.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <limits>
#include <string>

#include "Data/RecordJsonWriter.h"

namespace {

TEST(RecordJsonWriterTest, RealsAreWrittenInTheOlderNotation) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "0.50"},
        {0.25, "0.250"},
        {1, "1.0"},
        {0, "0.0"},
        {-0.5, "-0.50"},
        {100, "100.0"},
        {0.1, "0.10"},
        {123456.789, "123456.7890"},
        {0.3f, "0.3000000119209290"},  // a float's double: its one trailing zero stays
        {1.0 / 3, "0.3333333333333333"},
        {1767225600, "1767225600.0"},
        {1e20, "1.000000000000000e+20"},  // exponent forms stay whole
        {-1e-7, "-1.000000000000000e-07"},
        {2.5e15, "2500000000000000.0"},  // the older text ends in the point: not JSON
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "1e+9999"},
        {-std::numeric_limits<double>::infinity(), "-1e+9999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordJsonWriter::RealText(c.value), c.text) << c.text;
}

// Values without reals: every layout rule of the styled writer.
Json::Value Sample(const char* name) {
    Json::Value v;
    const std::string which = name;
    if (which == "scalar") return Json::Value("top \"level\"\n");
    if (which == "empty object") return Json::Value(Json::objectValue);
    if (which == "empty array") return Json::Value(Json::arrayValue);
    if (which == "record") {
        v["zeta"] = Json::Int64(-9223372036854775807LL - 1);
        v["alpha"] = Json::UInt64(18446744073709551615ULL);
        v["flags"].append(false);
        v["flags"].append(true);
        v["none"] = Json::Value();
        v["text"] = std::string("tab\t quote\" slash\\ \xe4\xbd\xa0\xe5\xa5\xbd nul\0end", 33);
        v["nested"]["empty"] = Json::Value(Json::arrayValue);
        v["nested"]["object"] = Json::Value(Json::objectValue);
        v["nested"]["deeper"]["x"] = 1;
        return v;
    }
    if (which == "arrays") {
        for (int i = 0; i < 3; ++i)
            v["short"].append(i);
        for (int i = 0; i < 24; ++i)  // under 25 items, but too long for one line
            v["long"].append(1000 + i);
        for (int i = 0; i < 25; ++i)  // 25 items always take lines
            v["many"].append(i);
        v["objects"].append(Json::Value(Json::objectValue));
        v["objects"].append(Json::Value());
        v["objects"][2]["k"] = "v";
        v["nested"].append(Json::Value(Json::arrayValue));
        v["nested"][1].append(1);
        v["nested"][1].append(2);
        v["edge"].append(std::string(62, 'a'));  // "[ " + 64 + " ]" = 68: one line
        v["over"].append(std::string(68, 'a'));  // 74: lines
        return v;
    }
    Json::Value top(Json::arrayValue);
    top.append(Sample("record"));
    top.append(Sample("arrays"));
    return top;
}

TEST(RecordJsonWriterTest, TheLayoutIsTheStyledWritersOwn) {
    for (const char* name :
         {"scalar", "empty object", "empty array", "record", "arrays", "array of both"}) {
        const Json::Value value = Sample(name);
        EXPECT_EQ(RecordJsonWriter::Write(value), RecordJsonWriter::WriteInLibraryNotation(value))
            << name;
    }
}

TEST(RecordJsonWriterTest, RealsInAnArrayCountWithTheirOlderText) {
    Json::Value v;
    v["volumes"].append(0.5);
    v["volumes"].append(1.0);
    EXPECT_EQ(RecordJsonWriter::Write(v), "{\n   \"volumes\" : [ 0.50, 1.0 ]\n}\n");
    EXPECT_EQ(RecordJsonWriter::WriteInLibraryNotation(v), "{\n   \"volumes\" : [ 0.5, 1.0 ]\n}\n");
    // Eleven reals of 0.25 are 5 characters each in the older notation: 4 + 10 * 2 + 55 = 79,
    // over the margin, so they take lines; this jsoncpp's 4-character text would fit (68).
    Json::Value many;
    for (int i = 0; i < 11; ++i)
        many.append(0.25);
    const std::string older = RecordJsonWriter::Write(many);
    EXPECT_EQ(older.substr(0, 12), "[\n   0.250,\n");
    EXPECT_EQ(RecordJsonWriter::WriteInLibraryNotation(many).substr(0, 8), "[ 0.25, ");
}

}  // namespace
