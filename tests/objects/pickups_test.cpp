// Letters, orb and coins: who can take them, what the bookkeeping keeps
// across checkpoints, resets, restarts and completions, and what a save that
// already holds letters brings into a replayed level.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "objects/Coin.h"
#include "objects/Orb.h"
#include "objects/Star.h"
#include "objects/starManager.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "support/objectWorld.h"

namespace {

using testworld::rec;
using testworld::World;

constexpr int LEVEL = 3;

// A replayed story level (completed before, so letters and the orb are placed).
struct Replay : World {
    // fixture: a save file of tests/fixtures/save, or "" for a save that only
    // has the level completed.
    explicit Replay(const std::string& fixture = "") : World("modeStory", LEVEL) {
        gameState::resetSaveData();
        if (!fixture.empty()) {
            std::ifstream in(std::string(KIVEXE_TEST_FIXTURES) + "/save/" + fixture);
            gameState::data() = saveData::fromJson(nlohmann::json::parse(in));
        } else {
            gameState::data().unlockedLevel = 10;
            gameState::data().level(LEVEL)->numDeaths = 2;
        }
        starManager::startLevel();
        floor(0, 3000);
    }
    ~Replay() { gameState::resetSaveData(); }
    Star* letter(double x, const char* colour) {
        return add<Star>(rec("Star", x, 190, 32, 32, {{"polarity", std::string(colour)}}));
    }
};

}  // namespace

TEST(Letters, TakenOnlyInTheirOwnColourAndStoredAsOneRedTwoBlue) {
    struct Case {
        const char* letter;  // "" for a record without a colour
        const char* heroine;
        int stored;  // 0 not taken
    } cases[] = {{"red", "red", 1}, {"blue", "blue", 2}, {"red", "blue", 0}, {"blue", "red", 0}, {"", "red", 0},
                 {"", "blue", 0}};
    for (const Case& c : cases) {
        Replay w;
        w.hero->polarity = c.heroine;
        Star* s = *c.letter ? w.letter(400, c.letter) : w.add<Star>(rec("Star", 400, 190, 32, 32));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->starId, 1);
        ASSERT_TRUE(w.runTo(500));
        EXPECT_EQ(starManager::getStarCollected(1), c.stored) << c.letter << " letter, " << c.heroine << " heroine";
        EXPECT_EQ(s->state, c.stored ? "collected" : "active");
        if (!c.stored) {
            EXPECT_DOUBLE_EQ(s->sprite->alpha, Star::FAINT);
        }
        EXPECT_EQ(starManager::getCollectedData().stars[0], c.stored);
    }
}

TEST(Letters, SwitchingIntoTheLettersColourWhileOverlappingTakesItInTheNextUpdate) {
    Replay w;
    w.hero->polarity = "blue";
    Star* s = w.letter(400, "red");
    // Stop her on the letter: her small box overlaps it.
    ASSERT_TRUE(w.runTo(405));
    w.hero->runSpeed = w.hero->acceleration = 0;
    w.frame();
    EXPECT_EQ(s->state, "active");
    w.hero->switchPolarity();
    w.frame();
    EXPECT_EQ(s->state, "collected");
    EXPECT_EQ(starManager::getStarCollected(1), 1);
}

TEST(Letters, FramesFollowTheColourAndTheSixthShowsTheFourth) {
    struct Case {
        int id;
        const char* colour;
        int frame;
    } cases[] = {{1, "blue", 1}, {5, "blue", 5}, {6, "blue", 4}, {1, "red", 6}, {6, "red", 9}, {3, "", 8}};
    for (const Case& c : cases) {
        MapRecord r = rec("Star", 0, 0, 32, 32);
        if (*c.colour) r.set("polarity", std::string(c.colour));
        EXPECT_EQ(Star(r, c.id).getFrame(), c.frame) << c.id << c.colour;
    }
}

TEST(Letters, SavedLettersSurviveAResetBeforeTheFirstCheckpointAndACompletionKeepsThem) {
    // The save holds letters 1 and 6 (blue), 3 (red) and the orb for level 3.
    Replay w("levels_1_to_6.json");
    Star* letters[6];
    const char* colours[6] = {"blue", "blue", "red", "blue", "red", "blue"};
    for (int i = 0; i < 6; ++i) letters[i] = w.letter(400 + 150 * i, colours[i]);
    for (int i : {0, 2, 5}) {
        EXPECT_EQ(letters[i]->state, "collected") << i + 1;
        EXPECT_FALSE(letters[i]->sprite->isVisible) << i + 1;
    }
    EXPECT_EQ(letters[1]->state, "active");
    EXPECT_TRUE(starManager::isOrbCollected());

    // A death before any checkpoint: the reset goes back to what the level
    // started with, which includes the saved letters.
    starManager::resetCheckpoint();
    EXPECT_EQ(starManager::getStarCollected(1), 2);
    EXPECT_EQ(starManager::getStarCollected(3), 1);
    EXPECT_EQ(starManager::getStarCollected(6), 2);

    // Letter 2 taken, then a checkpoint; letter 4 taken after it, then a death:
    // letter 4 comes back, letter 2 stays, and the ids of re-read letters repeat.
    starManager::collectStar(2, "blue");
    starManager::setCheckpoint();
    const int idAtCheckpoint = starManager::getNextStarId();
    starManager::collectStar(4, "blue");
    starManager::resetCheckpoint();
    EXPECT_EQ(starManager::getStarCollected(4), 0);
    EXPECT_EQ(starManager::getStarCollected(2), 2);
    EXPECT_EQ(starManager::getNextStarId(), idAtCheckpoint);

    // The rest taken in their colours; the completion stores all six.
    starManager::collectStar(4, "blue");
    starManager::collectStar(5, "red");
    const CollectedData done = starManager::getCollectedData();
    EXPECT_EQ(done.stars, (std::array<int, 6>{2, 2, 1, 2, 1, 2}));
    EXPECT_EQ(done.orb, 1);
    gameState::setLevelComplete(LEVEL, 0, done);
    EXPECT_EQ(gameState::getCollectedData(LEVEL)->stars, (std::array<int, 6>{2, 2, 1, 2, 1, 2}));

    // A new start of the level reads them back.
    starManager::startLevel();
    for (int id = 1; id <= 6; ++id) EXPECT_NE(starManager::getStarCollected(id), 0) << id;
}

TEST(Letters, ASeventhLetterIsRefusedAndNothingIsWrittenOutsideTheSix) {
    Replay w;
    eng::log::startCapture();
    for (int i = 0; i < 6; ++i) ASSERT_NE(w.letter(400 + 40 * i, "red"), nullptr);
    EXPECT_EQ(w.letter(700, "red"), nullptr);
    starManager::collectStar(7, "red");
    starManager::collectStar(0, "blue");
    starManager::collectStar(2, "green");
    const std::vector<std::string> lines = eng::log::stopCapture();
    int errors = 0;
    for (const auto& l : lines) errors += l.rfind("ERROR: ", 0) == 0;
    EXPECT_EQ(errors, 4);
    EXPECT_EQ(starManager::getCollectedData().stars, (std::array<int, 6>{}));
    EXPECT_EQ(starManager::getStarCollected(7), 0);
    EXPECT_EQ(starManager::getMaxStars(), 6);
}

TEST(Orb, FliesToTheScreenMiddleGrowingThenIsRecordedAndStaysTakenAcrossResets) {
    Replay w;
    Orb* orb = w.add<Orb>(rec("Orb", 400, 190, 32, 32));
    ASSERT_NE(orb, nullptr);
    for (int i = 0; i < 120 && orb->state == "active"; ++i) w.frame();
    ASSERT_EQ(orb->state, "collected");
    EXPECT_EQ(w.hero->state, "collectOrb");  // she stops
    EXPECT_FALSE(orb->small->isVisible);
    EXPECT_TRUE(orb->big->isVisible);
    const double heroX = w.hero->body.x;
    w.frames(30);  // half way: the eased curve is at one half
    EXPECT_NEAR(orb->big->xScale, 0.30, 0.02);
    w.frames(31);
    EXPECT_EQ(orb->state, "wait");
    EXPECT_DOUBLE_EQ(orb->big->xScale, 0.48);
    EXPECT_NEAR(orb->big->x - level::getScroll(), 240, 6);
    EXPECT_DOUBLE_EQ(orb->big->y, 160);
    EXPECT_FALSE(starManager::isOrbCollected());
    w.frames(61);
    EXPECT_EQ(orb->state, "done");
    EXPECT_TRUE(starManager::isOrbCollected());
    EXPECT_DOUBLE_EQ(w.hero->body.x, heroX);
    // A reset never gives the orb back; a rebuilt orb starts taken and hidden.
    starManager::resetCheckpoint();
    EXPECT_TRUE(starManager::isOrbCollected());
    Orb* again = w.add<Orb>(rec("Orb", 900, 190, 32, 32));
    EXPECT_EQ(again->state, "done");
    EXPECT_FALSE(again->small->isVisible);
    EXPECT_EQ(starManager::getCollectedData().orb, 1);
}

TEST(Coins, TakenInEitherColourCountedAndTheirSpinNeverLeftFrozen) {
    for (const char* colour : {"red", "blue"}) {
        World w("modeGravity");
        gameStatsManager::startLevel();
        w.floor(0, 2000);
        w.hero->polarity = colour;
        Coin* c = w.add<Coin>(rec("Coin", 400, 200, 16, 16));
        ASSERT_TRUE(c->coin && c->spin);
        for (int i = 0; i < 120 && c->state == "active"; ++i) w.frame();
        EXPECT_EQ(c->state, "collected") << colour;
        EXPECT_FALSE(c->coin->isVisible);
        EXPECT_TRUE(c->spin->isVisible);
        EXPECT_EQ(gameStatsManager::getStat_CurrentLevelIncludingDeaths("coins"), 1) << colour;
        int frames = 0;
        while (c->state == "collected" && frames < 60) {
            w.frame();
            ++frames;
        }
        EXPECT_EQ(c->state, "done");
        EXPECT_NEAR(frames, 17 * 2, 2);  // 17/30 s
        EXPECT_FALSE(c->spin->isVisible);
    }
    // Scrolled past while spinning: hidden objects are not updated, so the
    // spin ends with the hide.
    World w("modeSwitch");
    w.floor(0, 2000);
    Coin* c = w.add<Coin>(rec("Coin", 400, 200, 16, 16));
    ASSERT_TRUE(w.runTo(420));
    ASSERT_EQ(c->state, "collected");
    c->hide(true);
    EXPECT_EQ(c->state, "done");
    EXPECT_FALSE(c->spin->isVisible);
    EXPECT_FALSE(c->coin->isVisible);
}
