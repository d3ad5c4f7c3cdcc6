// Typed text: the tick rule (at most one per update, the timer set not
// added), typing counts, covers, delays, the shared typing sound and layout.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/global.h"
#include "services/audioManager.h"
#include "story/StoryText.h"

namespace {

// One frame at 60 frames a second. Stepping by exactly this much gives one tick for each update,
// so the tests can count ticks by counting updates.
constexpr double F = 1.0 / 60;

// The harness is a member, so it is already built when SetUp runs. SetUp resets the audio module
// for every test because the typing sound is shared state: one left playing would upset the next
// test's checks.
class StoryTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        global::initFor(1.5);
        audioManager::resetModule();
        audioManager::loadSounds();
    }
    // Answers false both when the sound is stopped and when it has no entry.
    static bool typeSoundOn() {
        const auto* e = audioManager::entry("text_type");
        return e && e->isPlaying;
    }
    // The lambda runs as the member is initialised, so rendering is already off in the
    // configuration the harness is built from.
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

TEST_F(StoryTextTest, TypingShowsOneThenFourMoreCharactersPerTickAndLinesFollowWithoutPause) {
    StoryText t({"abcde", "x", "0123456789"}, 240, 160);
    t.start();
    ASSERT_EQ(t.textLines().size(), 3u);
    for (const auto& l : t.textLines()) EXPECT_EQ(l->text(), "") << "typing empties every line";
    struct Tick {
        int line;  // 0-based line that changed
        const char* shown;
        int lineCnt;
    };
    // Each row is one update. A finished line moves the count on in the same tick, and the next
    // line starts a tick later with one character, so "x" is finished by its first tick. Finishing
    // the third line leaves the count at 4, one past the last line.
    const Tick ticks[] = {{0, "a", 1}, {0, "abcde", 2}, {1, "x", 3}, {2, "0", 3}, {2, "01234", 3}, {2, "0123456789", 4}};
    for (const auto& k : ticks) {
        EXPECT_TRUE(t.isPlaying());
        t.update(F);
        EXPECT_EQ(t.textLines()[k.line]->text(), k.shown);
        EXPECT_EQ(t.lineCnt(), k.lineCnt);
    }
    EXPECT_EQ(t.state(), "done");
    EXPECT_FALSE(typeSoundOn()) << "the last line stops the typing sound";
}

TEST_F(StoryTextTest, AtMostOneTickPerUpdateHoweverLongTheFrame) {
    StoryText t({"0123456789012345"}, 0, 0);
    t.start();
    // 0.08 seconds is almost five frames, yet it gives one tick.
    t.update(0.08);
    EXPECT_EQ(t.textLines()[0]->text(), "0");
    t.update(0.08);
    EXPECT_EQ(t.textLines()[0]->text(), "01234") << "time left over is not carried into the next tick";
    // At exactly one frame step a tick runs every frame, never every other one.
    StoryText u({"0123456789012345"}, 0, 0);
    u.start();
    for (int i = 0; i < 3; ++i) u.update(F);
    EXPECT_EQ(u.textLines()[0]->text(), "012345678");
    u.update(F);
    // Nine characters were showing, so four more would make 13. With only seven left, the tick
    // finishes the line instead and shows all 16.
    EXPECT_EQ(u.textLines()[0]->text(), "0123456789012345");
    EXPECT_EQ(u.state(), "done");
    // Half a frame: every second update ticks.
    StoryText v({"0123456789"}, 0, 0);
    v.start();
    v.update(F / 2);
    v.update(F / 2);
    EXPECT_EQ(v.textLines()[0]->text(), "0");
    // The ticks fall on the first and third updates; the second only runs the timer down. That is
    // why two half frames show "0" and the third shows five characters.
    v.update(F / 2);
    EXPECT_EQ(v.textLines()[0]->text(), "01234");
}

TEST_F(StoryTextTest, DelayCountsAsPlayingAndShowAllEndsIt) {
    StoryText t({"hello there"}, 0, 0);
    t.start();
    t.setDelay(0.5);
    t.setDelay(std::nullopt);  // nothing
    EXPECT_DOUBLE_EQ(t.timer(), 0.5);
    // Twenty frames are about 0.33 seconds, which stays inside the 0.5 second delay.
    for (int i = 0; i < 20; ++i) t.update(F);
    EXPECT_TRUE(t.isPlaying());
    EXPECT_EQ(t.textLines()[0]->text(), "") << "still waiting";
    t.showAll();
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(t.textLines()[0]->text(), "hello there");
    t.update(F);
    EXPECT_EQ(t.textLines()[0]->text(), "hello there");
}

TEST_F(StoryTextTest, CoversShrinkTenUnitsPerTickFromTheLeft) {
    struct Case {
        double width;
        std::vector<double> widths;  // after each tick until hidden
    };
    // A cover hides on the tick that would bring its width to zero or below. 25 goes to 15, then
    // 5, then hidden; 10 and 3 hide on the first tick, so their lists are empty.
    const Case cases[] = {{25, {15, 5}}, {20, {10}}, {10, {}}, {3, {}}};
    for (const auto& c : cases) {
        StoryText t({"cover"}, 240, 100, std::nullopt, std::nullopt, true);
        t.start();
        ASSERT_EQ(t.blackBoxes().size(), 1u);
        auto cover = t.blackBoxes()[0];
        EXPECT_EQ(t.textLines()[0]->text(), "cover") << "the line stands whole under its cover";
        // Replaces the width fitted to the text, so that the steps come out at exact numbers.
        cover->setWidth(c.width);
        const double right = cover->x;  // anchored at its right edge
        for (double w : c.widths) {
            t.update(F);
            EXPECT_DOUBLE_EQ(cover->width(), w);
            EXPECT_DOUBLE_EQ(cover->x, right);
            EXPECT_TRUE(cover->isVisible);
        }
        t.update(F);
        EXPECT_FALSE(cover->isVisible) << c.width;
        EXPECT_EQ(t.state(), "done") << c.width;
    }
}

TEST_F(StoryTextTest, NoSoundNeverStartsTheSharedSoundButStillStopsIt) {
    // Long enough to stay unfinished through both of its ticks; finishing the line would stop the
    // sound and spoil the checks.
    StoryText typer({"a long line of text"}, 0, 0);
    // The last argument is what makes this block silent.
    StoryText quiet({"ab"}, 0, 0, std::nullopt, std::nullopt, false, std::nullopt, true);
    quiet.start();
    quiet.update(F);
    EXPECT_FALSE(typeSoundOn());
    typer.start();
    typer.update(F);
    EXPECT_TRUE(typeSoundOn());
    quiet.hide();  // whichever block hides stops the one channel
    EXPECT_FALSE(typeSoundOn());
    typer.update(F);
    EXPECT_TRUE(typeSoundOn()) << "the other block's next tick starts it again";
    typer.hide();
    typer.hide();  // safe twice
    StoryText never({"x"}, 0, 0);
    never.hide();  // and before any start
    EXPECT_EQ(never.state(), "done");
}

TEST_F(StoryTextTest, LayoutCentresTheBlockOrRunsDownFromTheFirstLine) {
    struct Case {
        const char* align;
        double y;
        double expect[3];
    };
    // Lines stand 12 units apart. "left" puts the first line at y, while "center" and "middle" put
    // the middle of the three there: 100 - 12, 100, 100 + 12.
    const Case cases[] = {{"left", -22, {-22, -10, 2}}, {"center", 100, {88, 100, 112}}, {"middle", 100, {88, 100, 112}}};
    for (const auto& c : cases) {
        StoryText t({"one", "two two", "three"}, 200, c.y, std::nullopt, std::string(c.align));
        t.start();
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(t.textLines()[i]->y, c.expect[i]) << c.align << " " << i;
    }
    // A centred line keeps the left edge of its whole text while it types.
    StoryText t({"centred line"}, 240, 50);
    t.start();
    t.showAll();
    const double left = t.textLines()[0]->contentBounds().xMin;
    EXPECT_NEAR(t.textLines()[0]->contentBounds().centerX(), 240, 0.51);
    // Hiding and starting again types the same text from nothing, so the edge of its first letter
    // can be compared with that of the whole line.
    t.hide();
    t.start();
    t.update(F);
    EXPECT_NEAR(t.textLines()[0]->contentBounds().xMin, left, 1e-9);
}

TEST_F(StoryTextTest, ColoursFontSizeAndAFadedBlockStaysFaded) {
    StoryText red({"r"}, 0, 0, std::string("red"), std::nullopt, false, 16);
    StoryText blue({"b"}, 0, 0, std::string("blue"));
    // A colour name other than the two tested above falls back to white.
    StoryText other({"w"}, 0, 0, std::string("green"));
    for (auto* t : {&red, &blue, &other}) t->start();
    auto rgb = [](const StoryText& t) {
        auto c = t.textLines()[0]->color();
        return std::vector<int>{c.r, c.g, c.b};
    };
    EXPECT_EQ(rgb(red), (std::vector<int>{238, 188, 195}));
    EXPECT_EQ(rgb(blue), (std::vector<int>{200, 218, 255}));
    EXPECT_EQ(rgb(other), (std::vector<int>{255, 255, 255}));
    EXPECT_DOUBLE_EQ(red.textLines()[0]->size(), 16);
    EXPECT_DOUBLE_EQ(blue.textLines()[0]->size(), 12);
    blue.setAlpha(0);
    blue.hide();
    blue.start();
    EXPECT_DOUBLE_EQ(blue.getAlpha(), 0) << "the owner restores a faded block's opacity";
}

TEST_F(StoryTextTest, EveryLineHasAnInkRimForBrightPictures) {
    StoryText typed({"one", "two"}, 240, 40, std::string("red"));
    StoryText covered({"cover"}, 240, 300, std::string("blue"), std::nullopt, true);
    for (auto* t : {&typed, &covered}) {
        t->start();
        // The typed block's lines are still empty here, so the rim has to be set at the start and
        // not when letters appear.
        for (const auto& line : t->textLines()) EXPECT_GT(line->outlineWidth(), 0) << line->text();
    }
}

TEST_F(StoryTextTest, TypingCountsCharactersNotBytes) {
    // Each of these letters is two bytes; a cut inside one would garble it.
    StoryText t({"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}, 0, 0);
    t.start();
    t.update(F);
    EXPECT_EQ(t.textLines()[0]->text(), "\xc3\xa9");
    StoryText u({"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}, 0, 0);
    u.start();
    u.update(F);
    u.update(F);
    EXPECT_EQ(u.textLines()[0]->text(), "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    t.update(F);
    EXPECT_EQ(t.state(), "done") << "six letters take two ticks";
    // The hex escape ends before z because z is not a hex digit. The literal is therefore four
    // bytes but three characters.
    EXPECT_EQ(StoryText::charCount("a\xc3\xa9z"), 3);
}

}  // namespace
