/*
 * Checks where the background pieces stand and whether they show as the heroine runs, dies and
 * restarts, without drawing anything. One group of tests places her x by hand and calls a
 * background's update directly; the other runs the real frame loop into a level. The first update
 * after a scrolling background opens or is reset stores her x and moves nothing, so tests call
 * at(0) before they measure a move. Sceneries, level number, loop name and capture mode are shared
 * by the whole process, so fixtures put them back around a test.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "backgrounds/Parallax.h"
#include "backgrounds/bgAirport.h"
#include "backgrounds/bgCityscape.h"
#include "backgrounds/bgForest.h"
#include "backgrounds/bgIndustrial.h"
#include "backgrounds/bgInnerIndustrial.h"
#include "backgrounds/bgIntro.h"
#include "backgrounds/bgSpace.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Random.h"
#include "frame/global.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/audioManager.h"
#include "services/menuDebug.h"
#include "services/spriteManager.h"

namespace {

// Rendering is off because these tests read positions and visibility flags, not pixels.
eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

// The backgrounds on their own: the heroine's x is set by hand, the level
// number and the part loop through their owners.
class Backgrounds : public ::testing::Test {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the engine still
    // exists when TearDown cleans the background.
    eng::test::Harness h{quiet()};
    // The background TearDown has to clean. A test that cleans its own sets this back to null, so
    // that clean does not run a second time.
    BackgroundModule* bg = nullptr;

    void SetUp() override {
        // At aspect 1.5 the screen spans x 0 to 480, and the worked positions in the tests below
        // count on that.
        global::initFor(1.5);
        levelManager::resetForTests();
        levelManager::setLevelNum(1);
        // A loop name left over from another test would make the airport hold its near layers at
        // level 42.
        mapLoader::state().loopName.reset();
        menuDebug::setCaptureMode(false);
        parallax::setHeroXForTests(0);
    }
    void TearDown() override {
        if (bg) bg->clean();
        // Ends the override of her x, so that later tests running a real level are not stuck with
        // a value set by hand.
        parallax::setHeroXForTests(std::nullopt);
        menuDebug::setCaptureMode(false);
        mapLoader::state().loopName.reset();
        levelManager::resetForTests();
        global::initFor(1.5);
    }
    // Replaces bg without cleaning the previous background, so a test that opens several calls
    // clean between them.
    void open(const char* name, bool arg = false, double offset = 0) {
        bg = findBackground(name);
        ASSERT_NE(bg, nullptr);
        bg->init(arg, offset);
    }
    // One play frame with the heroine at x.
    void at(double x, double dt = 1.0 / 60) {
        parallax::setHeroXForTests(x);
        bg->update(dt);
    }
    // A snapshot of positions in piece order. Two snapshots compare meaningfully only while no
    // piece has been retired or brought back between them.
    static std::vector<double> xs(const Parallax& s) {
        std::vector<double> out;
        for (const BackgroundPiece* p : s.pieces()) out.push_back(p->x);
        return out;
    }
    // Retired pieces are no longer in pieces(), so they drop out of this list too; the tests use
    // its size to see what a checkpoint left behind.
    static std::vector<const BackgroundPiece*> ofLayer(const Parallax& s, int layer) {
        std::vector<const BackgroundPiece*> out;
        for (const BackgroundPiece* p : s.pieces())
            if (p->layer == layer) out.push_back(p);
        return out;
    }
};

// Follows one life of a background: init builds the pieces hidden, the first update shows those
// touching the screen, and clean drops the group.
TEST_F(Backgrounds, EveryBackgroundBuildsItsPiecesHiddenAndTheFirstUpdateShowsThoseInReach) {
    struct Case {
        const char* name;
        bool arg;
        size_t pieces;
    };
    // With its argument the cityscape adds the 18 pieces of the intro strip to its 16, which makes
    // 34.
    for (const Case& c : std::vector<Case>{{"bgCityscape", false, 16},
                                           {"bgCityscape", true, 34},
                                           {"bgIndustrial", false, 13},
                                           {"bgInnerIndustrial", false, 10},
                                           {"bgIntro", false, 19},
                                           {"bgForest", false, 14},
                                           {"bgAirport", false, 33}}) {
        SCOPED_TRACE(std::string(c.name) + (c.arg ? " with arg" : ""));
        open(c.name, c.arg);
        const Parallax& s = c.name == std::string("bgCityscape")         ? bgCityscape::scenery()
                            : c.name == std::string("bgIndustrial")      ? bgIndustrial::scenery()
                            : c.name == std::string("bgInnerIndustrial") ? bgInnerIndustrial::scenery()
                            : c.name == std::string("bgIntro")           ? bgIntro::scenery()
                            : c.name == std::string("bgForest")          ? bgForest::scenery()
                                                                         : bgAirport::scenery();
        ASSERT_EQ(s.pieces().size(), c.pieces);
        for (const BackgroundPiece* p : s.pieces()) EXPECT_FALSE(p->visible());
        // Behind every layer of the level.
        EXPECT_EQ(eng::display::stage().indexOf(s.group()), 0);
        // This first update moves nothing, so visibility is judged at the places where init put
        // the pieces.
        at(0);
        // Both edges count as in reach: a piece whose left edge is exactly at FAR_RIGHT, or whose
        // right edge is exactly at FAR_LEFT, shows.
        for (const BackgroundPiece* p : s.pieces())
            EXPECT_EQ(p->visible(), p->x <= global::FAR_RIGHT && p->right() >= global::FAR_LEFT)
                << "layer " << p->layer << " x " << p->x;
        bg->clean();
        EXPECT_EQ(s.group(), nullptr);
    }
    // The loop has cleaned the last background already, so TearDown must find nothing to clean.
    bg = nullptr;
}

// Walks one row of buildings over both screen edges with exact numbers, then moves far enough to
// show that a cityscape piece makes a single jump per update, however far behind it is.
TEST_F(Backgrounds, EdgesAreExactAndAPieceJumpsOncePerUpdate) {
    // In capture mode every layer moves exactly with the level; layer 2's
    // buildings (171 wide, every 180 from 0, wrap 720) show the edges.
    menuDebug::setCaptureMode(true);
    // Capture mode is set before the scenery is opened, so that one unit of her run is one unit of
    // scenery in every update here.
    open("bgCityscape");
    const Parallax& s = bgCityscape::scenery();
    const std::vector<const BackgroundPiece*> row = ofLayer(s, 2);
    ASSERT_EQ(row.size(), 4u);
    const std::vector<double> before = xs(s);
    at(1000);  // only stores her x
    EXPECT_EQ(xs(s), before);
    // A move of 60 takes the fourth building from 540 to 480, which is FAR_RIGHT.
    at(1060);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_DOUBLE_EQ(s.pieces()[i]->x, before[i] - 60);
    EXPECT_DOUBLE_EQ(row[3]->x, global::FAR_RIGHT);
    EXPECT_TRUE(row[3]->visible()) << "a left edge exactly at FAR_RIGHT shows";
    // The total move is now 171, the width of the first building, so its right edge lies at 0. The
    // jump needs the edge to be strictly past FAR_LEFT.
    at(1171);
    EXPECT_DOUBLE_EQ(row[0]->right(), global::FAR_LEFT);
    EXPECT_DOUBLE_EQ(row[0]->x, -171) << "a right edge exactly at FAR_LEFT does not jump";
    // One unit more puts the right edge at -1, and the piece jumps by the wrap width: -172 + 720 =
    // 548. That is beyond 480, so it is hidden.
    at(1172);
    EXPECT_DOUBLE_EQ(row[0]->x, -172 + 720);
    EXPECT_FALSE(row[0]->visible());
    // Far behind after one big move: one jump per update.
    at(3172);
    // The second building would stand at 180 - 2172 = -1992. One jump brings it to -1272, still
    // left of the screen.
    const double x0 = row[1]->x;  // 180 - 2172 + 720
    EXPECT_DOUBLE_EQ(x0, 180 - 2172 + 720);
    // Her x has not changed, yet the piece jumps again, to -552: a piece left behind catches up
    // over several updates, even while she stands still.
    at(3172);
    EXPECT_DOUBLE_EQ(row[1]->x, x0 + 720);
}

// A passed piece comes back from beyond the right edge at every aspect: in
// the update it shows, it was outside the screen before it moved.
TEST_F(Backgrounds, APassedPieceComesBackFromBeyondTheRightEdgeAtEveryAspect) {
    // A wider screen leaves less room between the right edge and the place a jumping piece lands,
    // so a wrap width that is enough at 4:3 may be too short at 16:9.
    for (const double aspect : {4.0 / 3, 1.5, 16.0 / 9}) {
        global::initFor(aspect);
        for (const char* name : {"bgCityscape", "bgIndustrial", "bgInnerIndustrial"}) {
            SCOPED_TRACE(std::string(name) + " at aspect " + std::to_string(aspect));
            open(name);
            const Parallax& s = std::string(name) == "bgCityscape"    ? bgCityscape::scenery()
                                : std::string(name) == "bgIndustrial" ? bgIndustrial::scenery()
                                                                      : bgInnerIndustrial::scenery();
            at(0);
            int entered = 0;
            // Steps of 5.5 units are a run of 330 units per second at 60 frames per second.
            for (double x = 0; x <= 60000; x += 330.0 / 60) {
                // Position and visibility are taken before the update, because a piece that jumped
                // straight into view can be told only by where it stood before.
                std::vector<std::pair<double, bool>> before;
                for (const BackgroundPiece* p : s.pieces()) before.emplace_back(p->x, p->visible());
                at(x);
                for (size_t i = 0; i < before.size(); ++i) {
                    const BackgroundPiece* p = s.pieces()[i];
                    // Only pieces that turn from hidden to visible in this update are judged.
                    if (before[i].second || !p->visible()) continue;
                    ++entered;
                    // A piece scrolling in normally stood just right of the edge one step earlier.
                    // One that popped in from a jump stood left of the screen and fails here.
                    EXPECT_GT(before[i].first, global::FAR_RIGHT)
                        << "layer " << p->layer << " showed at x " << p->x << ", her x " << x;
                }
            }
            // Guards against passing without having tested anything: at least one piece must have
            // come in.
            EXPECT_GT(entered, 0);
            bg->clean();
        }
    }
    bg = nullptr;
}

// Each layer must move by its own factor times her run. The run of 100 is short enough that no
// piece jumps, since a jump would add a wrap width to the expected place.
TEST_F(Backgrounds, LayersMoveByTheirShareOfHerRun) {
    open("bgIndustrial");
    const Parallax& s = bgIndustrial::scenery();
    const std::vector<double> before = xs(s);
    at(0);
    at(100);
    for (size_t i = 0; i < before.size(); ++i) {
        const BackgroundPiece* p = s.pieces()[i];
        EXPECT_NEAR(p->x, before[i] - 100 * s.layer(p->layer).factor, 1e-9);
    }
}

// Runs to a checkpoint, beyond it and back, then restarts, and expects exactly equal positions
// each time, not merely close ones.
TEST_F(Backgrounds, CheckpointAndStartSnapshotsRestoreTheScenery) {
    for (const char* name : {"bgCityscape", "bgIndustrial", "bgInnerIndustrial", "bgIntro", "bgForest"}) {
        SCOPED_TRACE(name);
        open(name);
        const Parallax& s = std::string(name) == "bgCityscape"         ? bgCityscape::scenery()
                            : std::string(name) == "bgIndustrial"      ? bgIndustrial::scenery()
                            : std::string(name) == "bgInnerIndustrial" ? bgInnerIndustrial::scenery()
                            : std::string(name) == "bgIntro"           ? bgIntro::scenery()
                                                                       : bgForest::scenery();
        // Taken before the first update, so these are the places init chose; the full restart
        // further down must return to them.
        const std::vector<double> start = xs(s);
        at(0);
        // 2000 is a multiple of 8, so her x is exactly 2000 when the checkpoint is taken.
        for (double x = 0; x <= 2000; x += 8) at(x);
        bg->setCheckpoint();
        const std::vector<double> checkpoint = xs(s);
        for (double x = 2000; x <= 4000; x += 8) at(x);
        // Makes sure the scenery really moved on; otherwise the reset would have nothing to undo
        // and the next check would prove nothing.
        ASSERT_NE(xs(s), checkpoint);
        bg->resetToCheckpoint();
        EXPECT_EQ(xs(s), checkpoint);
        // After a reset only the right edge decides visibility. A piece left of the screen shows
        // again until the next update judges both edges.
        for (const BackgroundPiece* p : s.pieces()) EXPECT_EQ(p->visible(), p->x <= global::FAR_RIGHT);
        // Her jump back to the checkpoint does not move the scenery.
        at(2000);
        EXPECT_EQ(xs(s), checkpoint);
        // A full restart is made of both calls in this order: back to the checkpoint, then back to
        // the start.
        bg->resetToCheckpoint();
        bg->restartLevel();
        EXPECT_EQ(xs(s), start);
        for (const BackgroundPiece* p : s.pieces()) EXPECT_EQ(p->visible(), p->x <= global::FAR_RIGHT);
        bg->clean();
    }
    bg = nullptr;
}

// The strip is 18 pieces in layer 8 that pass once. A checkpoint retires those already passed, a
// restart brings them back, and starting level 1 drops the retired ones for good.
TEST_F(Backgrounds, StoryLevelZerosIntroStripRetiresAtCheckpointsAndGoesWhenLevelOneBegins) {
    levelManager::setLevelNum(0);
    open("bgCityscape", true);
    const Parallax& s = bgCityscape::scenery();
    ASSERT_EQ(ofLayer(s, 8).size(), 18u);
    const double firstStart = ofLayer(s, 8).front()->x;
    EXPECT_DOUBLE_EQ(firstStart, global::FAR_LEFT);
    at(0);
    at(1000);  // the first two strip pieces (0..480, 480..960) have passed
    // A layer that never repeats keeps its passed pieces where they are, out
    // of sight, and does not queue them to come in again frame after frame.
    const size_t waiting = s.incoming().size();
    // Five updates without a move: if passed pieces were queued again, the incoming list would
    // grow with each of them.
    for (int i = 0; i < 5; ++i) at(1000);
    EXPECT_EQ(s.incoming().size(), waiting);
    for (const BackgroundPiece* p : ofLayer(s, 8)) {
        // Pieces still in reach or still to come are skipped; the checks are for those that have
        // passed the left edge.
        if (p->right() >= global::FAR_LEFT) continue;
        EXPECT_FALSE(p->visible());
        EXPECT_EQ(std::count(s.incoming().begin(), s.incoming().end(), p), 0);
    }
    // Retiring happens at the checkpoint, not when a piece passes, so a death before it can still
    // bring the piece back. Two pieces go, and 16 of the 18 remain.
    bg->setCheckpoint();
    ASSERT_EQ(s.retired().size(), 2u);
    EXPECT_EQ(ofLayer(s, 8).size(), 16u);
    for (const BackgroundPiece* p : s.retired()) EXPECT_EQ(std::count(s.incoming().begin(), s.incoming().end(), p), 0);
    // A full restart brings them back to their start places.
    bg->resetToCheckpoint();
    bg->restartLevel();
    EXPECT_TRUE(s.retired().empty());
    ASSERT_EQ(ofLayer(s, 8).size(), 18u);
    EXPECT_DOUBLE_EQ(s.pieces().back()->x + 0, s.pieces().back()->startX);
    // After the restart this update only stores her x; the next one moves the strip by 1000, so
    // the same two pieces have passed at the second checkpoint.
    at(1000);
    at(2000);
    bg->setCheckpoint();
    ASSERT_EQ(s.retired().size(), 2u);
    bg->startLevel();  // still level 0: kept
    EXPECT_EQ(s.retired().size(), 2u);
    // The level number is what decides. Once it is 1, startLevel drops the two retired pieces,
    // which leaves 34 - 2 = 32.
    levelManager::setLevelNum(1);
    bg->startLevel();
    EXPECT_TRUE(s.retired().empty());
    EXPECT_EQ(s.pieces().size(), 32u) << "the pieces not retired yet stay";
    // The same restart that brought the pieces back at level 0 must not bring them back now.
    bg->resetToCheckpoint();
    bg->restartLevel();
    EXPECT_EQ(s.pieces().size(), 32u);
}

// A preload list is worked off one item per call. The loader relies on the count and on an empty
// answer at the end, and startPreload begins the list anew.
TEST_F(Backgrounds, PreloadListsEndAndStayEndedUntilStartedAgain) {
    BackgroundModule* m = findBackground("bgCityscape");
    for (bool arg : {false, true}) {
        m->startPreload(arg);
        const int n = m->getNumFiles();
        // The intro strip adds three files to the cityscape's eight.
        EXPECT_EQ(n, arg ? 11 : 8);
        for (int i = 0; i < n; ++i) EXPECT_TRUE(m->preload().has_value());
        EXPECT_FALSE(m->preload().has_value());
        // Asked twice, because a list that started over after its end would answer with a file
        // again.
        EXPECT_FALSE(m->preload().has_value());
    }
    // For these backgrounds only the counts are checked; none of their files is loaded.
    for (auto [name, n] : std::vector<std::pair<const char*, int>>{{"bgIndustrial", 7},
                                                                   {"bgInnerIndustrial", 9},
                                                                   {"bgIntro", 4},
                                                                   {"bgForest", 11},
                                                                   {"bgAirport", 16},
                                                                   {"bgSpace", 3}}) {
        findBackground(name)->startPreload(false);
        EXPECT_EQ(findBackground(name)->getNumFiles(), n) << name;
    }
}

// Space is not built from parallax layers here: its group is looked up by name, and its pictures
// stay hidden until show is called.
TEST_F(Backgrounds, SpacePlanetsDriftByTinySharesAndShowOnlyOnShow) {
    open("bgSpace");
    eng::DisplayObject* g = h.find("background");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(eng::display::countVisibleLeaves(*static_cast<eng::Group*>(g)), 0);
    bg->show();
    EXPECT_EQ(eng::display::countVisibleLeaves(*static_cast<eng::Group*>(g)), 3);
    // One update is enough, with no storing update before it. The shares are tiny: 10000 units of
    // run move the second child by 5, to 345, and the third by 40, to 560.
    at(10000);
    const auto& kids = static_cast<eng::Group*>(g)->children();
    EXPECT_DOUBLE_EQ(kids[1]->x, 350 - 10000 * 0.0005);
    EXPECT_DOUBLE_EQ(kids[2]->x, 600 - 10000 * 0.004);
}

// ---- the airport ----

TEST_F(Backgrounds, AirportOpensAtTheActsPlaceForItsLevelOffset) {
    // Opened without an offset first, to pin the authored places, wrap widths and end limits that
    // the later airport tests calculate with.
    open("bgAirport");
    const Parallax& s = bgAirport::scenery();
    // Authored places at offset 0.
    EXPECT_DOUBLE_EQ(ofLayer(s, 12).front()->x, 3000);
    EXPECT_DOUBLE_EQ(ofLayer(s, 8).front()->x, 5200);
    // A wrap width of 0 marks a layer that does not repeat; its pieces pass once.
    EXPECT_DOUBLE_EQ(s.layer(8).wrapWidth, 0);
    EXPECT_NEAR(s.layer(3).wrapWidth, 1413.12, 1e-9);
    EXPECT_NEAR(s.layer(9).wrapWidth, 1380.5, 1e-9);
    EXPECT_NEAR(s.layer(14).wrapWidth, 2163.5, 1e-9);
    EXPECT_NEAR(s.layer(5).endLimit, 5960, 1e-9);
    // The next open replaces bg, so this scenery has to be cleaned here.
    bg->clean();

    // A later level of the act opened from the menu.
    const double offset = 50000;
    open("bgAirport", false, offset);
    const Parallax& t = bgAirport::scenery();
    for (const BackgroundPiece* p : t.pieces()) {
        const ParallaxLayer& l = t.layer(p->layer);
        // x still follows its world place, moved on by the layer's share of the offset.
        EXPECT_NEAR(p->x, p->worldX - offset * l.factor, 1e-6);
        // Layers 12 and 14 are left out: they have wrap widths too, but their run has ended before
        // 50000, so they are not expected back on the screen.
        if (l.wrapWidth > 0 && p->layer != 12 && p->layer != 14) {
            EXPECT_GE(p->right(), global::FAR_LEFT) << "repeating layer " << p->layer << " came round";
        }
    }
    // The runway lights and the cannister ended at 40000 and 42000 of run, and
    // the first three buildings of layer 8 (from 40000) have passed: left behind.
    EXPECT_TRUE(ofLayer(t, 12).empty());
    EXPECT_TRUE(ofLayer(t, 14).empty());
    EXPECT_EQ(ofLayer(t, 8).size(), 4u);
    // Six runway lights, one cannister and three buildings make 10 retired pieces, so 23 of the 33
    // remain in use.
    EXPECT_EQ(t.retired().size(), 6u + 1u + 3u);
    // A reset before the first checkpoint returns to where the level opened.
    const std::vector<double> opened = xs(t);
    at(0);
    for (double x = 0; x <= 3000; x += 10) at(x);
    // No checkpoint has been set yet, so the opening state itself has to serve as one.
    bg->resetToCheckpoint();
    EXPECT_EQ(xs(t), opened);
    bg->restartLevel();
    EXPECT_EQ(t.pieces().size(), 33u) << "retired pieces return at a restart";
    // Starting the level keeps the pieces the restart has just brought back.
    bg->startLevel();
    EXPECT_EQ(t.pieces().size(), 33u);
}

// Runs the whole act in steps of 10 and notes when layers come into view, to check the distances
// at which they enter and end.
TEST_F(Backgrounds, AirportLayersEnterAndEndAtTheirRunDistances) {
    open("bgAirport");
    const Parallax& s = bgAirport::scenery();
    // The visible flag alone is not enough, as a reset can leave it set on a piece left of the
    // screen; the edges are checked as well.
    auto anyShown = [&](int layer) {
        for (const BackgroundPiece* p : ofLayer(s, layer))
            if (p->visible() && p->x <= global::FAR_RIGHT && p->right() >= global::FAR_LEFT) return true;
        return false;
    };
    at(0);
    bool lightsSeen = false;
    // A value of -1 means not seen yet, which cannot be confused with a run distance.
    double firstLights = -1, lastLights = -1, firstLayer9 = -1;
    for (double run = 0; run <= 70000; run += 10) {
        at(run);
        if (anyShown(12)) {
            if (!lightsSeen) firstLights = run;
            lightsSeen = true;
            lastLights = run;
        }
        // A piece at layer-space x = D x factor reaches screen x 0 after a run of D.
        if (firstLayer9 < 0 && !ofLayer(s, 9).empty() && ofLayer(s, 9).front()->x <= 0) firstLayer9 = run;
        // Never beyond a layer's end limit.
        for (const BackgroundPiece* p : s.pieces()) {
            const ParallaxLayer& l = s.layer(p->layer);
            // A negative end limit means the layer has none. Otherwise a piece's right end in
            // world space must stay within it, whatever jumps it has made.
            if (l.endLimit >= 0) {
                ASSERT_LE(p->worldX + p->width, l.endLimit + 1e-9);
            }
        }
    }
    // The first light stands at 3000 and moves by 0.3 of her run, so it reaches the right edge at
    // 480 after (3000 - 480) / 0.3 = 8400.
    EXPECT_GT(firstLights, 8000);
    EXPECT_LT(firstLights, 10000);
    // The lights' limit of 12000 passes the left edge after 12000 / 0.3 = 40000 units of run.
    EXPECT_GT(lastLights, 38000);
    EXPECT_LT(lastLights, 40500);
    // The tolerance is one step of the loop, since the crossing is noticed up to 10 units late.
    EXPECT_NEAR(firstLayer9, 58000, 10);
    // Layer 9 repeats from then on.
    bool layer9Later = false;
    for (double run = 70000; run <= 110000; run += 10) {
        at(run);
        // Sightings count only past 100000, so the layer's entry near 58000 cannot satisfy the
        // check.
        if (run > 100000 && anyShown(9)) layer9Later = true;
    }
    EXPECT_TRUE(layer9Later);
}

// Unlike the cityscape, an airport piece makes several jumps in one update, but it stops before a
// jump that would carry it over its layer's end limit.
TEST_F(Backgrounds, AirportPieceJumpsAsOftenAsNeededInOneUpdateButNotPastItsLimit) {
    open("bgAirport");
    const Parallax& s = bgAirport::scenery();
    const BackgroundPiece* light = ofLayer(s, 12).front();  // world 3000, 256 wide, wrap 1536, limit 12000
    at(0);
    // After one jump the right edge would still be at -1208; after the second it is at 328, so the
    // piece stops there with its left edge at 72.
    at(20000);  // x = 3000 - 6000: two jumps bring it back within reach
    EXPECT_DOUBLE_EQ(light->worldX, 3000 + 2 * 1536);
    EXPECT_GE(light->right(), global::FAR_LEFT);
    // Five jumps in all end the piece at 10680 + 256 = 10936. A sixth would end at 12472, beyond
    // 12000, so it stays behind and hidden.
    at(60000);
    EXPECT_DOUBLE_EQ(light->worldX, 3000 + 5 * 1536) << "the last jump that still ends within 12000";
    EXPECT_LT(light->right(), global::FAR_LEFT);
    EXPECT_FALSE(light->visible());
    // With no jump left to make, passed pieces count as gone for good, and the checkpoint retires
    // both layers completely.
    bg->setCheckpoint();
    EXPECT_EQ(ofLayer(s, 12).size(), 0u);
    EXPECT_EQ(ofLayer(s, 8).size(), 0u) << "the buildings that pass once";
}

// While level 42 repeats a part, the near layers stand still so that the act's scenery does not
// run out, and the lights' end limit moves on instead.
TEST_F(Backgrounds, AirportHoldsItsNearLayersWhileLevel42Loops) {
    open("bgAirport");
    const Parallax& s = bgAirport::scenery();
    at(0);
    for (double run = 0; run <= 30000; run += 100) at(run);
    const double limitBefore = s.layer(12).endLimit;
    auto layerXs = [&](int layer) {
        std::vector<double> out;
        for (const BackgroundPiece* p : ofLayer(s, layer)) out.push_back(p->x);
        return out;
    };
    struct Case {
        int levelNum;
        bool loop;
        bool held;
    };
    double run = 30000;
    // Both conditions are needed: level 42 without a loop and a loop in level 43 must each scroll
    // normally.
    for (const Case& c : std::vector<Case>{{42, true, true}, {42, false, false}, {43, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.levelNum << (c.loop ? " looping" : ""));
        levelManager::setLevelNum(c.levelNum);
        if (c.loop) mapLoader::state().loopName = "loopPart";
        else mapLoader::state().loopName.reset();
        std::vector<std::vector<double>> before;
        // These five layers are the ones held; their positions are taken just before the single
        // step that is measured.
        for (int l : {8, 9, 10, 14, 15}) before.push_back(layerXs(l));
        const double lightX = ofLayer(s, 12).front()->x;
        const double limit = s.layer(12).endLimit;
        // The run carries on from case to case, so each case measures one move of 100.
        run += 100;
        at(run);
        size_t i = 0;
        for (int l : {8, 9, 10, 14, 15}) {
            if (c.held) {
                for (size_t k = 0; k < before[i].size(); ++k) EXPECT_NEAR(layerXs(l)[k], before[i][k], 1e-9) << l;
            } else {
                EXPECT_NE(layerXs(l), before[i]) << l;
            }
            ++i;
        }
        EXPECT_NE(ofLayer(s, 12).front()->x, lightX) << "the runway lights keep passing";
        // The lights move by 0.3 of her run, so a held step of 100 lifts their limit by 30,
        // exactly as far as they have moved.
        EXPECT_NEAR(s.layer(12).endLimit, limit + (c.held ? 100 * 0.3 : 0), 1e-9);
    }
    // The grown limit stays through resets.
    const double grown = s.layer(12).endLimit;
    // Makes sure the limit did grow, or the check after the restart would hold trivially.
    EXPECT_GT(grown, limitBefore);
    bg->resetToCheckpoint();
    bg->restartLevel();
    EXPECT_DOUBLE_EQ(s.layer(12).endLimit, grown);
}

// Loops long past the point where the lights would otherwise end, to show that the growing limit
// keeps them in view.
TEST_F(Backgrounds, AirportLongLoopKeepsTheRunwayLightsComing) {
    open("bgAirport");
    const Parallax& s = bgAirport::scenery();
    levelManager::setLevelNum(42);
    at(0);
    double run = 0;
    for (; run <= 30000; run += 50) at(run);
    // Set only after 30000 units, so the first part scrolls as usual. The 50000 looped units that
    // follow lift the limit from 12000 to 27000, ahead of the 24000 the lights have scrolled.
    mapLoader::state().loopName = "loopPart";
    bool shownLate = false;
    for (; run <= 80000; run += 50) {
        at(run);
        // Without the growth the lights would be gone after about 40000, so a sighting beyond
        // 60000 must come from it.
        if (run > 60000)
            for (const BackgroundPiece* p : ofLayer(s, 12))
                if (p->visible() && p->x <= global::FAR_RIGHT && p->right() >= global::FAR_LEFT) shownLate = true;
    }
    EXPECT_TRUE(shownLate);
}

// ---- the forest ----

class ForestFlash : public Backgrounds {
protected:
    const Parallax& s() const { return bgForest::scenery(); }
    // Clouds are numbered from 1 and stand at indexes 2 to 5 of the pieces, so the index is the
    // number plus one.
    const BackgroundPiece* cloud(int n) const { return s().pieces()[static_cast<size_t>(1 + n)]; }
    std::vector<const BackgroundPiece*> trees(int layer) const { return ofLayer(s(), layer); }
    // A tree is dark while its second image shows on top of the first, and lit when that image is
    // hidden. The row must have second images: the front trees have none, and this would
    // dereference null.
    static bool dark(const std::vector<const BackgroundPiece*>& row) {
        for (const BackgroundPiece* t : row)
            if (!t->bg2->isVisible) return false;
        return true;
    }
    // Runs frames of 1/60 s until the flash has begun; answers how many ran.
    int untilFlash(double x = 0) {
        // The limit of 399 frames, more than six seconds, keeps a flash that does not come from
        // hanging the test; the answer is then -1.
        for (int i = 1; i < 400; ++i) {
            at(x);
            if (bgForest::lightning().state == bgForest::Lightning::State::Flash) return i;
        }
        return -1;
    }
};

// Records a whole flash frame by frame, then compares the recorded pattern with the toggling
// expected of the cloud and of the trees behind it.
TEST_F(ForestFlash, AFlashTogglesEveryThirdFrameAndEndsWithThePlainCloudAndDarkTrees) {
    // Queued before the background opens, so that its first two random draws take these values.
    eng::rng::forceNext({0.0, 0.0});  // the shortest wait, cloud 1 (over the screen)
    open("bgForest");
    for (const BackgroundPiece* t : trees(5)) EXPECT_TRUE(t->bg1->isVisible && t->bg2->isVisible);
    EXPECT_FALSE(cloud(1)->bg2->isVisible);
    // The shortest wait is about 0.2 seconds, 12 frames; the range leaves room for rounding in the
    // summed frame times.
    const int waited = untilFlash();
    EXPECT_GE(waited, 12);
    EXPECT_LE(waited, 14);
    EXPECT_EQ(bgForest::lightning().cloud, 1);
    std::vector<bool> lightning;
    std::vector<bool> backDark;
    int frames = 0;
    // The frame limit ends the loop even if the flash does not.
    while (bgForest::lightning().state == bgForest::Lightning::State::Flash && frames < 100) {
        at(0);
        // Counted after the update, so the frame in which the flash ends is recorded too.
        ++frames;
        lightning.push_back(cloud(1)->bg2->isVisible);
        backDark.push_back(dark(trees(5)));
        EXPECT_NE(cloud(1)->bg1->isVisible, cloud(1)->bg2->isVisible) << "one of the two shows";
        EXPECT_TRUE(dark(trees(6))) << "cloud 1 never lights the mid trees";
    }
    // The flash lasts about half a second at 60 frames per second.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    ASSERT_GE(lightning.size(), 7u);
    EXPECT_TRUE(lightning[0]) << "a flash starts with the lightning";
    // Frames 0 to 2 are lit, 3 to 5 plain, 6 to 8 lit, and so on. The last recorded frame is left
    // out, because ending the flash sets the plain cloud whatever the pattern says.
    for (size_t i = 1; i + 1 < lightning.size(); ++i)
        EXPECT_EQ(lightning[i], (i / 3) % 2 == 0) << "frame " << i;
    // The back trees change in the same frame as the cloud: dark image off while the lightning
    // shows, on while it does not.
    for (size_t i = 0; i + 1 < lightning.size(); ++i) EXPECT_EQ(backDark[i], !lightning[i]) << "frame " << i;
    // Over: plain cloud, dark trees, waiting anew.
    EXPECT_TRUE(cloud(1)->bg1->isVisible);
    EXPECT_FALSE(cloud(1)->bg2->isVisible);
    EXPECT_TRUE(dark(trees(5)));
    EXPECT_EQ(bgForest::lightning().state, bgForest::Lightning::State::Init);
    for (const BackgroundPiece* t : trees(7)) EXPECT_EQ(t->bg2, nullptr) << "the front trees are one image";
}

// Puts a cloud's centre inside, on and outside the screen edges, and checks whether its row of
// trees is lit. The other row must stay dark in every case.
TEST_F(ForestFlash, OnlyACloudWhoseCentreIsStrictlyOverTheScreenLightsItsTrees) {
    struct Case {
        double forced;  // the cloud draw
        int cloud;
        double heroX;   // in capture mode: how far the scenery has moved
        bool lights;
    };
    // Cloud 1's centre starts at 307.2 (so at 0 after 307.2), cloud 2's at 921.6.
    for (const Case& c : std::vector<Case>{{0.0, 1, 0, true},
                                           {0.0, 1, 307.2, false},
                                           {0.0, 1, 307.2 - 480, false},
                                           {0.0, 1, 307.1, true},
                                           {0.3, 2, 0, false},
                                           {0.6, 3, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "cloud " << c.cloud << " moved " << c.heroX);
        // With capture mode on, every layer moves exactly with her, so heroX is also the distance
        // the cloud travels.
        menuDebug::setCaptureMode(true);
        eng::rng::forceNext({0.0, c.forced});
        open("bgForest");
        at(0);
        // The update before stored her x as 0, so this one shifts the clouds by the case's
        // distance; a negative one shifts them to the right.
        at(c.heroX);
        menuDebug::setCaptureMode(false);
        parallax::setHeroXForTests(c.heroX);
        // Her x stays the same during the wait, so the cloud is still where the case put it when
        // the flash begins.
        ASSERT_GT(untilFlash(c.heroX), 0);
        ASSERT_EQ(bgForest::lightning().cloud, c.cloud);
        at(c.heroX);  // the first toggle: lightning on
        // Clouds 1 and 2 light the back trees in layer 5; cloud 3 lights the mid trees in layer 6.
        const int row = c.cloud <= 2 ? 5 : 6;
        EXPECT_EQ(!dark(trees(row)), c.lights);
        EXPECT_TRUE(dark(trees(row == 5 ? 6 : 5)));
        bg->clean();
    }
    bg = nullptr;
}

// A reset in the middle of a flash must undo what the flash has toggled, or the lightning image
// and lit trees would stay on after the respawn.
TEST_F(ForestFlash, ADeathDuringAFlashLeavesNoLightningAndNoLitTrees) {
    eng::rng::forceNext({0.0, 0.0});
    open("bgForest");
    ASSERT_GT(untilFlash(), 0);
    // One frame into the flash the lightning is on, which the two checks below confirm before the
    // reset is tried.
    at(0);
    ASSERT_TRUE(cloud(1)->bg2->isVisible);
    ASSERT_FALSE(dark(trees(5)));
    bg->resetToCheckpoint();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(cloud(n)->bg1->isVisible);
        EXPECT_FALSE(cloud(n)->bg2->isVisible);
    }
    // Both images showing is the state init leaves: dark trees.
    for (int row : {5, 6})
        for (const BackgroundPiece* t : trees(row)) EXPECT_TRUE(t->bg1->isVisible && t->bg2->isVisible);
    // Back at Init, the lightning waits anew instead of carrying on with the broken-off flash.
    EXPECT_EQ(bgForest::lightning().state, bgForest::Lightning::State::Init);
}

// The sounds are loaded before the forest opens, because opening it is what starts the thunder.
TEST_F(ForestFlash, ThunderLoopsFromInit) {
    audioManager::resetModule();
    audioManager::loadSounds();
    audioManager::init();
    ASSERT_NE(audioManager::entry("Thunder"), nullptr);
    // Silent up to here, so the check after opening shows that the forest started it.
    EXPECT_FALSE(audioManager::entry("Thunder")->isPlaying);
    open("bgForest");
    EXPECT_TRUE(audioManager::entry("Thunder")->isPlaying);
    // Five seconds of play with a slow run, long enough for flashes to come and go.
    for (int i = 0; i < 300; ++i) at(i);
    EXPECT_TRUE(audioManager::entry("Thunder")->isPlaying) << "the forest never stops it";
    // Stops the loop before the module is reset, so no sound carries over into later tests.
    audioManager::stopAll();
    audioManager::resetModule();
}

}  // namespace

// ---- in the level screen ----

namespace {

// The first piece of a layer, or null if it has none. The similar helper in the Backgrounds
// fixture is protected and cannot be reached from the tests below.
const BackgroundPiece* ofLayerOf(const Parallax& s, int layer) {
    for (const BackgroundPiece* p : s.pieces())
        if (p->layer == layer) return p;
    return nullptr;
}

// The real frame loop into the test mode (the airport) on the small pit
// fixture: she runs, takes the checkpoint at 800, falls and respawns there.
class BackgroundInLevel : public ::testing::Test {
protected:
    eng::test::Harness h{quiet()};
    void SetUp() override {
        // The resource root is set before the names are reloaded and the app starts, so the small
        // fixture is in place when the level is opened.
        eng::files::setResourceRoot(std::string(KIVEXE_TEST_FIXTURES) + "/levelscreen/pit");
        levelManager::resetForTests();
        namesManager::reload();
        objectFactory::registerBuiltInTypes();
        appMain::start();
        appMain::setStartRequest(ScreenRequest::level("modeTest"));
        // Runs frames until the level reports a state; the limit turns a level that does not open
        // into a failure instead of a hang.
        for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
        ASSERT_TRUE(level::getState().has_value());
    }
    void TearDown() override {
        // The level screen is cleaned while the app is still running, and the sprites go after it
        // has stopped.
        level::screen().clean();
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
    }
    template <class F>
    bool until(F pred, int n = 2000) {
        // The condition is tested before each frame, so one that already holds runs no frame, and
        // once more after the last.
        for (int i = 0; i < n; ++i) {
            if (pred()) return true;
            h.frame();
        }
        return pred();
    }
};

// The same rules as in the tests above, but with the real level calling the background: order on
// the stage, movement with her run, and the return at a respawn.
TEST_F(BackgroundInLevel, SceneryIsBehindTheLevelFollowsHerRunAndReturnsToTheCheckpointAtARespawn) {
    const Parallax& s = bgAirport::scenery();
    ASSERT_EQ(s.pieces().size(), 33u);
    EXPECT_EQ(eng::display::stage().indexOf(s.group()), 0) << "behind every layer of the level";
    Character& hero = *level::getPlayer();
    const double x0 = hero.getBody().x;
    const BackgroundPiece* road = ofLayerOf(s, 11);
    const double road0 = road->x;
    // She must have run a measurable distance first: 200 units move the near road by 60.
    ASSERT_TRUE(until([&] { return hero.getBody().x >= x0 + 200; }));
    // The near road moves by 0.3 of her run (one frame of lag at most).
    EXPECT_NEAR(road0 - road->x, 0.3 * (hero.getBody().x - x0), 0.3 * 6);
    ASSERT_TRUE(until([&] { return hero.isDead(); }));
    std::vector<double> checkpoint;
    // The stored checkpoint places are read while she is dead, before the respawn puts the pieces
    // back.
    for (const BackgroundPiece* p : s.pieces()) checkpoint.push_back(p->checkpoint);
    // The respawn's frame: the scenery back at the checkpoint; her jump back
    // there does not move it (the next frames move it by her run again).
    ASSERT_TRUE(until([&] { return !hero.isDead() && level::getState() == std::optional<std::string>("play"); }));
    for (size_t i = 0; i < s.pieces().size(); ++i)
        EXPECT_DOUBLE_EQ(s.pieces()[i]->x, checkpoint[i]) ;
}

}  // namespace

namespace {

// The tutorial played through from start-up (the story answered by the
// automated test): its backdrop covers the screen's width in every frame of
// the run, to the frame that asks for story level 0.
TEST(TutorialBackdrop, CoversTheScreenThroughTheWholeTutorial) {
    // There is no fixture here, so the harness is a local and the test does its own setup and
    // cleanup, in the same order as the level fixture above.
    eng::test::Harness h{quiet()};
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    // Set before the app starts, so that the story is answered without input from the beginning.
    menuDebug::setAutoTest(true);
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeTutorial"));
    for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
    ASSERT_TRUE(level::getState().has_value());
    const Parallax& s = bgIntro::scenery();
    double farthest = 0;
    int uncovered = 0, frames = 0;
    // At most 36000 frames, ten minutes of play. The tutorial normally ends the loop by asking for
    // the next screen.
    for (; frames < 60 * 600 && !appMain::pendingRequest(); ++frames) {
        h.frame();
        if (!level::getPlayer()) break;
        farthest = std::max(farthest, level::getPlayer()->getBody().x);
        // The visible pieces, left to right, leave no gap on the screen.
        std::vector<std::pair<double, double>> spans;
        // Hidden pieces do not count as cover, even when they stand within the screen.
        for (const BackgroundPiece* p : s.pieces())
            if (p->visible()) spans.emplace_back(p->x, p->right());
        // Sorted by left edge, the spans can be joined in one pass from the left.
        std::sort(spans.begin(), spans.end());
        double reach = global::FAR_LEFT;
        // Reach is how far the cover goes without a gap. Spans -100..300 and 300..700 carry it
        // from 0 to 300 to 700; if the second began at 310, it would stay at 300 and the frame
        // would count as uncovered.
        for (const auto& [l, r] : spans)
            if (l <= reach + 1e-6) reach = std::max(reach, r);
        // Every uncovered frame is counted, but only the first is described, so a long gap does
        // not flood the report.
        if (reach < global::FAR_RIGHT - 1e-6 && uncovered++ == 0)
            ADD_FAILURE() << "frame " << frames << ": the backdrop ends at screen x " << reach << ", her x "
                          << level::getPlayer()->getBody().x;
    }
    EXPECT_EQ(uncovered, 0);
    // A run that hit the frame limit or lost the player ends the loop too, and is told apart here
    // by the missing request.
    EXPECT_TRUE(appMain::pendingRequest()) << "the tutorial ran to its end in " << frames << " frames, to x " << farthest;
    menuDebug::setAutoTest(false);
    level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    levelManager::resetForTests();
}

}  // namespace

// First makes an absurdly long move in a child process to show that the update ends, then checks
// in this process that a move of several wrap widths lands in the right place.
TEST_F(Backgrounds, AnyScrollIsOneStepAPieceJumpsAWholeNumberOfWrapWidthsAtOnce) {
    // She is carried 1e20 units in one frame (a speed factor gone wild):
    // walked one wrap width at a time, that update would never end. A child
    // process runs it, so a hang fails the test instead of stalling it.
    open("bgAirport");
    // The child gets its own copy of the opened scenery, so its huge move leaves the parent's
    // pieces untouched.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        at(0);
        at(1e20);
        const Parallax& s = bgAirport::scenery();
        bool ok = true;
        // Near 1e20 neighbouring doubles lie 16384 apart, so an exact landing cannot be expected;
        // the check asks for a finite place and allows an error of a million units.
        for (const BackgroundPiece* p : ofLayer(s, 3))  // clouds: wrap 1413.12, no end limit
            ok = ok && std::isfinite(p->x) && p->right() >= global::FAR_LEFT - 1e6;
        // Leaves at once, without destructors or exit handlers, so the child does not go on as a
        // second test run. Code 3 reports a wrong place.
        std::_Exit(ok ? 0 : 3);
    }
    int status = 0;
    bool ended = false;
    // 600 polls of 50 milliseconds make 30 seconds. The wait does not block, so the parent can
    // give up on a child that hangs.
    for (int i = 0; i < 600 && !ended; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) ::usleep(50000);
    }
    // A child still running is killed and then waited for, so that no process is left behind.
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the wrap walk did not end within 30 seconds";
    // A child that crashed was ended by a signal and did not exit, so it fails here as well as one
    // that returned 3.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The jumps land where one at a time would have: a cloud passed by three
    // and a half wrap widths comes back by four, in one update.
    const Parallax& s = bgAirport::scenery();
    const BackgroundPiece* cloud = ofLayer(s, 3).front();
    at(0);
    const double world = cloud->worldX, x = cloud->x, wrap = s.layer(3).wrapWidth;
    // Solved for the run that puts the cloud's right edge 3.5 wrap widths left of FAR_LEFT. Three
    // jumps would leave it half a width short; the fourth brings it half a width, about 707 units,
    // inside.
    const double run = (x + cloud->width - global::FAR_LEFT + 3.5 * wrap) / s.layer(3).factor;
    at(run);
    EXPECT_NEAR(cloud->worldX, world + 4 * wrap, 1e-6);
    EXPECT_GE(cloud->right(), global::FAR_LEFT);
    // Together with the check above this shows that the number of jumps is the smallest that
    // works: one jump more would put the right edge past this bound.
    EXPECT_LT(cloud->right(), global::FAR_LEFT + wrap);
}
