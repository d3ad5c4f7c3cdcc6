// Native services, the web view, the game network and analytics, run in
// the headless engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <SDL.h>

#include "engine/App.h"
#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "engine/ServiceSettings.h"
#include "engine/Services.h"
#include "engine/Trace.h"

using namespace eng;

namespace {

// The installed sink holds this object's address, so a Traced must stay where it was built and
// must not be copied while it listens. The destructor puts an empty sink in its place, because a
// later trace line would otherwise write into a dead vector.
struct Traced {
    std::vector<nlohmann::json> lines;
    Traced() {
        trace::setSink([this](const nlohmann::json& l) { lines.push_back(l); });
    }
    ~Traced() { trace::setSink({}); }
    // Returns copies in the order the lines were traced, so tests can index them by request. The
    // lookup is on a const json value, where a missing key is not allowed: each traced line has to
    // carry "ev".
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& l : lines)
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
};

// A name that is not on the stage gives {-1, -1}, not a failure. Callers have to check for it
// before tapping, as the Alert test does with its check that x is above 0.
Point centreOf(test::Harness& h, const std::string& name) {
    DisplayObject* o = h.find(name);
    if (!o) return {-1, -1};
    Bounds b = o->contentBounds();
    return {b.centerX(), b.centerY()};
}

// The order matters: answers count buttons from 1, so "Yes" is 1 and "No" is 2, and 0 is left for
// a cancelled alert.
const std::vector<std::string> kDeleteButtons{"Yes", "No"};
const char* kDeleteMessage = "Are you sure you want to delete all your progress? (this can not be undone)";

// Three game listeners share one counter: a global one, a rectangle made before the alert and one
// made after it. The counter must stay at 0 until the alert is answered, whichever way a touch
// would have travelled.
TEST(Alert, AnsweredByTheTappedButtonsIndexWhileTouchesGoNowhereElse) {
    test::Harness h;
    Traced t;
    int gameTouches = 0;
    events::addTouchListener([&](const TouchEvent&) {
        ++gameTouches;
        return true;
    });
    auto under = display::newRect(nullptr, 0, 0, 480, 320);
    under->isHitTestable = true;
    under->addTouchListener([&](const TouchEvent&) {
        ++gameTouches;
        return true;
    });
    std::vector<int> answers;
    native::showAlert("Delete Save Data?", kDeleteMessage, kDeleteButtons, [&](int i) { answers.push_back(i); });
    // Something the game adds later still lies below the dialog.
    auto later = display::newRect(nullptr, 0, 0, 480, 320);
    later->isHitTestable = true;
    later->addTouchListener([&](const TouchEvent&) {
        ++gameTouches;
        return true;
    });
    h.frame();
    ASSERT_TRUE(native::alertOpen());
    EXPECT_EQ(native::alertButtons(), kDeleteButtons);

    h.tap(5, 5);  // outside the panel
    h.frame();
    // The buttons are looked up by position, "alert.button1" for the first, with the same
    // numbering from 1 as the answers.
    Point yes = centreOf(h, "alert.button1"), no = centreOf(h, "alert.button2");
    ASSERT_GT(yes.x, 0);
    // A button answers only when press and release both land on it. The frames in between let each
    // half of the touch be handled on its own.
    h.press(1, yes.x, yes.y);  // begins on "Yes", ends on "No": no answer
    h.frame();
    h.release(1, no.x, no.y);
    h.frame();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(gameTouches, 0) << "the open alert takes every touch";

    h.tap(no.x, no.y);
    h.frame();
    // "No" is the second button, so the callback gets 2, and it gets it once: the earlier stray
    // tap and the drag have left nothing behind in the vector.
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_FALSE(native::alertOpen());
    EXPECT_EQ(h.find("alert"), nullptr);
    auto shown = t.of("alert");
    // One line for showing the alert and one for its answer; the failed attempts above must not
    // have traced an answer.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["title"], "Delete Save Data?");
    EXPECT_EQ(shown[0]["buttons"], nlohmann::json(kDeleteButtons));
    ASSERT_EQ(t.of("alert.answer").size(), 1u);
    EXPECT_EQ(t.of("alert.answer")[0]["index"], 2);

    // With the alert gone the same kind of tap counts again, which also proves that the listeners
    // above were able to count at all.
    h.tap(240, 160);
    h.frame();
    EXPECT_GT(gameTouches, 0) << "touches reach the game again";
}

// Covers the ways to answer without a touch: the input script, the keyboard and a direct call.
// Each one is only noted when it is made and reaches the callback in the next frame.
TEST(Alert, KeysScriptAndQueueAnswerBetweenFrames) {
    std::string dir = test::makeTempDir("alert-script");
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the harness is built with its path.
        std::ofstream(dir + "/in.txt") << "5 alert 1\n";
    }
    Config cfg = test::Harness::defaultConfig();
    cfg.input = dir + "/in.txt";
    test::Harness h(cfg);
    services::install();
    std::vector<std::pair<std::string, int>> answers;
    // The callback runs frames after this lambda has returned, so it holds its own copy of the
    // title; the answers vector lives as long as the test and is held by reference.
    auto ask = [&](const std::string& title, std::vector<std::string> buttons) {
        native::showAlert(title, "Would you like to rate Kivexe in the iTunes store?", buttons,
                          [&answers, title](int i) { answers.emplace_back(title, i); });
    };
    ask("Rate Kivexe", {"No, Thanks", "Rate It"});
    ask("Second", {"A", "B", "C"});  // waits for the first
    // Three frames stop short of the script's frame 5, so the first alert is still the one on show
    // and "Second" is waiting.
    h.frames(3);
    EXPECT_EQ(native::alertTitle(), "Rate Kivexe");
    h.frames(2);  // frame 5: the script answers button 1
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::pair<std::string, int>{"Rate Kivexe", 1}));
    // Answering the first alert brings up the queued one without another call from the game.
    EXPECT_EQ(native::alertTitle(), "Second");

    native::alertKey("enter");  // the default: the last button
    EXPECT_EQ(answers.size(), 1u) << "answered between frames";
    h.frame();
    ASSERT_EQ(answers.size(), 2u);
    // "Second" has three buttons, so Enter's default, the last one, is index 3.
    EXPECT_EQ(answers[1].second, 3);

    ask("Third", {"Yes", "No"});
    native::alertKey("escape");
    // Escape has already settled this alert as 0 although no frame has run yet, so this 1 is
    // dropped and does not overwrite it or carry over to the next alert.
    native::answerAlert(1);  // the first answer wins
    h.frame();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].second, 0) << "Escape cancels";

    ask("Fourth", {"Yes", "No"});
    // The alert has two buttons, so 3 is out of range. It is ignored and the alert stays open;
    // closing without an answer would leave the game waiting.
    native::answerAlert(3);  // no such button
    h.frame();
    EXPECT_TRUE(native::alertOpen());
    test::removeTree(dir);
}

// The error has to arrive a frame after the request, not from inside request(), because the game's
// callback uses the handle that create() returns.
TEST(WebView, WindowedBackendReportsAnErrorForTheFirstRequestInTheNextFrame) {
    test::Harness h;
    services::install();
    webview::setMode(webview::Mode::Failing);
    std::vector<webview::Event> got;
    // Declared before create() so that the callback can capture it by reference. It still holds 0
    // while create() runs and has its real value by the time an event is delivered.
    webview::Handle v = 0;
    v = webview::create(80, 260, 320, 50, [&](const webview::Event& e) {
        got.push_back(e);
        if (e.type == "error") {  // the game's failure path: hide and remove
            // The view is removed from within its own callback, so event delivery has to cope with
            // the view vanishing while it is being served.
            webview::hide(v);
            webview::remove(v);
        }
    });
    webview::request(v, "https://kivexe.example/ads/banner.html");
    webview::show(v);
    EXPECT_TRUE(got.empty());
    h.frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, "error");
    EXPECT_LT(got[0].errorCode, 0);
    EXPECT_FALSE(webview::exists(v));
    // The removed view stays silent: the count is still 1 after five more frames.
    h.frames(5);
    EXPECT_EQ(got.size(), 1u);
}

TEST(WebView, HeadlessFakeAnswersOnlyWhatTheScriptSays) {
    std::string dir = test::makeTempDir("webview-script");
    {
        // Each line of the script starts with the frame it belongs to: a link at 10 and an error
        // at 20. The test steps around these two numbers.
        std::ofstream(dir + "/in.txt") << "10 webview link https://kivexe.example/promo\n20 webview error\n";
    }
    Config cfg = test::Harness::defaultConfig();
    cfg.input = dir + "/in.txt";
    test::Harness h(cfg);
    // Listening starts before the view is created, so that the create, request and show lines
    // checked at the end are caught.
    Traced t;
    std::vector<webview::Event> got;
    auto v = webview::create(80, 260, 320, 50, [&](const webview::Event& e) { got.push_back(e); });
    webview::request(v, "https://kivexe.example/ads/banner.html");
    webview::show(v);
    EXPECT_TRUE(webview::isShown(v));
    // Nine frames end just before the link's frame. Two more make 11, past frame 10, and ten more
    // make 21, past frame 20, so each check sees exactly one new event.
    h.frames(9);
    EXPECT_TRUE(got.empty()) << "the fake says nothing by itself";
    h.frames(2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, "link");
    EXPECT_EQ(got[0].url, "https://kivexe.example/promo");
    h.frames(10);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].type, "error");
    for (const char* ev : {"webview.create", "webview.request", "webview.show", "webview.event"})
        EXPECT_FALSE(t.of(ev).empty()) << ev;
    test::removeTree(dir);
}

// The returned value tells whether the address was accepted, not whether a browser started: a
// headless run returns true for good addresses while launching() is false.
TEST(OpenURL, OnlyHttpAndHttpsAddressesAreOpened) {
    test::Harness h;
    Traced t;
    EXPECT_FALSE(native::launching()) << "headless runs never start the system opener";
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case, and it must stand at the very start, so a
    // leading "-" is refused. A space or a line break anywhere refuses an otherwise good https
    // address.
    const Case cases[] = {
        {"https://store.kivexe.example/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=1", true},
        {"http://kivexe.example/", true},
        {"HTTPS://KIVEXE.EXAMPLE/", true},
        {"itms-apps://store.kivexe.example/app", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@kivexe.example", false},
        {"https://kivexe.example/a b", false},
        {"https://kivexe.example/\nsecond-line", false},
        {"-https://kivexe.example/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(native::openURL(c.url), c.opened) << c.url;
    auto lines = t.of("url.open");
    // Refused addresses are traced as well, one line per call in call order. That is why line i
    // can be compared with case i below.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["url"], cases[i].url);
        EXPECT_EQ(lines[i]["opened"], cases[i].opened);
    }
    // Mail has its own call and its own trace line; a mailto: address given to openURL is refused
    // above.
    EXPECT_TRUE(native::composeMail("feedback@kivexe.example", "Feedback"));
    ASSERT_EQ(t.of("mail").size(), 1u);
    EXPECT_EQ(t.of("mail")[0]["subject"], "Feedback");
    EXPECT_EQ(native::platformName(), "Linux");
    EXPECT_EQ(native::deviceModel(), "desktop");
}

// The key is planted in the settings file and then searched for in both places where analytics
// writes: the trace and the log in the documents folder.
TEST(ServiceSettings, ReadFromTheResourceFolderAndNeverTraced) {
    std::string dir = test::makeTempDir("svc-settings");
    std::filesystem::create_directories(dir + "/data");
    {
        // storeNumber is a JSON number here, yet get() hands out text, so 42 is read back as "42".
        std::ofstream(dir + "/data/services.json")
            << R"({"analyticsKey":"SECRET-KEY-123","storeNumber":42,"storeAddress":"https://s.example/WebObjects/MZStore.woa"})";
    }
    Config cfg = test::Harness::defaultConfig();
    cfg.resources = dir;
    test::Harness h(cfg);
    // The settings are process-wide and may already hold another test's values, so they are read
    // anew once the harness has set this resource folder.
    serviceSettings::reload();
    EXPECT_EQ(serviceSettings::get("storeNumber"), "42");
    // An absent key reads as empty text, and has() is the way to ask whether it is there.
    EXPECT_EQ(serviceSettings::get("houseAdAddress"), "");
    EXPECT_FALSE(serviceSettings::has("houseAdAddress"));
    Traced t;
    analytics::init("");
    analytics::logEvent("ID_STORY_1");
    // The whole line is turned into text, so the key would be found in whichever field it had
    // slipped into.
    for (auto& l : t.lines) EXPECT_EQ(l.dump().find("SECRET-KEY-123"), std::string::npos) << l.dump();
    auto log = files::readLines("analytics.log", files::Root::Documents);
    ASSERT_TRUE(log);
    // Two lines are expected: the event is the second, after the one that starts the log.
    ASSERT_EQ(log->size(), 2u);
    EXPECT_NE((*log)[1].find("ID_STORY_1"), std::string::npos);
    for (auto& l : *log) EXPECT_EQ(l.find("SECRET-KEY-123"), std::string::npos);
    EXPECT_EQ(t.of("analytics.event").at(0)["name"], "ID_STORY_1");
    test::removeTree(dir);
    // Drops this test's values now that its folder is gone, so they do not carry over into later
    // tests.
    serviceSettings::reload();
}

// Uses the harness's default resource folder, so it fails when a key is dropped from the settings
// that are delivered with the build.
TEST(ServiceSettings, TheBuildsFileHoldsEveryKey) {
    test::Harness h;
    serviceSettings::reload();
    for (const char* key : {"houseAdAddress", "analyticsKey", "storeAddress", "storeNumber", "feedbackAddress"})
        EXPECT_FALSE(serviceSettings::get(key).empty()) << key;
    // rfind with start 0 can only match at the beginning, so a result of 0 means "starts with".
    // openURL refuses other schemes such as itms-apps.
    EXPECT_EQ(serviceSettings::get("storeAddress").rfind("https://", 0), 0u) << "openable on this platform";
}

TEST(GameNet, LocalBackendKeepsProgressAndBestScoresAndShowsTheViews) {
    test::Harness h;
    Traced t;
    gamenet::useBackend(gamenet::Backend::Local);
    gamenet::init("gamecenter");
    bool loggedIn = false;
    gamenet::login([&](bool ok) { loggedIn = ok; });
    // Even the local backend answers in the next frame, so game code sees the same order of events
    // as with a slow network.
    EXPECT_FALSE(loggedIn);
    h.frame();
    EXPECT_TRUE(loggedIn);
    std::vector<std::pair<bool, double>> answers;
    auto onAnswer = [&](bool c, double p) { answers.emplace_back(c, p); };
    // Reports for one achievement keep the highest percentage: 40 and then 30 both answer 40, not
    // completed. A report without a percentage means done and answers completed at 100.
    gamenet::unlockAchievement("ID_MARATHON", 40.0, true, onAnswer);
    gamenet::unlockAchievement("ID_MARATHON", 30.0, true, onAnswer);
    gamenet::unlockAchievement("ID_STORY_1", std::nullopt, true, onAnswer);
    // The lower 900 comes second on purpose: the stored best must remain 1200, which is looked for
    // in the file below.
    gamenet::submitScore("LEADERBOARD_RANDOM", 1200);
    gamenet::submitScore("LEADERBOARD_RANDOM", 900);
    h.frame();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], (std::pair<bool, double>{false, 40}));
    EXPECT_EQ(answers[1], (std::pair<bool, double>{false, 40}));
    EXPECT_EQ(answers[2], (std::pair<bool, double>{true, 100}));
    gamenet::AchievementStates list;
    gamenet::loadAchievementStates([&](const gamenet::AchievementStates& l) { list = l; });
    h.frame();
    EXPECT_TRUE(list["ID_STORY_1"].completed);
    EXPECT_EQ(list["ID_MARATHON"].percent, 40);
    auto text = files::readFile("gamenet.json", files::Root::Documents);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("1200"), std::string::npos);

    gamenet::show("leaderboards");
    h.frame();
    EXPECT_TRUE(gamenet::viewOpen());
    ASSERT_NE(h.find("gamenet.leaderboards"), nullptr);
    // A tap in the middle of the screen closes the view; the two frames give the touch and the
    // closing time to happen.
    h.tap(240, 160);
    h.frames(2);
    EXPECT_FALSE(gamenet::viewOpen());
    gamenet::resetAchievements();
    h.frame();
    gamenet::loadAchievements([&](const gamenet::AchievementList& l) { EXPECT_TRUE(l.empty()); });
    h.frame();
    for (const char* ev : {"net.login", "net.progress", "net.score", "net.show", "net.reset"})
        EXPECT_FALSE(t.of(ev).empty()) << ev;
    // Index 2 is the third unlock, the one without a percentage. The trace shows what was asked,
    // so it holds null there and not the 100 that was answered.
    EXPECT_TRUE(t.of("net.progress")[2]["pct"].is_null());
    EXPECT_EQ(t.of("net.score")[0]["category"], "LEADERBOARD_RANDOM");
}

// The local platform's file as a player's disk may hold it: a value of the
// wrong type is that value's default (nothing throws), every other value is
// read, and before the file is first written again it is kept aside as it
// was, with one line.
TEST(GameNet, AWrongTypedStoreIsReadWithDefaultsAndKeptAside) {
    // One damaged value per case, with what it must read as and the exact log line. The other
    // entries are the same in all cases and must come through untouched.
    struct Case {
        const char* what;
        std::string file;
        gamenet::AchievementState story;  // what ID_STORY_1 reads as
        std::string line;                 // the one line ("" for none)
    };
    // The rest of the file after ID_STORY_1's value: a healthy achievement, a score, and a key
    // "mine" that no gamenet call here sets and that still has to survive the rewrite.
    const std::string tail = R"(, "ID_MARATHON": {"completed": false, "percent": 40}}, "scores": {"LEADERBOARD_RANDOM": 1200}, "mine": [1]})";
    // Ends exactly where ID_STORY_1's value belongs, so head + value + tail is one complete
    // document.
    const std::string head = R"({"achievements": {"ID_STORY_1": )";
    const std::string kept = "; the file is kept as gamenet.json.corrupt";
    // Only the bad field falls back: completed to false, percent to 0, while its neighbour keeps
    // the file's value. An entry that is no record, such as 7, loses both. 1e999 is too large for
    // a double, and its line gives a count of numbers instead of a field's name.
    const std::vector<Case> cases = {
        {"completed 1", head + R"({"completed": 1, "percent": 100})" + tail, {false, 100},
         "ERROR: gamenet.json: unreadable values replaced (ID_STORY_1.completed)" + kept},
        {"completed yes", head + R"({"completed": "yes", "percent": 100})" + tail, {false, 100},
         "ERROR: gamenet.json: unreadable values replaced (ID_STORY_1.completed)" + kept},
        {"completed null", head + R"({"completed": null, "percent": 100})" + tail, {false, 100},
         "ERROR: gamenet.json: unreadable values replaced (ID_STORY_1.completed)" + kept},
        {"percent ten", head + R"({"completed": true, "percent": "ten"})" + tail, {true, 0},
         "ERROR: gamenet.json: unreadable values replaced (ID_STORY_1.percent)" + kept},
        {"entry not a record", head + R"(7)" + tail, {false, 0},
         "ERROR: gamenet.json: unreadable values replaced (ID_STORY_1)" + kept},
        {"percent out of range", head + R"({"completed": true, "percent": 1e999})" + tail, {true, 0},
         "ERROR: gamenet.json: unreadable values replaced (1 number out of range)" + kept},
        {"a clean file", head + R"({"completed": true, "percent": 100})" + tail, {true, 100}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case: the last one expects no file kept aside, so nothing from
        // the earlier cases may be lying in its documents folder.
        test::Harness h;
        gamenet::useBackend(gamenet::Backend::Local);
        // Has to be written before the first request, since that is when the platform reads its
        // store.
        std::ofstream(h.documents() + "/gamenet.json") << c.file;
        log::startCapture();
        gamenet::AchievementStates list;
        gamenet::loadAchievementStates([&](const gamenet::AchievementStates& l) { list = l; });
        h.frame();
        EXPECT_EQ(list["ID_STORY_1"].completed, c.story.completed);
        EXPECT_EQ(list["ID_STORY_1"].percent, c.story.percent);
        EXPECT_EQ(list["ID_MARATHON"].percent, 40);
        // Reading alone does not replace the file. This score forces the first write, and with it
        // the copy that is kept aside.
        gamenet::submitScore("LEADERBOARD_SPEED", 50);
        h.frames(2);
        std::vector<std::string> expected;
        if (!c.line.empty()) expected.push_back(c.line);
        // Compares the complete list, so a second warning for the same file, or any warning for
        // the clean one, fails the test.
        EXPECT_EQ(log::stopCapture(), expected);
        auto written = nlohmann::json::parse(*files::readFile("gamenet.json", files::Root::Documents));
        // The new score joins the one read from the file; the damage in the achievements must not
        // cost the player any scores.
        EXPECT_EQ(written["scores"], nlohmann::json({{"LEADERBOARD_RANDOM", 1200}, {"LEADERBOARD_SPEED", 50}}));
        EXPECT_EQ(written["mine"], nlohmann::json({1}));
        EXPECT_EQ(written["achievements"]["ID_MARATHON"]["percent"], 40);
        auto aside = files::readFile("gamenet.json.corrupt", files::Root::Documents);
        if (c.line.empty()) {
            EXPECT_FALSE(aside);
        } else {
            ASSERT_TRUE(aside);
            // The kept file is the original text byte for byte, not a repaired version of it.
            EXPECT_EQ(*aside, c.file);
        }
    }
}

// A file that cannot be read at all is kept aside, with its line, before
// the platform's first write replaces it.
TEST(GameNet, AnUnreadableStoreIsKeptAsideBeforeItIsReplaced) {
    // Three kinds of unreadable: JSON that breaks off, valid JSON whose top level is an array and
    // not an object, and no JSON at all. In the last, the escape ends after 01 because g is no hex
    // digit.
    for (const std::string bad : {std::string("{\"achievements\": {"), std::string("[1, 2]"), std::string("\x01garbage")}) {
        SCOPED_TRACE(bad);
        test::Harness h;
        gamenet::useBackend(gamenet::Backend::Local);
        std::ofstream(h.documents() + "/gamenet.json") << bad;
        log::startCapture();
        // The caller may pass an empty callback. The unlock is only here to cause the first write,
        // which has to move the bad file aside first.
        gamenet::unlockAchievement("ID_STORY_1", std::nullopt, true, {});
        h.frames(2);
        EXPECT_EQ(log::stopCapture(), (std::vector<std::string>{"ERROR: gamenet.json cannot be read: it is kept as "
                                                                 "gamenet.json.corrupt and the platform starts afresh"}));
        EXPECT_EQ(*files::readFile("gamenet.json.corrupt", files::Root::Documents), bad);
        auto written = nlohmann::json::parse(*files::readFile("gamenet.json", files::Root::Documents));
        EXPECT_EQ(written["achievements"]["ID_STORY_1"]["completed"], true);
    }
}

// At a level's end the game reports a dozen achievements in one frame: the
// platform's file is written once for all of them, off the frame loop.
TEST(GameNet, ManyReportsInAFrameAreOneWriteOfTheStore) {
    test::Harness h;
    gamenet::useBackend(gamenet::Backend::Local);
    // Lets writes left over from earlier work finish first, so that they are not counted in the
    // difference below.
    files::waitWrites();
    const auto before = files::writeStats();
    for (int i = 0; i < 12; ++i) gamenet::unlockAchievement("ID_" + std::to_string(i), 10.0 * i, true, {});
    gamenet::submitScore("LEADERBOARD_RANDOM", 300);
    h.frame();  // the replies, and the write handed over
    // The frame only hands the write over to the writer thread. Without this wait the counters
    // could be read before the write is done.
    files::waitWrites();
    const auto after = files::writeStats();
    // Thirteen requests, twelve achievements and one score, give a difference of 1. Writing once
    // per request would give 13.
    EXPECT_EQ(after.onWriterThread - before.onWriterThread, 1);
    // Nothing may be written on the calling thread, where it would hold up the frame.
    EXPECT_EQ(after.onCallerThread, before.onCallerThread);
    auto written = nlohmann::json::parse(*files::readFile("gamenet.json", files::Root::Documents));
    EXPECT_EQ(written["achievements"].size(), 12u);
    EXPECT_EQ(written["scores"]["LEADERBOARD_RANDOM"], 300);
}

// The fake keeps requests open until the test replies, which lets a test choose the order and the
// content of the answers.
TEST(GameNet, FakeRecordsRequestsAndDeliversInjectedRepliesNextFrame) {
    test::Harness h;
    gamenet::useBackend(gamenet::Backend::Fake);
    bool loggedIn = false, listed = false;
    gamenet::login([&](bool ok) {
        loggedIn = ok;
        // Requested from inside the login reply, so it is recorded only once that reply is
        // delivered. That makes it the third request, after the progress report made earlier.
        gamenet::loadAchievementStates([&](const gamenet::AchievementStates& l) { listed = l.count("ID_LEVEL_2"); });
    });
    std::vector<std::pair<bool, double>> answers;
    gamenet::unlockAchievement("ID_KIVEXE_10", 30.0, true, [&](bool c, double p) { answers.emplace_back(c, p); });
    h.frames(3);
    EXPECT_FALSE(loggedIn) << "the fake answers nothing by itself";
    gamenet::fake::replyLogin(true);
    h.frame();
    EXPECT_TRUE(loggedIn);
    // Can only come after the frame that delivered the login, because the request it answers does
    // not exist before that.
    gamenet::fake::replyAchievements({{"ID_LEVEL_2", {true, 100}}});
    // The game asked for 30 and is told 10. The fake passes the reply on as given and does not
    // keep the higher value as the local backend does.
    gamenet::fake::replyProgress("ID_KIVEXE_10", {false, 10});  // a reply that lowers the percentage
    h.frame();
    EXPECT_TRUE(listed);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (std::pair<bool, double>{false, 10}));
    const auto& r = gamenet::fake::requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, "login");
    EXPECT_EQ(r[1].kind, "progress");
    EXPECT_EQ(r[1].percent, 30.0);
    EXPECT_EQ(r[2].kind, "achievements");
    // The choice of backend is global, so the local one is put back for the tests that follow.
    gamenet::useBackend(gamenet::Backend::Local);
}

}  // namespace

namespace {

// The window path (SDL's dummy video driver): the alert keeps Enter and
// Escape from the game, also the release that follows its answer.
TEST(AlertWindowed, EnterAndEscapeAnswerAndNeverReachTheGame) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string docs = test::makeTempDir("kivexe-alertwin");
    Config cfg;
    cfg.documents = docs;
    cfg.seed = 1;
    cfg.audio = false;
    // Starts the real application and not the harness, so that key events pass through SDL's queue
    // as they do in a window.
    ASSERT_TRUE(app::init(cfg));
    services::install();
    // No mode was set here: in a window run, install() itself chooses the backend that reports
    // errors.
    EXPECT_EQ(webview::mode(), webview::Mode::Failing);
    std::vector<std::string> keys;
    // Claims each key it sees and notes name and phase, so one key leaking past the alert shows up
    // in the list.
    events::addKeyListener([&](const events::KeyEvent& k) -> std::optional<bool> {
        keys.push_back(k.keyName + "/" + k.phase);
        return true;
    });
    // The event is zeroed first, so only type and key symbol are set. It waits in SDL's queue
    // until the next runFrame handles it.
    auto push = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event k{};
        k.type = type;
        k.key.keysym.sym = sym;
        SDL_PushEvent(&k);
    };
    std::vector<int> answers;
    native::showAlert("Rate Kivexe", "Would you like to rate Kivexe in the iTunes store?", {"No, Thanks", "Rate It"},
                      [&](int i) { answers.push_back(i); });
    app::runFrame();
    push(SDL_KEYDOWN, SDLK_ESCAPE);
    app::runFrame();
    EXPECT_EQ(answers, std::vector<int>{0});
    // No alert is open any more, yet this release belongs to a press the alert took. Passed on, it
    // would give the game an "up" without its "down".
    push(SDL_KEYUP, SDLK_ESCAPE);  // released after the alert closed
    app::runFrame();
    EXPECT_TRUE(keys.empty()) << "the game never sees the keys the alert took";

    native::showAlert("Delete Save Data?", kDeleteMessage, kDeleteButtons, [&](int i) { answers.push_back(i); });
    push(SDL_KEYDOWN, SDLK_RETURN);
    // Press and release fall within the same frame here: Enter picks the last button, "No", index
    // 2, and the release must still be held back.
    push(SDL_KEYUP, SDLK_RETURN);
    app::runFrame();
    EXPECT_EQ(answers, (std::vector<int>{0, 2}));

    push(SDL_KEYDOWN, SDLK_ESCAPE);  // no alert: the game's back key again
    push(SDL_KEYUP, SDLK_ESCAPE);
    app::runFrame();
    // The game knows Escape as "back". Seeing both phases here also shows that the alert lets go
    // of the key after one press and release.
    EXPECT_EQ(keys, (std::vector<std::string>{"back/down", "back/up"}));
    app::shutdown();
    // The key listener refers to the local keys vector, so it has to be removed before this test
    // returns.
    events::clearAll();
    test::removeTree(docs);
}

}  // namespace
