// The menu screen's router and the title page, played through the frame
// loop: slides, the page the menu reopens on, the title page's press rule,
// the back key, and the rate-it prompt with the store address it opens.
#include "menus/menuSupport.h"

#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/ServiceSettings.h"
#include "services/menuDebug.h"

namespace {

using menuTest::MenuRun;

// The title page's buttons at 3:2 (header scale 0.95).
constexpr double STORY_X = 290, STORY_Y = 112.1;
constexpr double OPTIONS_X = 385, OPTIONS_Y = 210.9;

// The empty subclass gives these tests a suite name of their own; starting, stopping and trace
// handling all come from MenuRun, whose TearDown stops the game after each test.
class MenuRouter : public MenuRun {};

// The chosen page and the page shown can differ. With "options" stored, for example, the rebuilt
// menu stands on "main", while getLastPage still answers "options". "cutscene" opens the story
// page with its gallery shown.
TEST_F(MenuRouter, TheMenuReopensOnTheLastPageChosenAtOnce) {
    startAt(30);
    struct Case {
        const char* last;
        const char* current;
        bool gallery;
    } cases[] = {
        {"main", "main", false},   {"options", "main", false}, {"debug", "main", false},
        {"story", "story", false}, {"cutscene", "story", true}, {"unheard", "main", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        menu::setLastPage(c.last);
        // Only clean, init and one frame run here, so the positions checked below must already be
        // final after that frame; a 500 ms slide would still be under way.
        rebuild();
        EXPECT_EQ(menu::currentPage(), c.current);
        EXPECT_EQ(menuStory::isGalleryShown(), c.gallery);
        EXPECT_FALSE(menu::isMenuAnimating());
        EXPECT_FALSE(menuDebug::isShown());
        // Wrapped in std::string so that the text is compared; two char pointers would be compared
        // by address.
        const bool side = std::string(c.current) != "main";
        EXPECT_DOUBLE_EQ(menuMain::pageGroup()->x, side ? -480 : 0);
        EXPECT_DOUBLE_EQ(menuStory::pageGroup()->x, side ? 0 : 480);
        EXPECT_DOUBLE_EQ(menu::pedestalGroup()->x, side ? -480 : 0);
        // The city moves a fifth as far as the pages: 96 units against their 480.
        EXPECT_DOUBLE_EQ(menu::cityGroup()->x, side ? -96 : 0);
        if (c.gallery) EXPECT_DOUBLE_EQ(menuStory::galleryGroup()->x, 0);
        EXPECT_EQ(menu::getLastPage(), c.last);
    }
}

TEST_F(MenuRouter, ASlideMakesTheSidePageCurrentAtOnceAndBlocksItsButtonsAndBackKey) {
    startAt(12);
    // Throws away the page lines traced during start-up, so that the count of one below belongs to
    // the tap alone.
    take("menu.page");
    // The tap takes two frames and the slide 500 ms, so the checks that follow run while the story
    // page is still moving.
    tap(STORY_X, STORY_Y);
    EXPECT_EQ(menu::currentPage(), "story");
    EXPECT_TRUE(menu::isMenuAnimating());
    EXPECT_EQ(menu::getLastPage(), "story");
    EXPECT_EQ(take("menu.page").size(), 1u);
    // The story page's back button and the back key while it slides in: nothing.
    tap(30, 20);
    // An empty optional means that the menu did not take the key, unlike the true it answers once
    // the slide is over.
    EXPECT_EQ(h().key("back", "up"), std::nullopt);
    // Gives a wrongly queued tap or key time to act before the page is checked again.
    frames(2);
    EXPECT_EQ(menu::currentPage(), "story");
    settle();
    EXPECT_FALSE(menu::isMenuAnimating());
    EXPECT_DOUBLE_EQ(menuStory::pageGroup()->x, 0);
    EXPECT_DOUBLE_EQ(menu::cityGroup()->x, -96);
    // Drains the sounds of the way in, so that the next check sees the sound of going back and
    // nothing else.
    sounds();
    // Now the back key goes back, with its sound; the title page is current at once.
    EXPECT_EQ(h().key("back", "up"), true);
    frames(1);
    EXPECT_EQ(menu::currentPage(), "main");
    EXPECT_EQ(sounds(), std::vector<std::string>{"exit_menu"});
    // The title page's buttons while it slides back in: nothing, no sound.
    tap(OPTIONS_X, OPTIONS_Y);
    EXPECT_EQ(menu::getLastPage(), "main");
    EXPECT_TRUE(sounds().empty());
    // The back key while the title page slides back in quits the game.
    EXPECT_EQ(h().key("back", "up"), true);
    EXPECT_EQ(take("quit").size(), 1u);
}

TEST_F(MenuRouter, TheHardwareMenuKeyDoesNothing) {
    startAt(12);
    // The menu key is sent as "down" and the back key as "up"; the empty answer shows that nothing
    // handled it.
    EXPECT_EQ(h().key("menu", "down"), std::nullopt);
    frames(2);
    EXPECT_EQ(menu::currentPage(), "main");
    EXPECT_FALSE(menu::isMenuAnimating());
}

TEST_F(MenuRouter, TheDebugPageShowsOverTheTitlePageWithoutASlide) {
    startAt(12, menuTest::config(true));
    auto* entry = h().find("menu:DEBUG");
    ASSERT_NE(entry, nullptr);
    // Tapping the centre of the entry's own bounds keeps the test independent of where the debug
    // entry is laid out.
    tap(entry->contentBounds().centerX(), entry->contentBounds().centerY());
    EXPECT_EQ(menu::currentPage(), "debug");
    EXPECT_TRUE(menuDebug::isShown());
    EXPECT_FALSE(menu::isMenuAnimating());
    EXPECT_EQ(h().key("back", "up"), true);  // no back handler: handled, nothing happens
    auto* back = h().find("debug:<< BACK");
    tap(back->contentBounds().centerX(), back->contentBounds().centerY());
    frames(1);
    EXPECT_EQ(menu::currentPage(), "main");
    EXPECT_FALSE(menuDebug::isShown());
    EXPECT_EQ(menu::getLastPage(), "main");
}

class TitlePage : public MenuRun {};

TEST_F(TitlePage, TheStoryButtonStartsTheTutorialUntilItIsFinished) {
    // With unlocked level 0 the story button asks for the tutorial level and leaves the last page
    // at "main"; with level 1 the same tap opens the story page.
    startAt(0);
    tap(STORY_X, STORY_Y);
    ASSERT_TRUE(request());
    EXPECT_EQ(*request(), ScreenRequest::level("modeTutorial"));
    EXPECT_EQ(menu::getLastPage(), "main");
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu_but1"});
    // startAt stops the running game first, so the second half begins with a new harness and an
    // empty trace.
    startAt(1);
    tap(STORY_X, STORY_Y);
    EXPECT_FALSE(request());
    EXPECT_EQ(menu::currentPage(), "story");
}

TEST_F(TitlePage, AButtonActsOnTheEndOfATouchWhereverItBegan) {
    startAt(5);
    // Begun on the options button, ended outside: nothing.
    h().press(1, OPTIONS_X, OPTIONS_Y);
    frames(1);
    // The point (100, 300) lies off the title page's buttons, so the touch that began on the
    // options button ends on nothing.
    h().release(1, 100, 300);
    frames(2);
    EXPECT_EQ(menu::currentPage(), "main");
    EXPECT_TRUE(sounds().empty());
    // Begun outside, ended on it: the options page.
    h().press(1, 100, 300);
    frames(1);
    h().release(1, OPTIONS_X, OPTIONS_Y);
    frames(1);
    EXPECT_EQ(menu::getLastPage(), "options");
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu_but1"});
}

TEST_F(TitlePage, TwoPressesBeforeAnUpdateActOnTheLaterOne) {
    startAt(5);
    // Both touches, under separate ids, begin and end with no frame between them. The single frame
    // afterwards therefore finds two finished presses, and the story page wins over the options
    // page.
    h().touch("began", OPTIONS_X, OPTIONS_Y, 1);
    h().touch("ended", OPTIONS_X, OPTIONS_Y, 1);
    h().touch("began", STORY_X, STORY_Y, 2);
    h().touch("ended", STORY_X, STORY_Y, 2);
    frames(1);
    EXPECT_EQ(menu::getLastPage(), "story");
}

TEST_F(TitlePage, TheNetworkButtonsOpenTheirViewsAndChangeNoPage) {
    startAt(5);
    tap(400, 264);
    frames(1);
    EXPECT_TRUE(eng::gamenet::viewOpen());
    tap(240, 160);  // closes the view
    tap(248, 264);
    auto shows = take("net.show");
    // Asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]["view"], "achievements");
    EXPECT_EQ(shows[1]["view"], "leaderboards");
    EXPECT_EQ(menu::currentPage(), "main");
    EXPECT_EQ(menu::getLastPage(), "main");
}

TEST_F(TitlePage, AndroidHasNoNetworkButtonsAndNeverOffersTheRateItPrompt) {
    // Uses start and not startAt, which would store rateItShown as true and so hold the prompt
    // back by itself. Level 30 is past the threshold of 25, which leaves the platform as the
    // reason for no alert.
    start(R"({"version": 3, "unlockedLevel": 30})", menuTest::config(false, "Android"));
    EXPECT_EQ(h().find("main:achievements"), nullptr);
    EXPECT_EQ(h().find("main:leaderboards"), nullptr);
    EXPECT_TRUE(take("alert").empty());
    EXPECT_FALSE(gameState::hasShownRateIt());
}

TEST_F(TitlePage, TheFeedbackTextOnlyWithDebugOpensTheMailComposer) {
    startAt(5);
    EXPECT_EQ(h().find("main:feedback"), nullptr);
    startAt(5, menuTest::config(true));
    auto* t = h().find("main:feedback");
    ASSERT_NE(t, nullptr);
    tap(t->contentBounds().centerX(), t->contentBounds().centerY());
    auto mails = take("mail");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["subject"], "Feedback");
    EXPECT_EQ(mails[0]["to"], eng::serviceSettings::get("feedbackAddress"));
}

class RateIt : public MenuRun {};

TEST_F(RateIt, OfferedOncePerSaveDataAtTheFirstBuildOfARunFromLevel25) {
    struct Case {
        int unlocked;
        // The cases stand on both sides of the threshold: 24 gets no offer and 25 does. At 30 the
        // stored flag alone prevents it.
        bool shownBefore;
        bool offered;
    } cases[] = {{24, false, false}, {25, false, true}, {51, false, true}, {30, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        start(nlohmann::json{{"version", 3}, {"unlockedLevel", c.unlocked}, {"rateItShown", c.shownBefore}}.dump());
        auto alerts = take("alert");
        ASSERT_EQ(alerts.size(), c.offered ? 1u : 0u);
        // The run counts as having considered the prompt even when it offered nothing.
        EXPECT_TRUE(menuMain::rateItConsidered());
        if (!c.offered) continue;
        EXPECT_EQ(alerts[0]["title"], "Rate Kivexe");
        EXPECT_EQ(alerts[0]["buttons"], nlohmann::json::parse(R"(["No, Thanks", "Rate It"])"));
        // The flag is on the disk before the player answers.
        auto saved = eng::jsonio::decode(*eng::files::readFile("saveFile", eng::files::Root::Documents));
        EXPECT_EQ((*saved)["rateItShown"], true);
        // A later build in the same run considers nothing, even with the flag gone.
        eng::native::answerAlert(1);
        frames(1);
        // Cleared in memory so that the flag cannot be what stops a second prompt. rebuild resets
        // no module, so rateItConsidered still holds.
        gameState::data().rateItShown = false;
        rebuild();
        EXPECT_TRUE(take("alert").empty());
        // Also shows that "No, Thanks" opened no address.
        EXPECT_TRUE(take("url.open").empty());
    }
}

TEST_F(RateIt, RateItOpensTheStoresReviewPageBuiltFromTheSettings) {
    // The save leaves out rateItShown, and the alert still comes: a missing flag counts as not yet
    // shown.
    start(R"({"version": 3, "unlockedLevel": 25})");
    ASSERT_EQ(take("alert").size(), 1u);
    eng::native::answerAlert(2);
    frames(1);
    auto opened = take("url.open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], eng::serviceSettings::get("storeAddress") +
                                    "/wa/viewContentsUserReviews?type=Purple+Software&id=" +
                                    eng::serviceSettings::get("storeNumber"));
}

// The address is built from the build settings alone, and only an http(s)
// store with a store number of digits gives one.
TEST(RateItAddress, OnlyAWebStoreAndANumberOfDigitsGiveAnAddress) {
    const std::string dir = eng::test::makeTempDir("kivexe-store");
    std::filesystem::create_directories(dir + "/data");
    struct Case {
        const char* store;
        const char* number;
        const char* expected;
    } cases[] = {
        {"https://s.example/WebObjects/MZStore.woa", "123",
         "https://s.example/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=123"},
        {"http://s.example/x", "9", "http://s.example/x/wa/viewContentsUserReviews?type=Purple+Software&id=9"},
        {"https://s.example/x", "12a", ""},
        {"https://s.example/x", "", ""},
        {"https://s.example/x", "1&id=2", ""},
        {"javascript:alert(1)//", "1", ""},
        {"file:///etc", "1", ""},
        {"", "1", ""},
    };
    for (const auto& c : cases) {
        // The std::string in the middle makes this a text concatenation, since two char pointers
        // cannot be added.
        SCOPED_TRACE(c.store + std::string(" ") + c.number);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before reload reads it.
        std::ofstream(dir + "/data/services.json") << nlohmann::json{{"storeAddress", c.store}, {"storeNumber", c.number}};
        eng::files::setResourceRoot(dir);
        eng::serviceSettings::reload();
        EXPECT_EQ(menuMain::rateItAddress(), c.expected);
    }
    // The resource root and the loaded settings outlive this test, so both are put back for the
    // tests that run after it, and before the temporary folder goes. The loop uses EXPECT, so a
    // failed case still reaches this point.
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    eng::serviceSettings::reload();
    eng::test::removeTree(dir);
}

}  // namespace
