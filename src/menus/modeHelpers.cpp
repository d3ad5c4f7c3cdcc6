/*
 * Turns an endless mode's name into its picture and its score text, using a table kept parallel to
 * global::MODES and one coin-mode test shared by prefix and suffix, so that a score carries one
 * mark or the other.
 */
#include "menus/modeHelpers.h"

#include "frame/global.h"

namespace menuOther {
namespace {

struct Picture {
    const char* file;
    double w, h;
};
// In MODES order.
constexpr Picture PICTURES[global::NUM_MODES] = {
    {"random_normal_screen.png", 153, 128}, {"gravity_wave_screen.png", 193, 175},
    {"random_hard_screen.png", 209, 106},   {"super_speed_screen.png", 177, 167},
    {"switch_screen.png", 186, 169},        {"random_insane_screen.png", 177, 185},
};

bool isCoinMode(const std::string& m) { return m == "modeGravity" || m == "modeSwitch"; }

}  // namespace

eng::ImagePtr getModeIcon(const std::string& modeName) {
    size_t index = 0;
    // PICTURES is indexed by the position found here, so MODES must not grow or be reordered
    // without it.
    for (size_t i = 0; i < global::MODES.size(); ++i)
        if (global::MODES[i] == modeName) index = i;
    const Picture& p = PICTURES[index];
    // Made on the stage's top; the caller moves it into its own group.
    auto img = eng::display::newImage(nullptr, std::string("sprites/UI/Other Modes/") + p.file,
                                      p.w * global::UI_SCALE, p.h * global::UI_SCALE);
    img->x = -117;
    img->y = -3;
    return img;
}

std::string getPrefix(const std::string& modeName) { return isCoinMode(modeName) ? "$" : ""; }
std::string getSuffix(const std::string& modeName) { return isCoinMode(modeName) ? "" : " m"; }
// A score of 12 in "modeSwitch" reads "$12"; in a mode outside the coin pair it reads "12 m".
std::string formatScore(const std::string& modeName, int score) {
    return getPrefix(modeName) + std::to_string(score) + getSuffix(modeName);
}

}  // namespace menuOther
