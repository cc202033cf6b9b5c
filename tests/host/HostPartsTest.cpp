// The desktop host's parts on their own: the command line, dump-value comparisons and the
// checking of scenario steps.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/desktop/CommandLine.h"
#include "host/desktop/Scenario.h"
#include "host/desktop/SignalReport.h"

namespace {

// Parses a JSON text for the tests. The reader's default settings accept a bare value at the top
// level, so "3" or "true" works as well as an array or object. A text that does not parse is
// recorded as a test failure with the text itself, but the calling test goes on with whatever
// value came out.
Json::Value json(const std::string& text) {
    Json::CharReaderBuilder builder;
    Json::Value v;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
    return v;
}

// Takes the arguments by value so that it can put a program name in front, as argv[0]. An empty
// list therefore arrives as a count of 1. There is no null pointer after the last argument, so the
// parser has to go by the count.
bool parse(std::vector<const char*> args, desktop::HostOptions* out, std::string* error) {
    args.insert(args.begin(), "tovaro");
    return desktop::parseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(HostCommandLine, ReadsEveryOption) {
    desktop::HostOptions o;
    std::string error;
    // Covers both ways to give a value: joined with an equals sign, as in --assets=/a, and as the
    // following argument. The "-5" after --start-time must be taken as a value although it begins
    // with a dash.
    ASSERT_TRUE(parse({"--headless", "--data-dir", "/tmp/d",       "--assets=/a", "--server",
                       "http://x",   "--offline",  "--seed",       "42",          "--start-time",
                       "-5",         "--state",    "PlayState",    "--script",    "s.json",
                       "--seconds",  "1.5",        "--screenshot", "p.png",       "--dump",
                       "d.json",     "--size",     "200x300",      "--renderer",  "gles2"},
                      &o, &error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.serverUrl, "http://x");
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.startTime, -5);
    EXPECT_EQ(o.state, "PlayState");
    EXPECT_EQ(o.script, "s.json");
    EXPECT_DOUBLE_EQ(*o.seconds, 1.5);
    // --frames and --seconds exclude each other, so a line that gives --seconds has to leave the
    // frame count unset.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_EQ(o.screenshot, "p.png");
    EXPECT_EQ(o.dump, "d.json");
    EXPECT_EQ(o.width, 200);
    EXPECT_EQ(o.height, 300);
    EXPECT_EQ(o.renderer, engine::RendererBackend::Gles2);
}

TEST(HostCommandLine, DefaultsToAWindowOfTheDefaultSize) {
    desktop::HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, &o, &error));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.width, 528);
    EXPECT_EQ(o.height, 792);
    // These are optionals, so the test is for presence and not for value: a seed given as 0 would
    // count as set here.
    EXPECT_FALSE(o.seed || o.startTime || o.seconds || o.frames);
    EXPECT_EQ(o.renderer, engine::RendererBackend::Sdl);
}

TEST(HostCommandLine, RefusesBadInput) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // Each text is the part of the message to look for. Some values are well formed and still
    // refused: "nan" reads as a number to the usual C conversions, and "100x9" and "100x99999"
    // have the right shape but a height out of range. "12x" checks that text after the digits is
    // not ignored, and an empty --dump counts as a missing value.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames wants a whole number"},
        {{"--frames", "12x"}, "--frames wants a whole number"},
        {{"--seed", "abc"}, "--seed wants a whole number"},
        {{"--seconds", "-1"}, "--seconds wants a number"},
        {{"--seconds", "nan"}, "--seconds wants a number"},
        {{"--start-time", "soon"}, "--start-time wants seconds"},
        {{"--size", "100"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "100x9"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "100x99999"}, "--size wants WIDTHxHEIGHT"},
        {{"--dump", ""}, "--dump needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--seconds", "1", "--frames", "2"}, "exclude each other"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--renderer", "vulkan"}, "--renderer wants sdl or gles2, not 'vulkan'"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so that nothing set by an earlier command line can
        // influence the next.
        desktop::HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(HostDumpValues, ComparesByRelation) {
    struct Case {
        const char* value;  // JSON, or "" for absent
        const char* relation;
        const char* expected;
        bool ok;
        // Part of the expected message; looked at only when ok is false.
        const char* why;
    };
    const Case cases[] = {
        {"3", "equals", "3", true, ""},
        {"3", "equals", "3.0", true, ""},  // numbers by value, whatever their JSON type
        {"3", "equals", "4", false, "expected p to equal 4, got 3"},
        {"\"PlayState\"", "equals", "\"PlayState\"", true, ""},
        {"\"a\"", "equals", "\"b\"", false, "expected p to equal \"b\", got \"a\""},
        {"true", "equals", "1", false, "got true"},  // a bool is not a number
        {"[1,2]", "equals", "[1,2]", true, ""},
        {"5", "atLeast", "5", true, ""},
        {"4.5", "atLeast", "5", false, "expected p to be at least 5, got 4.5"},
        {"5", "atMost", "6", true, ""},
        {"\"7\"", "atMost", "8", false, "to be at most 8, got \"7\""},
        {"", "equals", "0", false, "got nothing"},
        {"", "exists", "false", true, ""},
        {"0", "exists", "true", true, ""},
        {"", "exists", "true", false, "expected p to exist"},
        {"null", "exists", "false", true, ""},
        {"1", "exists", "false", false, "expected p not to exist, got 1"},
    };
    for (const Case& c : cases) {
        // An empty text is not JSON and would fail in json(), so an absent value is made directly
        // as a null value. The "null" row thus hands over the same value as an absent one, and
        // both count as not existing.
        Json::Value value = *c.value ? json(c.value) : Json::Value();
        std::string why;
        EXPECT_EQ(desktop::compareDumpValue("p", value, c.relation, json(c.expected), &why), c.ok)
            << c.value << " " << c.relation << " " << c.expected;
        if (!c.ok) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

TEST(HostScenario, AcceptsEveryStepKind) {
    desktop::Scenario scenario;
    std::string error;
    // Also covers what may be left out or look odd: a drag without seconds, a waitFor without a
    // timeout, a wait of 0, a negative clock step and an empty text.
    ASSERT_TRUE(scenario.parse(json(R"([
        {"wait": 1}, {"waitFor": {"state": "PlayState"}, "timeout": 3},
        {"waitFor": {"path": "a.b", "atLeast": 2}}, {"tap": [1, 2]}, {"tapNode": "ok"},
        {"drag": {"from": [0, 0], "to": [5, 5], "seconds": 0.5}}, {"drag": {"from": [0, 0], "to": [5, 5]}},
        {"touchDown": [1, 1]}, {"touchMove": [2, 2]}, {"touchUp": [2, 2]}, {"back": true},
        {"background": 30}, {"clock": {"add": -5}}, {"text": ""}, {"screenshot": "a.png"},
        {"dump": "d.json"}, {"expect": {"path": "x", "exists": true}}, {"host": {"event": "e", "v": 1}},
        {"wait": 0, "note": "comments are allowed"}
    ])"),
                               &error))
        << error;
    // Counts objects, not keys: "timeout" and "note" belong to the step they stand in and add none
    // of their own.
    EXPECT_EQ(scenario.size(), 19u);
    EXPECT_TRUE(scenario.takesScreenshots());
}

TEST(HostScenario, NamesTheFirstMalformedStep) {
    struct Case {
        const char* steps;
        const char* error;
    };
    // A message gives the step's number, counted from 1, then the step as compact JSON, then the
    // complaint: "step 2 3: ..." is the second step, whose whole text is 3. Json::Value keeps
    // members sorted by name, so {"wait": 0, "note": [1]} is printed with the note first. "exists"
    // is good in an expect but refused in a waitFor.
    const Case cases[] = {
        {R"({"wait": 1})", "a scenario is a JSON array of steps"},
        {R"([{"wait": 1}, 3])", "step 2 3: a step is a JSON object"},
        {R"([{}])", "step 1 {}: no step in it"},
        {R"([{"wait": -1}])", "wait wants seconds"},
        {R"([{"wait": "1"}])", "wait wants seconds"},
        {R"([{"tap": [1]}])", "tap wants [x, y]"},
        {R"([{"tap": [1, 2], "back": true}])", "one step per object"},
        {R"([{"tapNode": ""}])", "tapNode wants a string"},
        {R"([{"back": false}])", "back wants true"},
        {R"([{"drag": {"from": [0, 0]}}])", "drag wants"},
        {R"([{"clock": {"plus": 1}}])", "clock wants"},
        {R"([{"expect": {"path": "x"}}])", "give one of equals, atLeast, atMost, exists"},
        {R"([{"expect": {"path": "x", "equals": 1, "atMost": 2}}])", "give one of"},
        {R"([{"expect": {"path": "x", "atLeast": "2"}}])", "atLeast wants a number"},
        {R"([{"waitFor": {"path": "x", "exists": true}}])", "give one of equals, atLeast, atMost"},
        {R"([{"waitFor": {"state": "S"}, "timeout": -2}])", "timeout wants seconds"},
        {R"([{"host": {"id": 1}}])", "host wants {\"event\": NAME, ...}"},
        {R"([{"wait": 1}, {"wait": 2}, {"timeout": 2}])",
         "step 3 {\"timeout\":2}: unknown step 'timeout'"},
        // Hostile steps: the wrong kind of value where an object or a text belongs, and numbers
        // no run can use.
        {R"([{"waitFor": 2}])", "step 1 {\"waitFor\":2}: waitFor wants {\"state\": NAME}"},
        {R"([{"waitFor": [1], "timeout": 1}])", "waitFor wants {\"state\": NAME}"},
        {R"([{"wait": 0, "note": [1]}])", "step 1 {\"note\":[1],\"wait\":0}: note wants a string"},
        {R"([{"wait": 1e300}])", "wait wants seconds"},
        {R"([{"tap": [1e300, 0]}])", "tap wants [x, y]"},
        {R"([{"clock": {"add": -1e300}}])", "clock wants"},
        {R"([{"drag": {"from": [0, 0], "to": [1, 1], "seconds": 1e30}}])", "drag wants"},
        {R"([{"waitFor": {"state": "S"}, "timeout": 1e300}])", "timeout wants seconds"},
    };
    for (const Case& c : cases) {
        desktop::Scenario scenario;
        std::string error;
        EXPECT_FALSE(scenario.parse(json(c.steps), &error)) << c.steps;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.steps << " -> " << error;
        // A refused scenario keeps no steps, not even the good ones before the bad: two waits
        // followed by a lone timeout leave 0, not 2.
        EXPECT_EQ(scenario.size(), 0u);
    }
}

}  // namespace

namespace {

// Catches a report in a pipe, since writeSignalReport writes to a file descriptor. If the pipe
// cannot be made, the text returned matches none of the expected reports, so the test fails with a
// readable reason.
std::string SignalReport(int signal, long pid, long uid) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    // The whole report is written before anything is read, so it must fit in the pipe's buffer or
    // this call would block for good. The write end is closed afterwards; without that the read
    // loop would never see the end of the data.
    desktop::writeSignalReport(fds[1], signal, pid, uid);
    ::close(fds[1]);
    std::string text;
    char chunk[256];
    ssize_t got = 0;
    // Appends by the number of bytes read and not up to a terminator, so a NUL byte in the report
    // survives and the test can look for it.
    while ((got = ::read(fds[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<size_t>(got));
    ::close(fds[0]);
    return text;
}

}  // namespace

TEST(HostSignalReport, NamesTheSenderAndItsCommandLine) {
    const std::string self = SignalReport(SIGTERM, ::getpid(), 1000);
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix. The uid is the number passed in, whoever runs the test.
    EXPECT_EQ(
        self.rfind("tovaro: SIGTERM from pid " + std::to_string(::getpid()) + " (uid 1000): ", 0),
        0u)
        << self;
    EXPECT_NE(self.find("test_host"), std::string::npos) << self;  // this program's command line
    EXPECT_EQ(self.back(), '\n');
    // Linux keeps the arguments of a process's command line apart with NUL bytes; none of them may
    // reach the report.
    EXPECT_EQ(self.find('\0'), std::string::npos);
    // A pid of -1 means that the sender is unknown, and the uid is then left out too.
    EXPECT_EQ(SignalReport(SIGHUP, -1, -1), "tovaro: SIGHUP (no sending process known)\n");
    // A pid above the kernel's limit never exists.
    EXPECT_EQ(SignalReport(SIGINT, 99999999, 0),
              "tovaro: SIGINT from pid 99999999 (uid 0): (gone)\n");
}
