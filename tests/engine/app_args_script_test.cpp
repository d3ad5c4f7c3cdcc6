/*
 * Checks how command-line options and input scripts are read, both for accepted text and for text
 * that must be refused. The option tests go through a small helper that turns a list of strings
 * into the argc and argv that parseArgs expects, then look at the filled Config or the error text.
 * The script tests hand text straight to script::parse, which returns the accepted lines and the
 * errors side by side, so one bad line does not stop the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/InputScript.h"

using namespace eng;

namespace {
// Takes args by value because argv needs writable characters; its pointers stay valid only until
// this call returns. The program name fills slot 0, so the first test argument lands at index 1,
// as in a real start.
bool parse(std::vector<std::string> args, Config& c, std::string& err) {
    std::vector<char*> argv;
    static std::string prog = "kivexe";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    return parseArgs(static_cast<int>(argv.size()), argv.data(), c, err);
}
}  // namespace

TEST(Args, EveryOptionAndGameArgsVerbatim) {
    Config c;
    std::string err;
    // --request has to come last: it and everything after it go to gameArgs unchanged, the option
    // word included. --headless and --debug take no value, so the word after each is read as the
    // next option.
    ASSERT_TRUE(parse({"--headless", "--frames", "120", "--input", "in.txt", "--trace", "t.jsonl", "--seed", "42",
                       "--size", "1136x640", "--documents", "/tmp/d", "--resources", "/tmp/r", "--debug",
                       "--platform", "Win", "--frame-ms", "33.5", "--clock-start", "60", "--request", "level", "modeStory", "5"},
                      c, err))
        << err;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.input, "in.txt");
    EXPECT_EQ(c.trace, "t.jsonl");
    // The seed is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(c.seed);
    EXPECT_EQ(*c.seed, 42u);
    EXPECT_EQ(c.width, 1136);
    EXPECT_EQ(c.height, 640);
    EXPECT_EQ(c.documents, "/tmp/d");
    EXPECT_EQ(c.resources, "/tmp/r");
    EXPECT_TRUE(c.debug);
    EXPECT_EQ(c.platform, "Win");
    EXPECT_DOUBLE_EQ(c.frameMs, 33.5);
    EXPECT_EQ(c.clockStart, 60);
    EXPECT_EQ(c.gameArgs, (std::vector<std::string>{"--request", "level", "modeStory", "5"}));

    Config d;
    ASSERT_TRUE(parse({}, d, err));
    EXPECT_FALSE(d.headless);
    EXPECT_EQ(d.width, 960);
    EXPECT_EQ(d.height, 640);
    // -1 stands for no frame count given; it cannot clash with a real one, since "--frames -1" is
    // refused below.
    EXPECT_EQ(d.frames, -1);
    EXPECT_FALSE(d.seed);
    EXPECT_EQ(d.platform, "Linux");
    EXPECT_NEAR(d.frameMs, 1000.0 / 60.0, 1e-12);
    EXPECT_EQ(d.clockStart, 0);
}

TEST(Args, MalformedValuesAreRefused) {
    // A lone option lacks its value. "0x640" is a width of 0, not a hexadecimal number, and "nan"
    // and "inf" are refused although common number parsers accept them.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--size", "960"}, {"--size", "0x640"},
        {"--size", "960x"}, {"--size", "axb"}, {"--seed", "-3"}, {"--seed", "1.5"}, {"--frame-ms", "0"},
        {"--frame-ms", "nan"}, {"--frame-ms", "inf"}, {"--clock-start", "-1"}, {"--clock-start", "2.5"}, {"--input"}, {"--trace"}, {"--platform"},
    };
    for (const auto& args : bad) {
        Config c;
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check for an error text.
        std::string err;
        EXPECT_FALSE(parse(args, c, err)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(err.empty());
    }
}

TEST(InputScript, ParsesGoodLinesAndReportsBadOnes) {
    // The first ten lines hold a comment, a blank and eight valid commands; the twelve after them
    // each break one rule, such as frame 0, touch id 0, an extra word or a number too large for a
    // double.
    auto p = script::parse(
        "# a comment\n"
        "\n"
        "  3 touch began 360 160 1\n"
        "4 touch moved -10.5 400 2\r\n"
        "5 key back up\n"
        "6 suspend\n"
        "7 resume\n"
        "8 shot out dir/title shot.png\n"
        "9 alert 2\n"
        "10 webview link http://example.invalid/x\n"
        "x touch began 1 2 1\n"
        "0 suspend\n"
        "11 touch pressed 1 2 1\n"
        "12 touch began 1 2\n"
        "13 touch began a 2 1\n"
        "14 touch began 1 2 0\n"
        "15 key home up\n"
        "16 key back held\n"
        "17 suspend now\n"
        "18 shot\n"
        "19\n"
        "20 touch began 1e999 2 1\n",
        "script.txt");
    ASSERT_EQ(p.lines.size(), 8u);
    EXPECT_EQ(p.lines[0].frame, 3);
    EXPECT_EQ(p.lines[0].verb, "touch");
    EXPECT_EQ(p.lines[0].args, (std::vector<std::string>{"began", "360", "160", "1"}));
    EXPECT_EQ(p.lines[1].args[1], "-10.5");
    // This line ends in a carriage return and newline; the last argument must come out without the
    // carriage return.
    EXPECT_EQ(p.lines[1].args[3], "2");
    EXPECT_EQ(p.lines[2].verb, "key");
    EXPECT_EQ(p.lines[5].verb, "shot");
    // A shot path may contain spaces, so it is read from rest, which keeps the text unsplit.
    EXPECT_EQ(p.lines[5].rest, "out dir/title shot.png");
    EXPECT_EQ(p.lines[6].verb, "alert");
    EXPECT_EQ(p.lines[6].args, (std::vector<std::string>{"2"}));
    EXPECT_EQ(p.lines[7].args[1], "http://example.invalid/x");
    ASSERT_EQ(p.errors.size(), 12u);
    // The error names the line of the text, not a frame: the comment and the blank count too,
    // which puts the first bad line at 11.
    EXPECT_NE(p.errors[0].find("script.txt:11:"), std::string::npos) << p.errors[0];
}

TEST(InputScript, KeysByTheirNamesAndPadButtonsBySdlsNames) {
    // Names are case-sensitive, and keys and pad buttons have separate sets: "a" is a pad button
    // but no key.
    struct Case {
        const char* line;
        bool kept;
    } cases[] = {
        {"1 key space down", true}, {"1 key up up", true},       {"1 key shift down", true},
        {"1 key j up", true},       {"1 key menu down", true},   {"1 key a down", false},
        {"1 key Space down", false}, {"1 key pause down", false}, {"1 pad a down", true},
        {"1 pad start up", true},   {"1 pad back down", true},   {"1 pad x up", true},
        {"1 pad A down", false},    {"1 pad fire down", false},  {"1 pad a held", false},
        {"1 pad a", false},         {"1 pad a down now", false},
    };
    for (const auto& c : cases) {
        auto p = script::parse(std::string(c.line) + "\n");
        // Each input is one line, so it must end up either as one parsed line or as one error,
        // never as both or neither.
        EXPECT_EQ(p.lines.size(), c.kept ? 1u : 0u) << c.line;
        EXPECT_EQ(p.errors.size(), c.kept ? 0u : 1u) << c.line;
    }
}
