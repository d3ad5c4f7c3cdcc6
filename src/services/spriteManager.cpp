/*
 * Runs one level's display objects and sprite sets from two static tables. initPools picks the
 * pool rows that fit the mode and story level, preload fills those pools one per call, and init
 * builds the sheets and sets. After that getObject and freeObject move objects between a pool and
 * its borrower, while the lent map records which pool an object came from and whether it is out.
 * The hidden holding group is the parent of objects nobody has placed. clean ends the cycle, and
 * the next level starts again at initPools.
 */
#include "services/spriteManager.h"
#include <algorithm>
#include <map>
#include <unordered_map>
#include "engine/Log.h"
#include "frame/global.h"
#include "services/SpriteSheetData.h"

namespace spriteManager {
namespace {

using global::UI_SCALE;

// What a pool makes.
enum class Kind {
    Image,         // an image at the given size
    OwnSizeImage,  // an image at its own size
    TwoImage,      // a FlashableSprite of the two paths
    Square,        // a filled rectangle, no image
    ArrowSprite,   // a gravity-arrow sprite with a sheet of its own
};

// When a pool is declared.
enum class When {
    Always,       // every mode
    NotTutorial,  // every mode but the tutorial
    Coin,         // "modeGravity" or "modeSwitch"
    BigWheel,     // any mode but the story, or story level above 10
    Loops,        // any mode but the story, or story level above 30
    DoubleWheel,  // any mode but the story, or story level above 40
    Band1,        // story levels up to 10
    Band2,        // 11 to 20
    Band3,        // 21 to 30
    Band4,        // 31 to 40
    Band5,        // above 40
};

// One row of the pool table. kind decides which of the other fields count: makerFor ignores the
// size for an OwnSizeImage, the paths for a Square, and fill for anything but a Square.
struct PoolDef {
    // Must be unique in the table: pools.emplace keeps the first pool of a key, while fillList
    // would take the key a second time and count an extra loading step.
    const char* key;
    Kind kind;
    const char* path;
    const char* path2;  // second image (two-image pools)
    double w, h;
    // Passed to the pool as its size, but not a ceiling on loans: getObject also takes in an
    // object made when the pool had none free.
    int count;
    When when;
    eng::Color fill{};  // Square pools
};

// The pools of the game, in table order.
const std::vector<PoolDef>& poolTable() {
    // Built once, on the first call. Row order is the order of loading, so moving a row moves its
    // step on the loading screen. A path that a kind does not use is given as "" rather than null,
    // since the makers take std::string, which cannot be built from a null pointer.
    static const std::vector<PoolDef> table = {
        // Every mode.
        {"post1", Kind::Image, "sprites/post1.png", "", 8, 90, 34, When::Always},
        {"post2", Kind::Image, "sprites/post2.png", "", 8, 180, 34, When::Always},
        {"post3", Kind::Image, "sprites/post3.png", "", 8, 270, 34, When::Always},
        {"post4", Kind::Image, "sprites/post4.png", "", 8, 360, 34, When::Always},
        {"turret", Kind::TwoImage, "sprites/turret.png", "sprites/turret_wht.png", 16, 28, 80, When::Always},
        {"ground", Kind::Image, "sprites/ground.png", "", 64, 256, 50, When::Always},
        {"checkpoint", Kind::Image, "sprites/checkpoint.png", "", 64, 64, 2, When::Always},
        {"bigRed", Kind::OwnSizeImage, "sprites/particle/red.png", "", 0, 0, 5, When::Always},
        {"bigBlue", Kind::OwnSizeImage, "sprites/particle/blue.png", "", 0, 0, 5, When::Always},
        {"smallRed", Kind::Square, "", "", 3, 3, 5, When::Always, {250, 0, 0, 255}},
        {"smallBlue", Kind::Square, "", "", 3, 3, 5, When::Always, {0, 100, 250, 255}},
        {"flashRed", Kind::OwnSizeImage, "sprites/particle/flash_red.png", "", 0, 0, 3, When::Always},
        {"flashBlue", Kind::OwnSizeImage, "sprites/particle/flash_blue.png", "", 0, 0, 3, When::Always},
        // Every mode but the tutorial.
        {"ground_wide", Kind::Image, "sprites/ground_wide.png", "", 256, 256, 26, When::NotTutorial},
        {"flash_red", Kind::Image, "sprites/turret_flash_red.png", "", 16, 16, 20, When::NotTutorial},
        {"flash_blue", Kind::Image, "sprites/turret_flash_blue.png", "", 16, 16, 20, When::NotTutorial},
        {"laser_red", Kind::Image, "sprites/laser_red.png", "", 8, 8, 22, When::NotTutorial},
        {"laser_blue", Kind::Image, "sprites/laser_blue.png", "", 8, 8, 22, When::NotTutorial},
        {"arrow", Kind::ArrowSprite, "sprites/gravity.png", "", 32, 500, 42, When::NotTutorial},
        {"laserField_red", Kind::Image, "sprites/laserField_red.png", "", 64, 8, 8, When::NotTutorial},
        {"laserField_blue", Kind::Image, "sprites/laserField_blue.png", "", 64, 8, 8, When::NotTutorial},
        {"ceiling", Kind::Image, "sprites/ceiling1.png", "", 64, 128, 28, When::NotTutorial},
        {"ceiling_wide", Kind::Image, "sprites/ceiling_wide.png", "", 256, 128, 32, When::NotTutorial},
        {"float_section", Kind::Image, "sprites/float_section.png", "", 64, 64, 27, When::NotTutorial},
        {"float_section_wide", Kind::Image, "sprites/float_section_wide.png", "", 256, 64, 10, When::NotTutorial},
        {"platformLeft_blue", Kind::Image, "sprites/platformLeft_blue.png", "", 16, 32, 10, When::NotTutorial},
        {"platformLeft_red", Kind::Image, "sprites/platformLeft_red.png", "", 16, 32, 10, When::NotTutorial},
        {"platformRight_blue", Kind::Image, "sprites/platformRight_blue.png", "", 64, 32, 10, When::NotTutorial},
        {"platformRight_red", Kind::Image, "sprites/platformRight_red.png", "", 64, 32, 10, When::NotTutorial},
        {"platform_blue", Kind::Image, "sprites/platform_blue.png", "", 64, 32, 15, When::NotTutorial},
        {"platform_red", Kind::Image, "sprites/platform_red.png", "", 64, 32, 15, When::NotTutorial},
        {"platformWide_blue", Kind::Image, "sprites/platformWide_blue.png", "", 256, 32, 15, When::NotTutorial},
        {"platformWide_red", Kind::Image, "sprites/platformWide_red.png", "", 256, 32, 15, When::NotTutorial},
        {"springFeet", Kind::Image, "sprites/springfeet.png", "", 20, 20, 26, When::NotTutorial},
        {"bridge_cap", Kind::Image, "sprites/bridge_cap.png", "", 16, 16, 40, When::NotTutorial},
        {"bridge_light_red", Kind::Image, "sprites/bridge_light_red.png", "", 16, 16, 20, When::NotTutorial},
        {"bridge_light_blue", Kind::Image, "sprites/bridge_light_blue.png", "", 16, 16, 20, When::NotTutorial},
        {"bridge_section_red", Kind::Image, "sprites/bridge_section_red.png", "", 8, 32, 10, When::NotTutorial},
        {"bridge_section_blue", Kind::Image, "sprites/bridge_section_blue.png", "", 8, 32, 10, When::NotTutorial},
        {"bridge_end_red", Kind::Image, "sprites/bridge_end_red.png", "", 50, 34, 20, When::NotTutorial},
        {"bridge_end_blue", Kind::Image, "sprites/bridge_end_blue.png", "", 50, 34, 20, When::NotTutorial},
        {"bomb_red", Kind::Image, "sprites/bomb_red.png", "", 16, 16, 80, When::NotTutorial},
        {"bomb_blue", Kind::Image, "sprites/bomb_blue.png", "", 16, 16, 80, When::NotTutorial},
        {"bigTurret", Kind::TwoImage, "sprites/boss/boss1/boss1_cannon.png", "sprites/boss/boss1/boss1_cannon_wht.png",
         61, 75, 8, When::NotTutorial},
        {"smoke", Kind::Image, "sprites/particle/smoke.png", "", 128, 128, 1, When::NotTutorial},
        {"fire", Kind::Image, "sprites/particle/fire.png", "", 32, 32, 1, When::NotTutorial},
        {"target_mid", Kind::Image, "sprites/UI/target_mid.png", "", 300 * UI_SCALE, 38 * UI_SCALE, 1,
         When::NotTutorial},
        {"target_leftcap", Kind::Image, "sprites/UI/target_leftcap.png", "", 30 * UI_SCALE, 38 * UI_SCALE, 1,
         When::NotTutorial},
        {"target_rightcap", Kind::Image, "sprites/UI/target_rightcap.png", "", 30 * UI_SCALE, 38 * UI_SCALE, 1,
         When::NotTutorial},
        {"target_text", Kind::Image, "sprites/UI/target.png", "", 136 * UI_SCALE, 39 * UI_SCALE, 1, When::NotTutorial},
        // Outside the tutorial, under a further condition.
        {"coin", Kind::Image, "sprites/coin.png", "", 19, 19, 30, When::Coin},
        {"bigWheel", Kind::Image, "sprites/bigWheel.png", "", 195, 195, 5, When::BigWheel},
        {"loop1red", Kind::Image, "sprites/loop_booster_rd1.png", "", 31.5, 66, 30, When::Loops},
        {"loop1blue", Kind::Image, "sprites/loop_booster_bl1.png", "", 31.5, 66, 30, When::Loops},
        {"loop2red", Kind::Image, "sprites/loop_booster_rd2.png", "", 17.5, 65, 30, When::Loops},
        {"loop2blue", Kind::Image, "sprites/loop_booster_bl2.png", "", 17.5, 65, 30, When::Loops},
        {"loop3red", Kind::Image, "sprites/loop_booster_rd3.png", "", 15, 62, 30, When::Loops},
        {"loop3blue", Kind::Image, "sprites/loop_booster_bl3.png", "", 15, 62, 30, When::Loops},
        {"doubleWheel", Kind::Image, "sprites/doubleWheel.png", "", 197, 197, 17, When::DoubleWheel},
        {"doubleWheel_half", Kind::Image, "sprites/doubleWheel_half.png", "", 98, 98, 31, When::DoubleWheel},
        {"bigWheel_blue", Kind::Image, "sprites/bigWheel_blue.png", "", 98, 98, 3, When::DoubleWheel},
        {"bigWheel_red", Kind::Image, "sprites/bigWheel_red.png", "", 98, 98, 3, When::DoubleWheel},
        // The story mode, by the band of the story level.
        {"door", Kind::Image, "sprites/door.jpg", "", 9, 130, 5, When::Band1},
        {"doorBroken", Kind::Image, "sprites/door_broken.png", "", 41, 123, 5, When::Band1},
        {"boss1body", Kind::TwoImage, "sprites/boss/boss1/boss1_base.png", "sprites/boss/boss1/boss1_base_wht.png", 190,
         61, 1, When::Band1},
        {"boss2base", Kind::TwoImage, "sprites/boss/boss2/boss2_base.png", "sprites/boss/boss2/boss2_base_wht.png", 65.5,
         71, 1, When::Band2},
        {"boss2foot", Kind::TwoImage, "sprites/boss/boss2/boss2_foot.png", "sprites/boss/boss2/boss2_foot_wht.png", 126,
         71, 2, When::Band2},
        {"boss2thigh", Kind::TwoImage, "sprites/boss/boss2/boss2_thigh.png", "sprites/boss/boss2/boss2_thigh_wht.png", 46,
         54.5, 2, When::Band2},
        {"vat_body", Kind::Image, "sprites/vat/vat.png", "", 347, 245, 1, When::Band3},
        {"boss3base", Kind::TwoImage, "sprites/boss/boss3/boss3_base.png", "sprites/boss/boss3/boss3_base_wht.png", 49.5,
         31, 4, When::Band4},
        {"boss3blue", Kind::Image, "sprites/boss/boss3/boss3_blueshell.png", "", 48.5, 36, 4, When::Band4},
        {"boss3red", Kind::Image, "sprites/boss/boss3/boss3_redshell.png", "", 48.5, 36, 4, When::Band4},
        {"dorran", Kind::Image, "sprites/ship_dorran.png", "", 245.5, 196, 1, When::Band5},
        {"scorp_arm", Kind::TwoImage, "sprites/boss/final/scorp_arm.png", "sprites/boss/final/scorp_arm_wht.png", 131,
         105.5, 1, When::Band5},
        {"scorp_body", Kind::TwoImage, "sprites/boss/final/scorp_body.png", "sprites/boss/final/scorp_body_wht.png", 185,
         209, 1, When::Band5},
        {"scorp_frontfoot", Kind::TwoImage, "sprites/boss/final/scorp_frontfoot.png",
         "sprites/boss/final/scorp_frontfoot_wht.png", 93.5, 54, 2, When::Band5},
        {"scorp_circgen", Kind::TwoImage, "sprites/boss/final/scorp_circgen.png",
         "sprites/boss/final/scorp_circgen_wht.png", 103.5, 89.5, 1, When::Band5},
        {"scorp_neck", Kind::TwoImage, "sprites/boss/final/scorp_neck.png", "sprites/boss/final/scorp_neck_wht.png", 58.5,
         32.5, 1, When::Band5},
        {"scorp_head", Kind::TwoImage, "sprites/boss/final/scorp_head.png", "sprites/boss/final/scorp_head_wht.png", 60,
         53.5, 1, When::Band5},
    };
    return table;
}

// Outside the story n plays no part. The wheel and loop rules are open-ended, while the bands
// exclude one another: story level 35 gets BigWheel, Loops and Band4, but not DoubleWheel or
// Band3. A story level of 0 or less falls into Band1.
bool declared(When when, const std::string& mode, int n) {
    const bool tutorial = mode == "modeTutorial";
    const bool story = mode == "modeStory";
    switch (when) {
        case When::Always: return true;
        case When::NotTutorial: return !tutorial;
        case When::Coin: return mode == "modeGravity" || mode == "modeSwitch";
        // The tutorial has to be ruled out by name in this rule and the next two, because it is
        // not the story and would otherwise pass the !story half.
        case When::BigWheel: return !tutorial && (!story || n > 10);
        case When::Loops: return !tutorial && (!story || n > 30);
        case When::DoubleWheel: return !tutorial && (!story || n > 40);
        case When::Band1: return story && n <= 10;
        case When::Band2: return story && n >= 11 && n <= 20;
        case When::Band3: return story && n >= 21 && n <= 30;
        case When::Band4: return story && n >= 31 && n <= 40;
        case When::Band5: return story && n > 40;
    }
    return false;
}

// ---- sprite sets ----------------------------------------------------------

enum class SetWhen { NotTutorial, Story, Always, StoryOrTutorial, CoinModes };

// A named run of frames, numbered from 1 within the set and not within the sheet: addSequence fits
// first and count to the set's own length.
struct SeqDef {
    const char* name;
    int first, count;
    double ms;
    int loop;
};

// One row of the sprite set table. The table pointer, not the zero grid, decides how init cuts the
// sheet: when it is set, the function is called and the grid is ignored. An empty sequences list
// is allowed and gives a set of bare frames.
struct SetDef {
    const char* key;
    SetWhen when;
    const char* image;
    int gridW, gridH;                  // grid cut (0: a frame table)
    SpriteSheetData (*table)();        // frame-table cut
    int firstFrame, count;
    std::vector<SeqDef> sequences;
    double drawScale = 1;  // the largest scale its users draw its sprites at, when below 1
};

// The arrow and conveyor lists share their names but not their frames: blueOn is frame 1 here and
// frame 2 for the conveyors. Swapping the lists would give no message and show the wrong state.
const std::vector<SeqDef> kArrowSeqs = {
    {"blueOn", 1, 1, 10, 1}, {"blueOff", 2, 1, 10, 1}, {"redOn", 3, 1, 10, 1}, {"redOff", 4, 1, 10, 1}};
const std::vector<SeqDef> kConveyorSeqs = {
    {"blueOff", 1, 1, 10, 0}, {"blueOn", 2, 1, 10, 0}, {"redOff", 3, 1, 10, 0}, {"redOn", 4, 1, 10, 0}};
// Both names point at frame 1, so a one-frame ship answers to the same sequence names as shipA,
// whose open runs over five frames.
const std::vector<SeqDef> kShipSeqs = {{"closed", 1, 1, 100, 1}, {"open", 1, 1, 100, 1}};

// Declared ahead for the initializer below, which builds the table during static initialization.
// The table copies the sequence lists, so they must stay above that initializer: variables of one
// source file are initialized in the order they are written, and a list defined later would be
// copied before it was built.
const std::vector<SetDef>& setTable();

// A set drawn only below its own size keeps its sheet at that size, for every
// load of the image (the loading screen's preload included).
[[maybe_unused]] const bool kSheetScales = [] {
    // Three rows give a scale below 1. The limit is set per image, not per set, so a scale on one
    // of the four conveyor rows would reach the other three as well; rows that share an image need
    // to agree on it.
    for (const SetDef& d : setTable())
        if (d.drawScale < 1) eng::textures::setMaxDrawScale(d.image, d.drawScale);
    return true;
}();

const std::vector<SetDef>& setTable() {
    // Rows only name the frame-table functions, and no sheet is cut until init walks the table.
    // Two keys may cut one image differently, as upArrow at 128 by 32 and upArrowEnd at 96 by 32;
    // init makes a separate sheet for each.
    static const std::vector<SetDef> table = {
        {"upArrow", SetWhen::NotTutorial, "sprites/up_arrow.png", 128, 32, nullptr, 1, 4, kArrowSeqs},
        {"upArrowEnd", SetWhen::NotTutorial, "sprites/up_arrow.png", 96, 32, nullptr, 1, 4, kArrowSeqs},
        {"conveyor", SetWhen::NotTutorial, "sprites/conveyor.png", 0, 0, &_conveyor::getSpriteSheetData2, 1, 4,
         kConveyorSeqs},
        {"conveyorSm", SetWhen::NotTutorial, "sprites/conveyor.png", 0, 0, &_conveyorSm::getSpriteSheetData2, 1, 4,
         kConveyorSeqs},
        {"conveyorWide", SetWhen::NotTutorial, "sprites/conveyor.png", 0, 0, &_conveyorWide::getSpriteSheetData2, 1, 4,
         kConveyorSeqs},
        {"conveyorSmRight", SetWhen::NotTutorial, "sprites/conveyor.png", 0, 0, &_conveyorSm::getSpriteSheetData3, 1, 4,
         kConveyorSeqs},
        {"shipA", SetWhen::NotTutorial, "sprites/ship.png", 84, 90, nullptr, 1, 5,
         {{"closed", 1, 1, 100, 1}, {"open", 1, 5, 100, 1}}},
        {"ship_wht", SetWhen::NotTutorial, "sprites/ship_wht.png", 60, 64, nullptr, 1, 1, kShipSeqs},
        {"shipB", SetWhen::NotTutorial, "sprites/shipB.png", 64, 84, nullptr, 1, 1, kShipSeqs},
        {"sparks_blue", SetWhen::NotTutorial, "sprites/particle/sparks_bl.png", 128, 128, nullptr, 1, 16,
         {{"Default", 1, 16, 10, 1}}, 0.5},  // drawn at Laser::SPARK_SCALE
        {"sparks_red", SetWhen::NotTutorial, "sprites/particle/sparks_rd.png", 128, 128, nullptr, 1, 16,
         {{"Default", 1, 16, 10, 1}}, 0.5},  // drawn at Laser::SPARK_SCALE
        {"orb", SetWhen::Story, "sprites/special_pickup.png", 400, 228, nullptr, 1, 1, {}},
        {"orb_small", SetWhen::Story, "sprites/special_pickup_small.png", 80, 45, nullptr, 1, 1, {}},
        {"kivexe", SetWhen::Story, "sprites/kivexe.png", 64, 64, nullptr, 1, 15, {}},
        {"target_brackets", SetWhen::Story, "sprites/UI/target_brackets.png", 30, 54, nullptr, 1, 2, {}},
        {"bullet", SetWhen::Always, "sprites/bullet.png", 16, 32, nullptr, 1, 7, {}},
        {"blue_check", SetWhen::StoryOrTutorial, "sprites/blue_check.png", 78, 254, nullptr, 1, 10, {}},
        {"red_check", SetWhen::StoryOrTutorial, "sprites/red_check.png", 78, 254, nullptr, 1, 10, {}},
        {"white_check", SetWhen::StoryOrTutorial, "sprites/white_check.png", 78, 254, nullptr, 1, 20, {}},
        {"coinSpin", SetWhen::CoinModes, "sprites/coin_spin_35.png", 128, 128, nullptr, 1, 18, {}, 0.5},  // the coins spin at half size
    };
    return table;
}

// The mode alone decides, without the story level: the story builds the same sets at level 1 and
// level 50, and the tutorial gets just bullet and the three check sets.
bool setBuilt(SetWhen when, const std::string& mode) {
    switch (when) {
        case SetWhen::NotTutorial: return mode != "modeTutorial";
        case SetWhen::Story: return mode == "modeStory";
        case SetWhen::Always: return true;
        case SetWhen::StoryOrTutorial: return mode == "modeStory" || mode == "modeTutorial";
        case SetWhen::CoinModes: return mode == "modeGravity" || mode == "modeSwitch";
    }
    return false;
}

// ---- module state -----------------------------------------------------------

struct Lent {
    // Kept after the object is given back, so poolName still answers and a second freeObject can
    // name the pool in its message.
    std::string key;
    bool out = false;  // handed out and not given back since
    std::weak_ptr<eng::DisplayObject> object;  // so that a new object at a reused address is not taken for it
};

// A std::map does not move its elements, so the address getPool hands out stays good until
// initPools or clean clears the map.
std::map<std::string, DisplayObjectPool> pools;
// Keys of the declared pools in table order. fillCursor is the index of the next one to fill, so
// the two are reset together.
std::vector<std::string> fillList;
size_t fillCursor = 0;
std::string lastFilled;
std::map<std::string, eng::SpriteSetPtr> sets;
std::map<std::string, eng::SpriteSheetPtr> sheets;
eng::GroupPtr holding;
// Every object a pool has handed out, by address: its pool key and whether it
// is out now. A display object has no field of its own for this.
std::unordered_map<const eng::DisplayObject*, Lent> lent;

// Looked up when an object is made, not when its pool is declared, so a stored maker uses whatever
// group is current and does not keep an old one alive.
eng::Parent makerParent() { return holding ? eng::Parent(holding) : eng::Parent(); }

DisplayObjectPool::Maker makerFor(const PoolDef& def) {
    switch (def.kind) {
        case Kind::Image: {
            double w = def.w, h = def.h;
            return [w, h](const std::string& path, const std::string&) -> eng::DisplayObjectPtr {
                return eng::display::newImage(makerParent(), path, w, h);
            };
        }
        case Kind::OwnSizeImage:
            return [](const std::string& path, const std::string&) -> eng::DisplayObjectPtr {
                return eng::display::newImage(makerParent(), path);
            };
        case Kind::TwoImage: {
            double w = def.w, h = def.h;
            return [w, h](const std::string& path, const std::string& path2) -> eng::DisplayObjectPtr {
                return FlashableSprite::make(makerParent(), path, path2, w, h);
            };
        }
        case Kind::Square: {
            double w = def.w, h = def.h;
            eng::Color c = def.fill;
            return [w, h, c](const std::string&, const std::string&) -> eng::DisplayObjectPtr {
                // Offset by half the size so that the square sits around its own origin: a 3 by 3
                // one starts at -1.5, -1.5.
                auto r = eng::display::newRect(makerParent(), -w / 2, -h / 2, w, h);
                r->setFillColor(c.r, c.g, c.b, c.a);
                return r;
            };
        }
        case Kind::ArrowSprite: {
            int w = static_cast<int>(def.w), h = static_cast<int>(def.h);
            return [w, h](const std::string& path, const std::string&) -> eng::DisplayObjectPtr {
                // Each arrow has a sheet of its own, released with the sprite.
                auto sheet = eng::SpriteSheet::fromGrid(path, w, h);
                // Takes the first two cells, blue on 1 and red on 2. Should the image give a
                // single cell, the clamps in makeSpriteSet and addSequence put red on frame 1 too.
                auto set = makeSpriteSet(sheet, 1, 2);
                addSequence(*set, "blue", 1, 1, 10, 1);
                addSequence(*set, "red", 2, 1, 10, 1);
                return eng::display::newSprite(makerParent(), set);
            };
        }
    }
    return nullptr;
}

}  // namespace

// ---- declaring and filling -----------------------------------------------------

void initPools(const std::string& mode, int n) {
    // A level that was never cleaned leaves its pools behind: drop them first.
    if (holding || !pools.empty()) {
        for (auto& [key, pool] : pools) pool.clean();
        pools.clear();
        if (holding) holding->removeSelf();
        holding.reset();
    }
    // Records of the last level must go with its pools: a leftover object given back now is
    // reported as not lent instead of entering a new pool of the same key.
    lent.clear();
    fillList.clear();
    fillCursor = 0;
    lastFilled.clear();
    // Has to exist before preload runs, because the makers parent new objects to it; being
    // invisible, it keeps a freshly filled pool off the screen.
    holding = eng::display::newGroup();
    holding->isVisible = false;
    holding->name = "holdingGroup";
    for (const auto& def : poolTable()) {
        if (!declared(def.when, mode, n)) continue;
        pools.emplace(def.key, DisplayObjectPool(def.count, def.path, def.path2, makerFor(def)));
        fillList.push_back(def.key);
    }
}

int getNumFiles() { return static_cast<int>(fillList.size()); }

bool preload() {
    // The call that fills the last pool still returns true, and the false comes one call later.
    // The tutorial declares 13 pools, so calls 1 to 13 give true and call 14 gives false.
    if (fillCursor >= fillList.size()) return false;
    const std::string& key = fillList[fillCursor++];
    auto it = pools.find(key);
    if (it != pools.end()) it->second.init();
    lastFilled = key;
    return true;
}

// A reference to the module's own string, so its text changes with the next successful preload;
// copy it to keep it. initPools empties it.
const std::string& lastPreloaded() { return lastFilled; }

void init(const std::string& mode, int /*n*/) {
    for (const auto& def : setTable()) {
        if (!setBuilt(def.when, mode)) continue;
        eng::SpriteSheetPtr sheet = def.table ? def.table().makeSheet(def.image, def.drawScale)
                                              : eng::SpriteSheet::fromGrid(def.image, def.gridW, def.gridH, def.drawScale);
        auto set = makeSpriteSet(sheet, def.firstFrame, def.count);
        // Must follow makeSpriteSet, since sequences are cut to the length the set ended up with:
        // if a sheet had 10 frames for the 16 of sparks_red, Default would run over 10.
        for (const auto& s : def.sequences) addSequence(*set, s.name, s.first, s.count, s.ms, s.loop);
        sheets[def.key] = sheet;
        sets[def.key] = set;
    }
    if (!holding) {
        holding = eng::display::newGroup();
        holding->isVisible = false;
        holding->name = "holdingGroup";
    }
    for (auto& [key, pool] : pools) {
        pool.poolId = key;
        pool.addToGroup(*holding);
    }
}

void update(double /*dt*/) {}

// ---- lending ----------------------------------------------------------------------

eng::DisplayObjectPtr getObject(const std::string& key) {
    auto it = pools.find(key);
    if (it == pools.end()) {
        eng::log::print("ERROR: spriteManager.getObject: no pool for key " + key);
        return nullptr;
    }
    auto obj = it->second.get();
    // The pool itself can come back with nothing; the caller then gets null without a message,
    // unlike for an unknown key.
    if (!obj) return nullptr;
    // A new object made on a miss joins the holdingGroup like the others.
    if (holding && !obj->parent()) holding->insert(obj);
    lent[obj.get()] = Lent{key, true, obj};
    return obj;
}

FlashableSpritePtr getFlashable(const std::string& key) {
    auto obj = getObject(key);
    auto fs = std::dynamic_pointer_cast<FlashableSprite>(obj);
    if (obj && !fs) {
        eng::log::print("ERROR: spriteManager.getFlashable: pool " + key + " holds no two-image parts");
        // Given back at once, because the caller receives null and would have no way to return the
        // object, which would stay marked as out.
        freeObject(obj);
    }
    return fs;
}

void freeObject(const eng::DisplayObjectPtr& object) {
    if (!object) return;
    auto it = lent.find(object.get());
    // The map is keyed by bare address. If the recorded object has died and another now lives
    // there, lock() no longer matches, so the stale record is dropped and the newcomer is refused
    // below as not lent.
    if (it != lent.end() && it->second.object.lock() != object) {
        lent.erase(it);
        it = lent.end();
    }
    if (it == lent.end()) {
        eng::log::print("ERROR: spriteManager.freeObject: object was not lent by a pool");
        return;
    }
    if (!it->second.out) {
        // Giving it back twice would put it on the free list twice, and two
        // borrowers would then share one object.
        eng::log::print("ERROR: spriteManager.freeObject: object already freed to " + it->second.key);
        return;
    }
    auto pit = pools.find(it->second.key);
    if (pit == pools.end()) {
        eng::log::print("ERROR: spriteManager.freeObject: no pool for key " + it->second.key);
        return;
    }
    it->second.out = false;
    pit->second.free(object);
    // Skipped when the borrower left the object in the holding group, so it is not inserted there
    // a second time.
    if (holding && object->parent() != holding.get()) holding->insert(object);
}

std::string poolName(const eng::DisplayObject* object) {
    // The pointer is only compared, never followed, so null or the address of a destroyed object
    // gives "". The lock() test keeps a new object at an old address from getting the old key.
    auto it = lent.find(object);
    if (it == lent.end() || it->second.object.lock().get() != object) return {};
    return it->second.key;
}

eng::SpriteSetPtr getSpriteSet(const std::string& key) {
    auto it = sets.find(key);
    // Null is an ordinary answer here and prints nothing, for example for orb outside the story.
    return it == sets.end() ? nullptr : it->second;
}

// ---- the end of a level -------------------------------------------------------------

void clean() {
    // A set that a caller still holds outlives the maps cleared below, but its sheet is disposed
    // here, so nothing should draw from it afterwards.
    for (auto& [key, sheet] : sheets)
        if (sheet) sheet->dispose();
    for (auto& [key, pool] : pools) pool.clean();
    sheets.clear();
    sets.clear();
    pools.clear();
    fillList.clear();
    fillCursor = 0;
    lent.clear();
    if (holding) {
        // Has to come after the pools are cleaned, or their free objects would be counted too. A
        // borrowed object that was moved to another group is not a child here and is not counted.
        if (holding->numChildren() > 0) eng::log::print("ERROR: object not freed");
        holding->removeSelf();
        holding.reset();
    }
}

void getPoolStats() {
    const std::string rule(31, '-');
    eng::log::print(rule);
    // Goes through fillList, not the map, so the lines come in table order rather than
    // alphabetically; after clean the list is empty and just the two rules are printed.
    for (const auto& key : fillList) {
        auto it = pools.find(key);
        if (it == pools.end()) continue;
        eng::log::print(it->second.poolId + " " + std::to_string(it->second.getCount()));
    }
    eng::log::print(rule);
}

std::vector<std::string> declaredKeys() { return fillList; }

const DisplayObjectPool* getPool(const std::string& key) {
    auto it = pools.find(key);
    return it == pools.end() ? nullptr : &it->second;
}

// Null until initPools or init has made the group, and again after clean. Ownership stays with the
// module.
eng::Group* holdingGroup() { return holding.get(); }

eng::SpriteSetPtr makeSpriteSet(const eng::SpriteSheetPtr& sheet, int firstFrame, int count) {
    // have is 0 for a missing or empty sheet. The requested count is then kept, so a set of 15
    // frames stays 15 long with no image behind it.
    int have = sheet ? sheet->frameCount() : 0;
    if (firstFrame < 1) firstFrame = 1;
    if (have > 0) {
        if (firstFrame > have) firstFrame = have;
        // firstFrame has to be settled before this, as the count is measured from it. With 4
        // frames, a request for 3 from frame 3 becomes 2, and a start at 9 is moved to 4 with a
        // count of 1.
        count = std::min(count, have - firstFrame + 1);
    }
    if (count < 1) count = 1;
    return std::make_shared<eng::SpriteSet>(sheet, firstFrame, count);
}

void addSequence(eng::SpriteSet& set, const std::string& name, int first, int count, double ms, int loop) {
    // At least 1, because std::clamp needs an upper bound no lower than its lower one. With first
    // held to 1..have, have - first + 1 is at least 1 as well. In a set of 4, first 3 with count
    // 16 gives frames 3 and 4.
    int have = std::max(1, set.count());
    first = std::clamp(first, 1, have);
    count = std::clamp(count, 1, have - first + 1);
    set.addSequence(name, first, count, ms, loop);
}

std::vector<std::string> allPoolKeys() {
    // Lists the table without regard to mode, so unlike declaredKeys it works before initPools. No
    // single level declares all of these, as the story bands exclude one another.
    std::vector<std::string> out;
    for (const auto& d : poolTable()) out.push_back(d.key);
    return out;
}

}  // namespace spriteManager
