// The part compiler: faults in a source name their line and write nothing;
// what it writes reads back through the game's own reader as written.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "engine/Files.h"
#include "engine/Log.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"

namespace fs = std::filesystem;

namespace {

// status holds what pclose returns, a raw wait status rather than an exit code, or -1 when the
// command could not be started. The tests therefore compare it only with 0.
struct CompileRun {
    int status = 0;
    std::string output;
};

// Each test starts from a small source tree that is complete enough to compile, then spoils or
// replaces one piece of it and runs the real compiler binary over it. Sources live under src and
// results under out, both below dir_.
class PartCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so leftovers are cleared before the tree is built.
        dir_ = fs::temp_directory_path() / ("kivexe_partc_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "src/parts");
        // Part "a" is the one the story list uses. The list also holds parts the compiler asks for
        // by name: without nextLevelEnd, for one, it reports an error.
        for (const char* s : {"startLevel", "start", "mode_gravity/start", "nextLevelStart", "nextLevelLoop",
                              "nextLevelEnd", "nextLevel", "end", "intro/tutorial1", "intro/tutorial2",
                              "intro/endTutorial", "a"})
            write(std::string("src/parts/") + s + ".part", "width 40\nBody 0 240 640 80\n");
        std::string story;
        // All fifty levels need an entry, since a level left out is itself reported as having no
        // parts.
        for (int lv = 1; lv <= 50; ++lv) story += std::to_string(lv) + ": a\n";
        write("src/story.list", story);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& rel, const std::string& text) {
        // Names such as mode_gravity/start carry a folder, which must exist before the stream can
        // create the file.
        fs::create_directories((dir_ / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a later run() reads it.
        std::ofstream(dir_ / rel) << text;
    }
    // Standard error is merged into the output so that messages can be searched in one string. The
    // pipe is read to its end before pclose, and out is not emptied between runs of one test.
    CompileRun run() {
        std::string cmd = std::string(KIVEXE_PARTC) + " --src " + (dir_ / "src").string() + " --out " +
                          (dir_ / "out").string() + " 2>&1";
        CompileRun r;
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) r.output += buf;
        r.status = p ? ::pclose(p) : -1;
        return r;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(PartCompilerTest, FaultsNameTheSourceLineAndWriteNothing) {
    struct Case {
        std::string record;
        // The text expected right after the "bad.part:3: " prefix.
        std::string message;
    } cases[] = {
        {"Bogus 0 0 16 16", "unknown map type 'Bogus'"},
        {"Body 0 240 64 80 angle=3", "unknown key 'angle' for Body"},
        {"Laser 0 0 16 16", "Laser needs 'angle'"},
        {"Turret 0 0 16 16 angle=left", "'angle' needs a number, not 'left'"},
        {"Turret 0 0 16 16 angle=0 polarity=green", "'green' is no polarity"},
        // A shooter without a colour would fire colourless bullets, deadly in
        // both colours, and an alternating one would never alternate.
        {"Turret 0 0 16 16 angle=-90 alternate", "Turret needs 'polarity'"},
        {"Fountain 0 0 16 16 angle=-150", "Fountain needs 'polarity'"},
        {"Firework 0 0 16 32 angle=180 lifetime=0.35", "Firework needs 'polarity'"},
        {"Checkpoint 0 176 32 64 hide=1", "'hide' is a flag and takes no value"},
        {"Trigger 0 0 16 320 triggerName=scaleSpeed", "trigger scaleSpeed needs 'value'"},
        {"Trigger 0 0 16 320 triggerName=jump", "'jump' is no triggerName"},
        {"Body 0 240 64", "Body needs x y width height"},
        {"Body 0 240 -64 80", "width is negative"},
        {"Body 0 240 64 80 polarity", "unknown key 'polarity' for Body"},
        {"Spawn 0 0 16 16 scale", "'scale' needs a value"},
        {"Body 0 240 16448 80", "width beyond 16384 units"},
        {"Body 0 -133 2024 4294967296", "height beyond 16384 units"},
        {"Body 70000 240 64 80", "x beyond 65536 units"},
    };
    for (const Case& c : cases) {
        write("src/parts/bad.part", "# a part\nwidth 40\n" + c.record + "\n");
        CompileRun r = run();
        EXPECT_NE(r.status, 0) << c.record;
        EXPECT_NE(r.output.find("bad.part:3: " + c.message), std::string::npos) << c.record << "\n" << r.output;
        EXPECT_FALSE(fs::exists(dir_ / "out/maps/bad.map")) << c.record;
    }
    // Too many records: one line for the part, and nothing written.
    std::string many = "width 40\n";
    // The remainder keeps x between 0 and 599, well inside the position limit, so the number of
    // records is the only fault.
    for (int i = 0; i < 10000; ++i) many += "Body " + std::to_string(i % 600) + " 240 64 80\n";
    write("src/parts/bad.part", many);
    {
        CompileRun r = run();
        EXPECT_NE(r.status, 0);
        size_t lines = 0;
        for (size_t at = r.output.find("ERROR: "); at != std::string::npos; at = r.output.find("ERROR: ", at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << r.output;
        EXPECT_NE(r.output.find("bad.part:202: more than 200 records in one part"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir_ / "out/maps/bad.map"));
    }
    // A width past the limit is refused before it is taken as a number of cells.
    write("src/parts/bad.part", "width 66666666942\nBody 0 240 64 80\n");
    {
        CompileRun r = run();
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find("ERROR: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("bad.part:1: a part wider than 4096 cells"), std::string::npos) << r.output;
    }
    write("src/parts/bad.part", "Body 0 240 64 80\n");
    EXPECT_NE(run().output.find("bad.part:1: no 'width' line"), std::string::npos);
    // With the faulty part gone, the remaining checks concern the story list and the special parts
    // alone.
    fs::remove(dir_ / "src/parts/bad.part");
    write("src/story.list", "1: a, missing\n");
    CompileRun r = run();
    EXPECT_NE(r.output.find("story.list:1: no part missing"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("level 2 has no parts"), std::string::npos) << r.output;
    fs::remove(dir_ / "src/parts/nextLevelEnd.part");
    EXPECT_NE(run().output.find("missing special part nextLevelEnd"), std::string::npos);
}

// The records come back through the game's reader in game units: box halved,
// names looked up, only the halved keys halved, flags present.
TEST_F(PartCompilerTest, RecordsReadBackThroughTheGameReader) {
    // Overwriting "a" rather than adding a part keeps the story list valid without touching it.
    write("src/parts/a.part",
          "width 30\nheight 22\n"
          "Laser 100 50 16 16 polarity=red angle=90 length=300 post=-12.5 collide offMask=3\n"
          "Spawn 8 -40 16 16 spawnType=C xOffset=20 scale=0.5\n");
    CompileRun r = run();
    ASSERT_EQ(r.status, 0) << r.output;
    // The resource root is shared by the whole process. The names must be reloaded after it moves
    // and before parseRecord, because records refer to the name table written by this same
    // compile.
    eng::files::setResourceRoot((dir_ / "out").string());
    namesManager::reload();
    auto lines = eng::files::readLines("maps/a.map", eng::files::Root::Resource);
    ASSERT_TRUE(lines);
    // One header line with width and height, then one line per record in source order.
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0], "30,22");
    auto laser = mapLoader::parseRecord((*lines)[1]);
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->type, "Laser");
    // Numbers are compared with those in the source: 100 written must be 100 read, so any scaling
    // in the file has to cancel out over the round trip.
    EXPECT_DOUBLE_EQ(laser->x, 100);
    EXPECT_DOUBLE_EQ(laser->y, 50);
    EXPECT_DOUBLE_EQ(laser->width, 16);
    EXPECT_EQ(laser->name("polarity"), "red");
    EXPECT_DOUBLE_EQ(laser->number("angle"), 90);
    EXPECT_DOUBLE_EQ(laser->number("length"), 300);
    EXPECT_DOUBLE_EQ(laser->number("post"), -12.5);
    EXPECT_TRUE(laser->isSet("collide"));
    EXPECT_DOUBLE_EQ(laser->number("offMask"), 3);
    auto spawn = mapLoader::parseRecord((*lines)[2]);
    ASSERT_TRUE(spawn);
    EXPECT_EQ(spawn->name("spawnType"), "C");
    EXPECT_DOUBLE_EQ(spawn->y, -40);
    EXPECT_DOUBLE_EQ(spawn->number("xOffset"), 20);
    EXPECT_DOUBLE_EQ(spawn->number("scale"), 0.5);
    // Every name once, the booleans among them.
    auto names = eng::files::readLines("data/names.dat", eng::files::Root::Resource);
    ASSERT_TRUE(names);
    std::set<std::string> unique(names->begin(), names->end());
    // The set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(unique.size(), names->size());
    // PlatformRepeat appears in none of the parts compiled here, so the table must hold more than
    // the names in use.
    EXPECT_TRUE(unique.count("true") && unique.count("false") && unique.count("PlatformRepeat"));
    // Later tests in this process need the real resources back, and the temporary tree is about to
    // be removed.
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    namesManager::reload();
}

// A story entry may read its part with a part mask; the width table then
// carries the entry as the story mode looks it up, besides the bare path.
TEST_F(PartCompilerTest, MaskedStoryEntriesGetTheirOwnWidthLine) {
    std::string story;
    // Level 7 reads the same part twice, once bare and once with mask 31, so both kinds of width
    // line are expected from one compile.
    for (int lv = 1; lv <= 50; ++lv) story += std::to_string(lv) + (lv == 7 ? ": a, a:31\n" : ": a\n");
    write("src/story.list", story);
    CompileRun r = run();
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir_ / "out/maps/width.dat");
    std::set<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.insert(l);
    EXPECT_TRUE(lines.count("maps/a.map|40"));
    EXPECT_TRUE(lines.count("maps/a.map:31|40"));
    // 31 compiled above, so 32 is the first mask too large. The others are not a number, a
    // negative one, and a valid mask on a part that does not exist.
    for (const char* bad : {"a:32", "a:x", "a:-1", "missing:31"}) {
        write("src/story.list", "1: " + std::string(bad) + "\n" + story);
        CompileRun b = run();
        EXPECT_NE(b.status, 0) << bad;
        EXPECT_NE(b.output.find("story.list:1: "), std::string::npos) << bad << "\n" << b.output;
    }
}
