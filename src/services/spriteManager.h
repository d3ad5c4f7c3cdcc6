#pragma once
// spriteManager: the display-object pools and sprite sets of one level screen.
// initPools declares the pools for a mode and story level, the loading screen
// fills one per frame (preload), the level's init builds the sprite sets and
// gathers the free objects into the hidden holdingGroup (init); objects are
// then borrowed by key and given back, and the level's clean destroys it all.
#include <string>
#include <vector>
#include "engine/Display.h"
#include "engine/Sprite.h"
#include "services/DisplayObjectPool.h"
#include "services/FlashableSprite.h"

namespace spriteManager {

// Declares the pools of the mode and story level n (nothing is made yet) and
// makes a new hidden holdingGroup.
void initPools(const std::string& mode, int n);
// The number of declared pools (one loading step each).
int getNumFiles();
// Fills the next declared pool; false once every pool is filled.
bool preload();
// The key of the pool the last successful preload() filled.
const std::string& lastPreloaded();
// Builds the sprite sets of the mode, names each pool and moves every free
// object into the holdingGroup. n plays no part.
void init(const std::string& mode, int n);
// Does nothing; the level calls it every frame.
void update(double dt);

// A hidden object of the key's pool (as its last borrower left it), still in
// the holdingGroup when it came from the free list: position it, show it and
// insert it into a group of your own. A key no pool declares answers nothing
// (with an "ERROR: " line).
eng::DisplayObjectPtr getObject(const std::string& key);
// The same, as the two-image part it is (nothing for another kind of pool).
FlashableSpritePtr getFlashable(const std::string& key);
// Gives a borrowed object back to its pool and moves it into the holdingGroup.
// An object already given back, or one no pool lent, is ignored with an
// "ERROR: " line.
void freeObject(const eng::DisplayObjectPtr& object);
// The key of the pool an object was last taken from ("" for none).
std::string poolName(const eng::DisplayObject* object);

// The sprite set of the key, or nothing when none was built for this mode.
eng::SpriteSetPtr getSpriteSet(const std::string& key);

// Releases the sheets, destroys the pools and the sets, prints
// "ERROR: object not freed" once when the holdingGroup still holds a borrowed
// object, and removes the holdingGroup.
void clean();
// Prints every pool's high-water mark between two lines of 31 hyphens.
void getPoolStats();

// ---- for the loading screen, tools and tests ----
std::vector<std::string> declaredKeys();  // in fill order
const DisplayObjectPool* getPool(const std::string& key);
eng::Group* holdingGroup();
// A set over `count` frames of the sheet from firstFrame, cut to the frames
// the sheet has; sequences added to it are cut to the set.
eng::SpriteSetPtr makeSpriteSet(const eng::SpriteSheetPtr& sheet, int firstFrame, int count);
void addSequence(eng::SpriteSet& set, const std::string& name, int first, int count, double ms, int loop);

// Every declared pool key of the game (79), in table order; for tests.
std::vector<std::string> allPoolKeys();

}  // namespace spriteManager
