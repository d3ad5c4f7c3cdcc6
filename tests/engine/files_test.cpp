#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"

using namespace eng;

namespace {
void writeRaw(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary);
    f << data;
}
std::string readRaw(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        res = test::makeTempDir("kivexe-res");
        docs = test::makeTempDir("kivexe-docs");
        ASSERT_FALSE(res.empty());
        ASSERT_FALSE(docs.empty());
        files::setResourceRoot(res);
        files::setDocumentsRoot(docs);
    }
    void TearDown() override {
        test::removeTree(res);
        test::removeTree(docs);
    }
    std::string res, docs;
};
}  // namespace

TEST_F(FilesTest, ReadLinesEdgeCases) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"12,200,100,32,32,3,4,7,90\r\n-1.5,+2\r\n", {"12,200,100,32,32,3,4,7,90", "-1.5,+2"}},
        {"\xEF\xBB\xBFx,1\n", {"x,1"}},
        {"a\rb\n", {"a\rb"}},  // only a trailing CR is stripped
    };
    for (const auto& c : cases) {
        writeRaw(res + "/part.map", c.text);
        auto lines = files::readLines("part.map", files::Root::Resource);
        ASSERT_TRUE(lines.has_value()) << c.text;
        EXPECT_EQ(*lines, c.lines) << "text: " << ::testing::PrintToString(std::string(c.text));
    }
    EXPECT_FALSE(files::readLines("missing.map", files::Root::Resource).has_value());
}

TEST_F(FilesTest, CaseTolerantLookupWarnsOnce) {
    ::mkdir((res + "/sprites").c_str(), 0755);
    ::mkdir((res + "/sprites/UI").c_str(), 0755);
    ::mkdir((res + "/sprites/UI/Pause Menu").c_str(), 0755);
    writeRaw(res + "/sprites/UI/Pause Menu/Button.png", "x");

    auto exact = files::resourcePath("sprites/UI/Pause Menu/Button.png");
    ASSERT_TRUE(exact);
    EXPECT_EQ(*exact, res + "/sprites/UI/Pause Menu/Button.png");

    log::startCapture();
    auto loose = files::resourcePath("sprites/ui/pause menu/button.PNG");
    auto again = files::resourcePath("sprites/ui/pause menu/button.PNG");
    auto warnings = log::capturedWarnings();
    log::stopCapture();
    ASSERT_TRUE(loose);
    EXPECT_EQ(*loose, *exact);
    EXPECT_EQ(again, loose);
    EXPECT_EQ(warnings.size(), 1u);

    EXPECT_FALSE(files::resourcePath("sprites/ui/nothing.png"));
    EXPECT_FALSE(files::resourcePath("sprites/UI"));  // a folder is not a file
    EXPECT_TRUE(files::exists("sprites/ui/Pause Menu/button.png", files::Root::Resource));
    EXPECT_EQ(*files::readFile("SPRITES/UI/PAUSE MENU/BUTTON.PNG", files::Root::Resource), "x");
}

TEST_F(FilesTest, WriteReplacesAndLeavesNoTemporary) {
    EXPECT_TRUE(files::writeFile("saveFile", "one"));
    EXPECT_TRUE(files::writeFile("saveFile", "two, longer"));
    EXPECT_EQ(readRaw(docs + "/saveFile"), "two, longer");
    EXPECT_EQ(::access((docs + "/saveFile.tmp").c_str(), F_OK), -1);
    EXPECT_EQ(*files::readFile("saveFile", files::Root::Documents), "two, longer");
    EXPECT_TRUE(files::exists("saveFile", files::Root::Documents));

    EXPECT_TRUE(files::moveFile("saveFile", "settings"));
    EXPECT_FALSE(files::exists("saveFile", files::Root::Documents));
    EXPECT_TRUE(files::removeFile("settings"));
    EXPECT_FALSE(files::removeFile("settings"));
}

// The old file must survive any failed write.
TEST_F(FilesTest, FailedWriteLeavesOldFile) {
    ASSERT_TRUE(files::writeFile("settings", "old"));

    // The temporary cannot be created (a folder is in its way).
    ::mkdir((docs + "/settings.tmp").c_str(), 0755);
    EXPECT_FALSE(files::writeFile("settings", "new"));
    EXPECT_EQ(readRaw(docs + "/settings"), "old");
    ::rmdir((docs + "/settings.tmp").c_str());

    // The documents folder does not exist.
    files::setDocumentsRoot(docs + "/gone");
    EXPECT_FALSE(files::writeFile("settings", "new"));
    files::setDocumentsRoot(docs);

    // The disk "fills up" in the middle of the write: a file size limit in a
    // child process makes write() fail part-way.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        bool ok = files::writeFile("settings", std::string(100000, 'n'));
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";
    EXPECT_EQ(readRaw(docs + "/settings"), "old");
    EXPECT_EQ(::access((docs + "/settings.tmp").c_str(), F_OK), -1);
}

// A link planted where the game writes (its temporary, the file itself, a
// kept-aside name) is never written through: the file outside the folder
// stays as it was, and what the game writes is a file of its own.
TEST_F(FilesTest, PlantedLinksAreNeverWrittenThrough) {
    const std::string outside = res + "/outside.txt";
    struct Case {
        const char* what;
        const char* link;  // planted in the documents folder, pointing outside
        bool keepAside;
    } cases[] = {
        {"the temporary", "saveFile.tmp", false},
        {"the file itself", "saveFile", false},
        {"the file itself, kept aside", "saveFile", true},
        {"the kept-aside name", "saveFile.corrupt", true},
        {"a numbered kept-aside name", "saveFile.corrupt.1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::removeTree(docs);
        ::mkdir(docs.c_str(), 0755);
        writeRaw(outside, "outside");
        if (std::string(c.link) != "saveFile") writeRaw(docs + "/saveFile", "old");
        writeRaw(docs + "/saveFile.corrupt", "kept");
        ::unlink((docs + "/" + c.link).c_str());
        ASSERT_EQ(::symlink(outside.c_str(), (docs + "/" + c.link).c_str()), 0);

        EXPECT_TRUE(files::writeFile("saveFile", "new", files::Root::Documents, c.keepAside));
        EXPECT_EQ(readRaw(outside), "outside");
        struct stat st;
        ASSERT_EQ(::lstat((docs + "/saveFile").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(readRaw(docs + "/saveFile"), "new");
        EXPECT_EQ(::access((docs + "/saveFile.tmp").c_str(), F_OK), -1);
    }

    // A stale temporary of the game's own is replaced, not appended to.
    writeRaw(docs + "/settings.tmp", "stale stale stale");
    EXPECT_TRUE(files::writeFile("settings", "s"));
    EXPECT_EQ(readRaw(docs + "/settings"), "s");

    // Lines are added to a log only when it is a file of its own.
    EXPECT_TRUE(files::appendLine("analytics.log", "one"));
    EXPECT_TRUE(files::appendLine("analytics.log", "two"));
    EXPECT_EQ(readRaw(docs + "/analytics.log"), "one\ntwo\n");
    ::unlink((docs + "/analytics.log").c_str());
    ASSERT_EQ(::symlink(outside.c_str(), (docs + "/analytics.log").c_str()), 0);
    EXPECT_FALSE(files::appendLine("analytics.log", "three"));
    ::unlink((docs + "/analytics.log").c_str());
    ASSERT_EQ(::link(outside.c_str(), (docs + "/analytics.log").c_str()), 0);
    EXPECT_FALSE(files::appendLine("analytics.log", "four"));
    EXPECT_EQ(readRaw(outside), "outside");
}

// Keeping aside: the file as it is goes to ".corrupt", older copies move on
// and the oldest goes; the file stays in place until the new one replaces it.
TEST_F(FilesTest, AKeptAsideFileStaysInPlaceUntilItIsReplaced) {
    for (int k = 0; k < 7; ++k) {
        writeRaw(docs + "/saveFile", "run " + std::to_string(k));
        ASSERT_TRUE(files::writeFile("saveFile", "new", files::Root::Documents, true));
    }
    EXPECT_EQ(readRaw(docs + "/saveFile"), "new");
    EXPECT_EQ(readRaw(docs + "/saveFile.corrupt"), "run 6");
    for (int k = 1; k < files::KEPT_ASIDE; ++k) EXPECT_EQ(readRaw(docs + "/saveFile.corrupt." + std::to_string(k)), "run " + std::to_string(6 - k));
    EXPECT_EQ(::access((docs + "/saveFile.corrupt.5").c_str(), F_OK), -1);
    // Nothing to keep: the write goes on.
    EXPECT_TRUE(files::writeFile("fresh", "x", files::Root::Documents, true));
    EXPECT_EQ(::access((docs + "/fresh.corrupt").c_str(), F_OK), -1);
}

// Queued writes: one write a file however often it is queued before the
// flush, the last data, each caller told; the writing runs on the writer's
// thread, and a read waits for it.
TEST_F(FilesTest, QueuedWritesOfOneFileAreOneWriteOffTheCallersThread) {
    files::waitWrites();
    const auto before = files::writeStats();
    std::vector<std::string> told;
    files::queueWrite("saveFile", "one", false, [&](bool ok) { told.push_back(std::string("one ") + (ok ? "ok" : "failed")); });
    files::queueWrite("saveFile", "two", true, [&](bool ok) { told.push_back(std::string("two ") + (ok ? "ok" : "failed")); });
    files::queueWrite("settings", "s");
    EXPECT_TRUE(files::queued("saveFile"));
    EXPECT_EQ(::access((docs + "/saveFile").c_str(), F_OK), -1) << "nothing is written before the flush";
    files::flushWrites();
    EXPECT_FALSE(files::queued("saveFile"));
    EXPECT_EQ(*files::readFile("saveFile", files::Root::Documents), "two");
    EXPECT_EQ(told, (std::vector<std::string>{"one ok", "two ok"}));
    const auto after = files::writeStats();
    EXPECT_EQ(after.onWriterThread - before.onWriterThread, 2);
    EXPECT_EQ(after.onCallerThread, before.onCallerThread);
    EXPECT_EQ(after.batches - before.batches, 1);
    EXPECT_FALSE(files::writesPending());

    // A failed write is told as such; the old file stays.
    ::mkdir((docs + "/settings.tmp").c_str(), 0755);
    bool ok = true;
    files::queueWrite("settings", "t", false, [&](bool r) { ok = r; });
    files::waitWrites();
    EXPECT_FALSE(ok);
    EXPECT_EQ(readRaw(docs + "/settings"), "s");
}

// Names from data files cannot reach past the resource folder.
TEST_F(FilesTest, AResourceNameOutsideTheFolderIsRefused) {
    ::mkdir((res + "/maps").c_str(), 0755);
    writeRaw(res + "/maps/a.map", "1,1");
    const std::string outside = docs + "/x.map";
    writeRaw(outside, "1,1");
    const std::string up = "maps/../../" + std::string(std::filesystem::path(docs).filename()) + "/x.map";
    ASSERT_EQ(readRaw(res + "/" + up), "1,1") << "the fixture reaches the file";
    log::startCapture();
    for (const std::string& name : {up, outside, std::string("../x.map"), std::string("maps/..")}) {
        EXPECT_FALSE(files::resourcePath(name)) << name;
        EXPECT_FALSE(files::readLines(name, files::Root::Resource)) << name;
    }
    EXPECT_EQ(log::capturedWarnings().size(), 4u);
    log::stopCapture();
    EXPECT_TRUE(files::resourcePath("maps/a.map"));
    EXPECT_TRUE(files::resourcePath("maps/./a.map"));
}

TEST(JsonIo, DecodeReportsBadInput) {
    const char* bad[] = {
        "", "   ", "{", "{\"a\":}", "[1,2,", "nul", "{'a':1}", "NaN", "[Infinity]", "[1e999]", "{\"x\":-1e400}",
        "\"\xff\xfe\"",  // invalid UTF-8 in a string
    };
    for (const char* t : bad) EXPECT_FALSE(jsonio::decode(t).has_value()) << t;

    std::string deep(100, '[');
    deep += std::string(100, ']');
    EXPECT_FALSE(jsonio::decode(deep).has_value());
    std::string okDeep(60, '[');
    okDeep += std::string(60, ']');
    EXPECT_TRUE(jsonio::decode(okDeep).has_value());
    // Brackets inside strings do not count as nesting.
    EXPECT_TRUE(jsonio::decode("{\"s\":\"" + std::string(200, '[') + "\\\"\"}").has_value());

    jsonio::Limits small;
    small.maxBytes = 10;
    EXPECT_FALSE(jsonio::decode("{\"a\":12345678}", small).has_value());
}

// Asked to, the decoder drops a number too large to hold instead of the
// whole text: a member goes, a list entry becomes null in its place.
TEST(JsonIo, NumbersTooLargeAreDroppedWhenAsked) {
    struct Case {
        const char* text;
        const char* value;  // as decoded, or "" for nothing
        int dropped;
    } cases[] = {
        {R"({"version":3,"x":1e999})", R"({"version":3})", 1},
        {R"({"a":[1,-1e400,3],"b":{"c":2e308,"d":"1e999"}})", R"({"a":[1,null,3],"b":{"d":"1e999"}})", 2},
        {R"({"s":"1e999 \" 1e999","n":1e-999})", R"({"s":"1e999 \" 1e999","n":0.0})", 0},
        {R"({"big":1.7976931348623157e308})", R"({"big":1.7976931348623157e308})", 0},
        {"1e999", "", 0},
        {R"({"x":1e999)", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int dropped = -1;
        auto j = jsonio::decode(c.text, {}, &dropped);
        if (!*c.value) {
            EXPECT_FALSE(j.has_value());
            continue;
        }
        ASSERT_TRUE(j.has_value());
        EXPECT_EQ(*j, nlohmann::json::parse(c.value));
        EXPECT_EQ(dropped, c.dropped);
        // Not asked, the text is undecodable as before.
        if (c.dropped > 0) EXPECT_FALSE(jsonio::decode(c.text).has_value());
    }
}

TEST(JsonIo, RoundTrip) {
    auto j = jsonio::decode(R"({"version":3,"cutscene":[0,1,0],"highScores":{"1":[2.5]},"b":true,"s":"x"})");
    ASSERT_TRUE(j);
    EXPECT_DOUBLE_EQ((*j)["version"].get<double>(), 3.0);
    EXPECT_EQ((*j)["cutscene"].size(), 3u);
    auto again = jsonio::decode(jsonio::encode(*j));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *j);
    // Encoding never throws, even on a broken string.
    nlohmann::json broken = std::string("\xff");
    EXPECT_NO_THROW(jsonio::encode(broken));
}
