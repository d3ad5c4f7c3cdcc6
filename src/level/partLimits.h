#pragma once
// What one level part may hold. The part compiler refuses a source beyond
// these and the reader refuses such a map file, each with one "ERROR: " line,
// so a damaged or hand-made part can neither hang a level nor exhaust memory;
// a part within them plays at frame rate (bench/partLimits_bench.cpp).
// Sizes are game units (the map files hold them doubled).
namespace partLimits {

constexpr int MAX_RECORDS = 200;           // records in one part (the largest shipped part has 14)
constexpr double MAX_BLOCK_SIZE = 16384;   // a record's width and height (the largest shipped block is 3840)
constexpr double MAX_POSITION = 65536;     // how far a record's x and y lie from the part's origin
constexpr double MAX_PART_WIDTH = 65536;   // a part's width (the widest shipped part is 5120)
// A scaleSpeed trigger's factor on her run (the parts ship 1 and 1.5): at
// the largest she still runs less than half a tile a frame.
constexpr double MIN_SCALE_SPEED = 0;
constexpr double MAX_SCALE_SPEED = 4;

}  // namespace partLimits
