// Loading and writing "settings".
#include "engine/Log.h"
#include "services/saveTestSupport.h"

using namespace savetest;
using nlohmann::json;

namespace {

// Adds nothing to SaveTest beyond a suite name of its own. A test starts with an empty documents
// folder and reset modules, so it puts its "settings" file in place before loadSettings. Where a
// test loads a second time, it calls resetModule first to stand in for a new run. The file checks
// go through readText, which waits for queued writes.
class Settings : public SaveTest {};

TEST_F(Settings, NoFileGivesTheDefaults) {
    gameSettings::loadSettings();
    EXPECT_EQ(gameSettings::getMusicVolume(), 1);
    EXPECT_EQ(gameSettings::getSoundVolume(), 1);
    EXPECT_FALSE(gameSettings::isSwapControls());
    EXPECT_TRUE(gameSettings::isMusicOn());
    // Loading must not write: reading the defaults leaves the folder without a file.
    EXPECT_FALSE(fileExists(path("settings")));
}

TEST_F(Settings, ARecordWithoutAVersionGetsTheDefaultsAndKeepsItsOtherKeys) {
    put("settings", fixture("settings_no_version.json"));
    gameSettings::loadSettings();
    EXPECT_EQ(gameSettings::getMusicVolume(), 1);
    EXPECT_EQ(gameSettings::getSoundVolume(), 1);
    EXPECT_FALSE(gameSettings::isSwapControls());
    EXPECT_EQ(text("settings"), fixture("settings_no_version.json"));  // nothing written at load

    gameSettings::setSwapControls(true);
    // The write merges into the record that was read: windowScale is no setting but came with the
    // fixture, so it survives beside the defaults chosen at load.
    EXPECT_EQ(fileJson("settings"),
              json({{"version", 2}, {"musicVolume", 1}, {"soundVolume", 1}, {"swapControls", true}, {"windowScale", 2}}));
    // The volumes it held were replaced: the file as it was is kept.
    EXPECT_EQ(text("settings.corrupt"), fixture("settings_no_version.json"));
}

TEST_F(Settings, ValuesOfTheWrongTypeOrRangeAreRepaired) {
    put("settings", fixture("settings_bad_types.json"));
    gameSettings::loadSettings();
    EXPECT_EQ(gameSettings::getMusicVolume(), 1);  // "loud"
    EXPECT_EQ(gameSettings::getSoundVolume(), 1);  // 1.75 clamped
    EXPECT_FALSE(gameSettings::isSwapControls());  // 1 is not a boolean

    struct Case {
        const char* file;
        double music, sound;
        bool swap;
    };
    // A number out of range is clamped (-3 gives 0), while a value of another type gives that
    // setting's default (null, "true", [0.5]). The version only has to be there: 7 and the string
    // "2" are accepted, but null counts as no version, so even the valid 0.5 and true beside it
    // give way to the defaults.
    const std::vector<Case> cases = {
        {R"({"version": 2, "musicVolume": 0.25, "soundVolume": -3, "swapControls": true})", 0.25, 0, true},
        {R"({"version": 7, "musicVolume": null, "soundVolume": 0, "swapControls": "true"})", 1, 0, false},
        {R"({"version": 2})", 1, 1, false},
        {R"({"version": "2", "musicVolume": 0.5, "swapControls": true})", 0.5, 1, true},
        {R"({"version": null, "musicVolume": 0.5, "swapControls": true})", 1, 1, false},
        {R"({"version": 2, "musicVolume": [0.5], "soundVolume": 0.5})", 1, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Makes every row a new run, so that no value of the row before can pass for a default.
        gameSettings::resetModule();
        put("settings", c.file);
        gameSettings::loadSettings();
        EXPECT_DOUBLE_EQ(gameSettings::getMusicVolume(), c.music);
        EXPECT_DOUBLE_EQ(gameSettings::getSoundVolume(), c.sound);
        EXPECT_EQ(gameSettings::isSwapControls(), c.swap);
        // On or off is derived from the volume: the row with -3 is clamped to 0 and so reads as
        // off.
        EXPECT_EQ(gameSettings::isSoundOn(), c.sound > 0);
    }
}

TEST_F(Settings, AnUndecodableFileIsKeptAsideAtTheFirstWrite) {
    put("settings", fixture("settings_truncated.json"));
    gameSettings::loadSettings();
    EXPECT_EQ(gameSettings::getMusicVolume(), 1);
    gameSettings::setMusicVolume(0.4);
    // The damaged text has to be set aside unchanged before the new record takes its place.
    EXPECT_EQ(text("settings.corrupt"), fixture("settings_truncated.json"));
    EXPECT_DOUBLE_EQ(fileJson("settings")["musicVolume"].get<double>(), 0.4);

    // A second undecodable file, in a later run, does not replace the first copy.
    gameSettings::resetModule();
    put("settings", "[1, 2");
    gameSettings::loadSettings();
    gameSettings::setSwapControls(true);
    // The newest copy takes the plain name and the older one moves on to ".1", so both texts can
    // still be recovered.
    EXPECT_EQ(text("settings.corrupt"), "[1, 2");
    EXPECT_EQ(text("settings.corrupt.1"), fixture("settings_truncated.json"));
    EXPECT_EQ(fileJson("settings")["swapControls"], true);
}

// Unknown keys stay only while the file stays within what the reader takes.
TEST_F(Settings, AnUnknownKeyThatWouldOverflowTheFileIsDroppedWithOneLine) {
    // The array is left open here; the loop adds four characters a round and the closing line
    // makes the whole valid JSON.
    std::string text = R"({"version": 2, "musicVolume": 0.5, "kept": "yes", "numbers": [1e9)";
    while (text.size() < 3600000) text += ",1e9";
    text += "]}";
    put("settings", text);
    gameSettings::loadSettings();
    // Capturing starts after the load, so the single line counted below comes from the write.
    eng::log::startCapture();
    gameSettings::setSwapControls(true);
    auto lines = eng::log::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(lines[0].rfind("ERROR: settings", 0), 0u) << lines[0];
    // Only the oversized key goes; the small unknown key "kept" is still written.
    EXPECT_EQ(fileJson("settings"),
              json({{"version", 2}, {"musicVolume", 0.5}, {"soundVolume", 1}, {"swapControls", true}, {"kept", "yes"}}));
}

// A setting of the wrong type is its default; the others are read, and the
// file as it was is kept aside at the next write, with one line at load.
TEST_F(Settings, AWrongTypedSettingIsKeptAsideAndTheOthersAreRead) {
    const std::string file = R"({"version": 2, "musicVolume": 0.4, "soundVolume": "0.6", "swapControls": true, "mine": 1})";
    put("settings", file);
    // The capture spans the load alone: the message comes then, although the copy is checked only
    // after the setter below.
    eng::log::startCapture();
    gameSettings::loadSettings();
    EXPECT_EQ(eng::log::stopCapture(),
              (std::vector<std::string>{"ERROR: settings: unreadable values replaced by their defaults (soundVolume); the "
                                        "file is kept as settings.corrupt"}));
    EXPECT_DOUBLE_EQ(gameSettings::getSoundVolume(), 1);
    EXPECT_DOUBLE_EQ(gameSettings::getMusicVolume(), 0.4);
    EXPECT_TRUE(gameSettings::isSwapControls());
    gameSettings::setSwapControls(false);
    EXPECT_EQ(text("settings.corrupt"), file);
    EXPECT_EQ(fileJson("settings"),
              json({{"version", 2}, {"musicVolume", 0.4}, {"soundVolume", 1}, {"swapControls", false}, {"mine", 1}}));
}

TEST_F(Settings, EverySetterWritesTheWholeRecordThenAppliesTheVolume) {
    gameSettings::loadSettings();
    std::vector<std::string> applied;
    // The listeners read the file at the moment they are called, so each entry shows what had been
    // written before the volume was applied. A listener called before the write would record the
    // old value.
    gameSettings::setVolumeListeners(
        [&] { applied.push_back("music " + fileJson("settings")["musicVolume"].dump()); },
        [&] { applied.push_back("sound " + fileJson("settings")["soundVolume"].dump()); });
    gameSettings::setMusicVolume(0.5);
    gameSettings::setSoundVolume(0);
    gameSettings::setSoundVolume(1.5);
    // 1.5 is clamped to 1. The texts also show that whole volumes are stored as integers, since a
    // floating-point 1 would dump as 1.0.
    EXPECT_EQ(applied, (std::vector<std::string>{"music 0.5", "sound 0", "sound 1"}));
    gameSettings::setSwapControls(false);  // unchanged, still written
    EXPECT_EQ(fileJson("settings"), json({{"version", 2}, {"musicVolume", 0.5}, {"soundVolume", 1}, {"swapControls", false}}));

    gameSettings::resetModule();
    gameSettings::loadSettings();
    EXPECT_DOUBLE_EQ(gameSettings::getMusicVolume(), 0.5);
}

TEST_F(Settings, AReadOnlyFolderSkipsTheWriteUntilTheNextChange) {
    gameSettings::loadSettings();
    gameSettings::setSwapControls(true);
    eng::files::waitWrites();  // the frame's write is through
    {
        // The inner block bounds the read-only time: the destructor restores the folder at its
        // end, also when the skip below leaves the test early.
        ReadOnlyFolder readOnly(docs);
        if (readOnly.stillWritable()) GTEST_SKIP() << "cannot make a folder read-only here";
        eng::log::startCapture();
        gameSettings::setMusicVolume(0.3);
        // The failure is reported when the queued write runs, so the queue must be empty before
        // the capture stops.
        eng::files::waitWrites();
        EXPECT_EQ(eng::log::stopCapture(), (std::vector<std::string>{"ERROR: cannot write settings"}));
        // The file still has the old 1 while the game already uses 0.3: a failed write does not
        // undo the change.
        EXPECT_EQ(fileJson("settings")["musicVolume"], 1);
        EXPECT_DOUBLE_EQ(gameSettings::getMusicVolume(), 0.3);
    }
    // A setter writes the whole record, so this one also brings the 0.3 that could not be written
    // to the disk.
    gameSettings::setSoundVolume(0.7);
    EXPECT_DOUBLE_EQ(fileJson("settings")["musicVolume"].get<double>(), 0.3);
    EXPECT_DOUBLE_EQ(fileJson("settings")["soundVolume"].get<double>(), 0.7);
}

}  // namespace
