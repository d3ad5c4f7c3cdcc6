#pragma once
// The credits panel that the ending rolls up the screen: right-aligned black
// lines (role headings with their names, the thanks, the closing lines) and
// the measure of their height that the roll uses as its end point.
#include <string>
#include <vector>

#include "engine/Display.h"

namespace creditsManager {

// A new panel group (x = SCREEN_WIDTH - 35) with an empty lines group.
eng::GroupPtr init();
// The lines group emptied (a replay rolls fresh credits).
void reset();
// Makes every credit line and the two accent marks, then sets the height.
void loadCredits();
// The height of the credits, measured without making anything.
double getHeight();

// One credit line as the roll lays it out (tests and checks).
struct CreditLine {
    std::string text;
    double y;     // the line's bottom, in panel units
    double size;  // font size
};
const std::vector<CreditLine>& creditLines();
eng::GroupPtr linesGroup();

}  // namespace creditsManager
