// The heroine: a posable figure drawn from joint angles, and the layout of
// her three packed sheets.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

enum class HeroSheet { Blue = 0, Red = 1, Walk = 2 };

int heroFrameCount(HeroSheet s);           // 114, 114, 107
std::string heroFrameName(HeroSheet s, int i);  // i from 0
// Draws frame i (from 0) into a 175 x 175 source frame at the origin.
void drawHeroFrame(cairo_t* cr, HeroSheet s, int i);

struct HeroRect {
    int x, y, w, h;
};
struct HeroFrameLayout {
    std::string name;
    HeroRect tex;    // in the sheet image (base pixels)
    HeroRect color;  // inside the 175 x 175 source frame
};
struct HeroSheetLayout {
    int width = 0, height = 0;
    std::vector<HeroFrameLayout> frames;
};

// Computes the trimmed, packed layout (slow path, used by --write-header).
HeroSheetLayout computeHeroLayout(HeroSheet s);
// The layout the game uses, from the committed frame table (empty when none).
HeroSheetLayout committedHeroLayout(HeroSheet s);
std::string heroHeaderText(const HeroSheetLayout layouts[3]);

// The same figure, larger, for the interface and the story panels.
// pose: 0 stand, 1 run, 2 jump, 3 slide, 4 dash, 5 leap, 6 walk, 7 ready.
enum class Person { TeoniBlue, TeoniRed, TeoniCasual, Dorran, Scientist, Mother, Father };
void drawPerson(cairo_t* cr, Person who, double x, double feetY, double height, double facing, int pose);
void drawHeroStanding(cairo_t* cr, double x, double feetY, double height, bool red, double facing, int pose);

}  // namespace art
