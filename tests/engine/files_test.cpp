#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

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
