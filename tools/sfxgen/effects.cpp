/*
 * Turns a table of layered sound recipes into finished stereo buffers. renderEffect takes one
 * Effect, lets renderLayer add each layer into a mono buffer, adds the shouted word where it is
 * asked for, then applies reverb, closes the loop or fades the end, and sets the loudness.
 * Randomness comes from generators seeded by the effect's key or a fixed number, so the same entry
 * gives the same samples each time. Loops are rendered longer than their final length, and
 * foldLoop blends that surplus into the start. The loudness step comes last, because the earlier
 * steps change the level.
 */
#include "effects.hpp"

#include <algorithm>
#include <cmath>

// The tables below name only the fields that differ from the defaults; the
// rest keep their default member initialisers on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace sfx {

namespace {

using W = Wave;

// Metal and bell partial sets (ratios of a struck bar / plate and a bell).
const std::vector<Partial> kBell = {{1.0, 1.0, 1.2}, {2.0, 0.5, 0.9}, {3.01, 0.3, 0.6}, {4.2, 0.2, 0.4}, {5.43, 0.1, 0.3}};
// Each entry is a ratio to the layer's pitch, an amplitude and a decay time in seconds. In
// metalimpact, with f0 = 210, the second partial sounds at 2.76 * 210, about 580 Hz, and the
// higher ones die away sooner.
const std::vector<Partial> kMetal = {{1.0, 1.0, 1.4}, {2.76, 0.7, 1.0}, {5.40, 0.5, 0.7}, {8.93, 0.35, 0.5}, {13.34, 0.2, 0.3}};
const std::vector<Partial> kPlate = {{1.0, 0.8, 0.5}, {1.59, 0.9, 0.45}, {2.14, 0.6, 0.4}, {2.30, 0.5, 0.35}, {2.65, 0.5, 0.3}, {3.16, 0.3, 0.25}};

}  // namespace

// The table of the game's effects, one per sound key, in the game's loading
// order. Paths keep the game's own spellings.
const std::vector<Effect>& effectTable() {
    // Each row holds key, path, length in seconds, loop flag and layers, then optionally reverb
    // level, loudness trim in dB and a custom voice. The key seeds the noise in renderEffect, so
    // renaming one changes how its random parts sound. Fields inside a layer have to follow the
    // order in which Layer declares them, as designated initialisers require. The rows read kBell,
    // kMetal and kPlate on the first call, so that call must come after this file's globals are
    // built, from main for instance.
    static const std::vector<Effect> table = {
        // --- interface ---
        {"end_lvl_button_press", "sounds/UI/end_lvl_button_press.mp3", 0.18, false, {
            {.wave = W::Square, .f0 = 880, .f1 = 560, .slide = 0.05, .a = 0.001, .h = 0.02, .d = 0.08, .duty = 0.3, .lp = 5000},
            {.wave = W::Noise, .f0 = 6000, .a = 0.0005, .h = 0.003, .d = 0.02, .hp = 2000, .gain = -8},
        }},
        {"end_lvl_button_reveal", "sounds/UI/end_lvl_button_reveal.mp3", 0.55, false, {
            {.wave = W::Triangle, .f0 = 660, .f1 = 1320, .slide = 0.25, .a = 0.01, .h = 0.15, .d = 0.3, .vib = 0.3, .vibHz = 12},
            {.at = 0.08, .wave = W::Sine, .f0 = 1760, .a = 0.005, .h = 0.02, .d = 0.35, .arpAt = 0.06, .arpMul = 1.335, .gain = -6},
        }, 0.25},
        {"exit_menu", "sounds/UI/exit_menu.mp3", 0.22, false, {
            {.wave = W::Square, .f0 = 720, .f1 = 340, .slide = 0.12, .a = 0.002, .h = 0.04, .d = 0.12, .duty = 0.25, .lp = 4000},
        }},
        {"lvl_intro", "sounds/UI/lvl_intro.mp3", 0.9, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.25, .h = 0.05, .d = 0.5, .bp = 400, .bpEnd = 4000, .bpQ = 1.5, .gain = -2},
            {.at = 0.28, .wave = W::Saw, .f0 = 220, .a = 0.005, .h = 0.1, .d = 0.45, .lp = 3000, .lpEnd = 600, .gain = -4},
            {.at = 0.28, .wave = W::Saw, .f0 = 329.6, .a = 0.005, .h = 0.1, .d = 0.45, .lp = 3000, .lpEnd = 600, .gain = -6},
            {.at = 0.28, .wave = W::Saw, .f0 = 440, .a = 0.005, .h = 0.1, .d = 0.45, .lp = 3000, .lpEnd = 600, .gain = -7},
        }, 0.2},
        {"lvl_select_but", "sounds/UI/lvl_select_but.mp3", 0.3, false, {
            {.wave = W::Square, .f0 = 523.25, .a = 0.002, .h = 0.1, .d = 0.15, .duty = 0.5, .dutyEnd = 0.2, .lp = 5000, .arpAt = 0.06, .arpMul = 1.5},
        }},
        {"menu_but1", "sounds/UI/menu_but1.mp3", 0.15, false, {
            {.wave = W::Sine, .f0 = 1100, .f1 = 800, .slide = 0.05, .a = 0.001, .h = 0.02, .d = 0.09},
            {.wave = W::Triangle, .f0 = 2200, .a = 0.001, .h = 0.005, .d = 0.03, .gain = -8},
        }},
        {"menu_movement", "sounds/UI/menu_movement.mp3", 0.16, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.02, .h = 0.02, .d = 0.09, .bp = 1800, .bpEnd = 4500, .bpQ = 2.5},
            {.wave = W::Sine, .f0 = 1400, .a = 0.001, .h = 0.01, .d = 0.03, .gain = -9},
        }},
        {"end_lvl_whiteout", "sounds/UI/lvl_summary/end_lvl_whiteout.mp3", 1.6, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.35, .h = 0.05, .d = 1.1, .curve = 2.0, .lp = 300, .lpEnd = 9000},
            {.at = 0.35, .wave = W::Sine, .f0 = 90, .f1 = 40, .slide = 0.6, .a = 0.005, .h = 0.1, .d = 0.9, .gain = -3},
            {.at = 0.35, .wave = W::Triangle, .f0 = 1760, .a = 0.01, .h = 0.05, .d = 0.8, .vib = 0.2, .vibHz = 9, .gain = -14},
        }, 0.35},
        {"letter_popup", "sounds/UI/lvl_summary/letter_popup.mp3", 0.2, false, {
            {.wave = W::Sine, .f0 = 380, .f1 = 950, .slide = 0.06, .a = 0.002, .h = 0.04, .d = 0.1},
            {.wave = W::Noise, .f0 = 20000, .a = 0.0005, .h = 0.002, .d = 0.01, .hp = 3000, .gain = -10},
        }},
        {"special_pickup", "sounds/UI/lvl_summary/special_pickup.mp3", 1.0, false, {
            {.wave = W::Sine, .f0 = 1318.5, .a = 0.002, .h = 0.02, .d = 0.8, .partials = kBell},
            {.wave = W::Triangle, .f0 = 659.25, .a = 0.002, .h = 0.03, .d = 0.05, .rep = 0.05, .gain = -8},
            {.at = 0.05, .wave = W::Triangle, .f0 = 987.8, .a = 0.002, .h = 0.03, .d = 0.3, .gain = -8},
        }, 0.3},
        {"text_type", "sounds/UI/lvl_summary/text_type.mp3", 0.56, true, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.0005, .h = 0.002, .d = 0.018, .curve = 2.0, .bp = 3200, .bpQ = 3.0, .rep = 0.07, .jitter = 3.0, .lag = 0.012, .accent = 6.0},
            {.wave = W::Sine, .f0 = 1900, .a = 0.0005, .h = 0.001, .d = 0.012, .rep = 0.07, .jitter = 2.0, .lag = 0.012, .accent = 6.0, .gain = -10},
        }, 0.0, -5.0},
        {"boss_title_beep", "sounds/UI/boss_title_beep.mp3", 0.45, false, {
            {.wave = W::Square, .f0 = 988, .a = 0.003, .h = 0.22, .d = 0.12, .duty = 0.5, .lp = 3500},
            {.wave = W::Square, .f0 = 494, .a = 0.003, .h = 0.22, .d = 0.12, .duty = 0.25, .lp = 2000, .gain = -8},
        }, 0.2},

        // --- story props ---
        {"bullshit", "sounds/Props/bullshit.mp3", 0.8, false, {}, 0.15, 0.0, Custom::Shout},
        {"cell_phone", "sounds/Props/cell_phone.mp3", 2.3, false, {
            {.len = 0.8, .wave = W::Sine, .f0 = 1250, .a = 0.01, .h = 0.77, .d = 0.02, .vib = 2.0, .vibHz = 20, .gain = -2},
            {.at = 1.2, .len = 0.8, .wave = W::Sine, .f0 = 1250, .a = 0.01, .h = 0.77, .d = 0.02, .vib = 2.0, .vibHz = 20, .gain = -2},
            {.len = 0.8, .wave = W::Square, .f0 = 1250, .a = 0.01, .h = 0.77, .d = 0.02, .vib = 2.0, .vibHz = 20, .lp = 2500, .gain = -16},
            {.at = 1.2, .len = 0.8, .wave = W::Square, .f0 = 1250, .a = 0.01, .h = 0.77, .d = 0.02, .vib = 2.0, .vibHz = 20, .lp = 2500, .gain = -16},
        }, 0.1},
        {"deep_drum", "sounds/Props/deep_drum.mp3", 1.8, false, {
            {.wave = W::Sine, .f0 = 95, .f1 = 42, .slide = 0.35, .a = 0.002, .h = 0.05, .d = 1.5, .curve = 2.0},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.01, .d = 0.25, .lp = 350, .gain = -4},
            {.wave = W::Triangle, .f0 = 190, .f1 = 85, .slide = 0.2, .a = 0.002, .h = 0.02, .d = 0.4, .gain = -10},
        }, 0.35},
        {"drum_hit", "sounds/Props/drum_hit.mp3", 0.7, false, {
            {.wave = W::Sine, .f0 = 200, .f1 = 115, .slide = 0.08, .a = 0.001, .h = 0.02, .d = 0.35},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.01, .d = 0.22, .curve = 2.0, .bp = 1800, .bpQ = 0.8, .gain = -3},
        }, 0.3},
        {"incoming_download", "sounds/Props/incoming_download.mp3", 1.0, false, {
            {.len = 0.8, .wave = W::Square, .f0 = 1200, .a = 0.002, .h = 0.02, .d = 0.02, .duty = 0.25, .lp = 4000, .rep = 0.05, .jitter = 7.0},
            {.wave = W::Sine, .f0 = 400, .f1 = 1600, .slide = 0.8, .a = 0.05, .h = 0.65, .d = 0.2, .gain = -8},
        }, 0.15},
        {"swoosh_fast", "sounds/Props/swoosh_fast.mp3", 0.45, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.12, .h = 0.02, .d = 0.28, .curve = 1.2, .bp = 500, .bpEnd = 5000, .bpQ = 1.8},
        }},

        // --- heroine ---
        {"bullet_pelt", "sounds/Character/bullet_pelt.mp3", 0.15, false, {
            {.wave = W::Sine, .f0 = 650, .f1 = 220, .slide = 0.06, .a = 0.001, .h = 0.01, .d = 0.08},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.005, .d = 0.05, .lp = 1800, .gain = -6},
        }},
        {"death", "sounds/Character/death.mp3", 1.3, false, {
            {.wave = W::Saw, .f0 = 700, .f1 = 55, .slide = 0.9, .a = 0.002, .h = 0.2, .d = 0.9, .vib = 0.8, .vibHz = 14, .lp = 3000, .lpEnd = 400},
            {.wave = W::Noise, .f0 = 900, .a = 0.002, .h = 0.1, .d = 0.8, .curve = 2.0, .lp = 2500, .lpEnd = 300, .gain = -4},
            {.len = 0.48, .wave = W::Square, .f0 = 1046, .a = 0.002, .h = 0.03, .d = 0.05, .duty = 0.25, .rep = 0.08, .jitter = -2.0, .gain = -12},
        }, 0.2},
        {"energy_land", "sounds/Character/energy_land.mp3", 0.45, false, {
            {.wave = W::Sine, .f0 = 130, .f1 = 60, .slide = 0.1, .a = 0.001, .h = 0.03, .d = 0.2},
            {.wave = W::Square, .f0 = 240, .f1 = 120, .slide = 0.25, .a = 0.001, .h = 0.05, .d = 0.3, .vib = 1.5, .vibHz = 30, .duty = 0.3, .lp = 2500, .lpEnd = 500, .gain = -6},
        }, 0.1},
        {"jump", "sounds/Character/jump.mp3", 0.24, false, {
            {.wave = W::Square, .f0 = 290, .f1 = 720, .slide = 0.16, .a = 0.002, .h = 0.06, .d = 0.14, .duty = 0.3, .dutyEnd = 0.5, .lp = 4500},
        }},
        {"land", "sounds/Character/land.mp3", 0.16, false, {
            {.wave = W::Sine, .f0 = 160, .f1 = 70, .slide = 0.05, .a = 0.001, .h = 0.01, .d = 0.1},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.005, .d = 0.06, .lp = 900, .gain = -3},
        }},
        {"speed_slide", "sounds/Character/speed_slide.mp3", 1.0, true, {
            {.len = 1.3, .wave = W::Noise, .f0 = 20000, .a = 0.01, .h = 1.2, .d = 0.09, .bp = 2600, .bpQ = 2.0, .tremHz = 8, .trem = 0.3},
            {.len = 1.3, .wave = W::Saw, .f0 = 110, .a = 0.01, .h = 1.2, .d = 0.09, .vib = 0.3, .vibHz = 5, .lp = 700, .gain = -8},
        }, 0.0, -3.0},
        {"checkpoint", "sounds/Checkpoint/checkpoint.mp3", 1.2, false, {
            {.wave = W::Sine, .f0 = 784, .a = 0.002, .h = 0.02, .d = 0.6, .partials = kBell},
            {.at = 0.12, .wave = W::Sine, .f0 = 1174.7, .a = 0.002, .h = 0.02, .d = 0.9, .partials = kBell},
            {.wave = W::Square, .f0 = 392, .a = 0.002, .h = 0.1, .d = 0.2, .duty = 0.25, .lp = 2000, .arpAt = 0.12, .arpMul = 1.5, .gain = -10},
        }, 0.3},

        // --- enemies ---
        {"fan_shots", "sounds/Enemies/Fan_shots.mp3", 0.4, false, {
            {.len = 0.2, .wave = W::Square, .f0 = 1400, .f1 = 350, .slide = 0.05, .a = 0.001, .h = 0.01, .d = 0.04, .duty = 0.3, .lp = 5000, .rep = 0.05, .jitter = 2.0},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.01, .d = 0.2, .lp = 2500, .gain = -8},
        }, 0.15},
        {"flier_lasershots", "sounds/Enemies/flier_lasershots.mp3", 0.64, true, {
            {.wave = W::Square, .f0 = 1600, .f1 = 420, .slide = 0.09, .a = 0.001, .h = 0.02, .d = 0.08, .duty = 0.4, .dutyEnd = 0.1, .lp = 6000, .rep = 0.16, .jitter = 1.5},
        }, 0.1, -2.0},
        {"laser_burn", "sounds/Enemies/laser_burn.mp3", 1.0, true, {
            {.len = 1.3, .wave = W::Noise, .f0 = 4000, .a = 0.01, .h = 1.2, .d = 0.09, .bp = 3000, .bpQ = 1.2, .tremHz = 13, .trem = 0.5},
            {.len = 1.3, .wave = W::Saw, .f0 = 60, .a = 0.01, .h = 1.2, .d = 0.09, .lp = 1200, .gain = -6},
            {.wave = W::Noise, .f0 = 20000, .a = 0.0005, .h = 0.002, .d = 0.01, .hp = 4000, .rep = 0.045, .jitter = 5.0, .gain = -6},
        }, 0.0, -2.0},
        {"laser_hum", "sounds/Enemies/laser_hum.mp3", 1.0, true, {
            {.len = 1.3, .wave = W::Saw, .f0 = 55, .a = 0.01, .h = 1.2, .d = 0.09, .lp = 900, .tremHz = 8, .trem = 0.2},
            {.len = 1.3, .wave = W::Saw, .f0 = 110.5, .a = 0.01, .h = 1.2, .d = 0.09, .lp = 1400, .gain = -4},
            {.len = 1.3, .wave = W::Sine, .f0 = 220, .a = 0.01, .h = 1.2, .d = 0.09, .vib = 0.1, .vibHz = 4, .gain = -8},
        }, 0.0, -3.0},
        {"laser_blip", "sounds/Enemies/laser_blip.mp3", 0.5, true, {
            {.wave = W::Sine, .f0 = 1480, .a = 0.002, .h = 0.05, .d = 0.05, .rep = 0.25},
            {.wave = W::Square, .f0 = 740, .a = 0.002, .h = 0.05, .d = 0.05, .duty = 0.25, .lp = 3000, .rep = 0.25, .gain = -10},
        }, 0.0, -3.0},

        // --- explosions ---
        {"major_long_blasts", "sounds/Explosions/major_long_blasts.mp3", 3.5, false, {
            {.len = 2.6, .wave = W::Noise, .f0 = 3000, .a = 0.003, .h = 0.05, .d = 0.45, .curve = 2.0, .lp = 2200, .lpEnd = 250, .rep = 0.32, .jitter = 4.0},
            {.len = 2.6, .wave = W::Sine, .f0 = 80, .f1 = 32, .slide = 0.3, .a = 0.002, .h = 0.05, .d = 0.35, .rep = 0.32, .jitter = 3.0, .gain = -2},
            {.at = 2.2, .wave = W::Noise, .f0 = 2000, .a = 0.003, .h = 0.1, .d = 1.1, .curve = 2.5, .lp = 1500, .lpEnd = 120},
        }, 0.4},
        {"major_upfront_explosion", "sounds/Explosions/major_upfront_explosion.mp3", 2.8, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.002, .h = 0.08, .d = 2.5, .curve = 2.5, .lp = 6000, .lpEnd = 150},
            {.wave = W::Sine, .f0 = 70, .f1 = 24, .slide = 0.8, .a = 0.002, .h = 0.1, .d = 1.8, .curve = 1.8, .gain = 1},
            {.len = 1.2, .wave = W::Noise, .f0 = 1200, .a = 0.001, .h = 0.005, .d = 0.03, .hp = 1500, .rep = 0.06, .jitter = 6.0, .gain = -10},
        }, 0.45},
        {"quick_major_pop", "sounds/Explosions/quick_major_pop.mp3", 1.0, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.03, .d = 0.8, .curve = 2.5, .lp = 5000, .lpEnd = 200},
            {.wave = W::Sine, .f0 = 110, .f1 = 35, .slide = 0.3, .a = 0.001, .h = 0.03, .d = 0.6},
        }, 0.3},
        {"small_single_bass_pop", "sounds/Explosions/small_single_bass_pop.mp3", 0.5, false, {
            {.wave = W::Sine, .f0 = 110, .f1 = 40, .slide = 0.15, .a = 0.001, .h = 0.02, .d = 0.4},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.01, .d = 0.25, .curve = 2.0, .lp = 700, .gain = -2},
        }, 0.15},
        {"small_single_pop", "sounds/Explosions/small_single_pop.mp3", 0.4, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.01, .d = 0.3, .curve = 2.0, .lp = 2500, .lpEnd = 300},
            {.wave = W::Sine, .f0 = 220, .f1 = 80, .slide = 0.08, .a = 0.001, .h = 0.01, .d = 0.15, .gain = -3},
        }, 0.15},

        // --- props ---
        {"bomb_touch", "sounds/Props/bomb_touch.mp3", 0.2, false, {
            {.wave = W::Triangle, .f0 = 320, .f1 = 150, .slide = 0.05, .a = 0.001, .h = 0.02, .d = 0.12},
            {.wave = W::Noise, .f0 = 20000, .a = 0.0005, .h = 0.002, .d = 0.015, .bp = 2500, .gain = -6},
        }},
        {"firework_launch", "sounds/Props/firework_launch.mp3", 1.2, false, {
            {.wave = W::Sine, .f0 = 600, .f1 = 2600, .slide = 1.0, .a = 0.02, .h = 0.8, .d = 0.3, .vib = 0.4, .vibHz = 11, .gain = -4},
            {.wave = W::Noise, .f0 = 20000, .a = 0.01, .h = 0.8, .d = 0.35, .bp = 5000, .bpQ = 1.5, .gain = -6},
        }},
        {"firework_explode", "sounds/Props/firework_explode.mp3", 1.7, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.03, .d = 0.6, .curve = 2.5, .lp = 4000, .lpEnd = 300},
            {.wave = W::Sine, .f0 = 90, .f1 = 40, .slide = 0.2, .a = 0.001, .h = 0.02, .d = 0.4, .gain = -3},
            {.at = 0.15, .len = 1.2, .wave = W::Noise, .f0 = 20000, .a = 0.0005, .h = 0.003, .d = 0.015, .hp = 2500, .rep = 0.037, .jitter = 6.0, .tremHz = 0.8, .trem = 0.8, .gain = -9},
        }, 0.4},
        {"hoop_boost", "sounds/Props/hoop_boost.mp3", 0.6, false, {
            {.wave = W::Saw, .f0 = 200, .f1 = 1300, .slide = 0.35, .a = 0.01, .h = 0.15, .d = 0.35, .lp = 800, .lpEnd = 6000, .gain = -3},
            {.wave = W::Noise, .f0 = 20000, .a = 0.05, .h = 0.1, .d = 0.35, .bp = 800, .bpEnd = 6000, .bpQ = 1.5, .gain = -5},
        }, 0.2},
        {"Thunder", "sounds/Props/Thunder_2.mp3", 30.0, true, {
            // steady rain, then three rolls of distant thunder at uneven times
            {.len = 30.6, .wave = W::Noise, .f0 = 20000, .a = 0.01, .h = 30.5, .d = 0.09, .lp = 3500, .hp = 300, .gain = -6},
            {.len = 30.6, .wave = W::Noise, .f0 = 20000, .a = 0.01, .h = 30.5, .d = 0.09, .lp = 900, .tremHz = 0.1, .trem = 0.3, .gain = -12},
            {.at = 2.0, .wave = W::Noise, .f0 = 800, .a = 0.3, .h = 0.6, .d = 3.5, .curve = 2.0, .lp = 260, .lpEnd = 90, .tremHz = 3.3, .trem = 0.5, .gain = 4},
            {.at = 11.5, .wave = W::Noise, .f0 = 1500, .a = 0.05, .h = 0.3, .d = 4.5, .curve = 2.2, .lp = 600, .lpEnd = 80, .tremHz = 2.1, .trem = 0.6, .gain = 6},
            {.at = 22.0, .wave = W::Noise, .f0 = 1000, .a = 0.6, .h = 1.0, .d = 5.0, .curve = 2.0, .lp = 200, .lpEnd = 70, .tremHz = 1.7, .trem = 0.4, .gain = 2},
        }, 0.3, -6.0},
        {"trampoline", "sounds/Props/trampoline.mp3", 0.55, false, {
            {.wave = W::Triangle, .f0 = 170, .f1 = 420, .slide = 0.3, .a = 0.002, .h = 0.1, .d = 0.4, .vib = 1.2, .vibHz = 18},
            {.wave = W::Sine, .f0 = 90, .f1 = 60, .slide = 0.05, .a = 0.001, .h = 0.01, .d = 0.08, .gain = -4},
        }},
        {"letter_pu", "sounds/Props/letter_pu.mp3", 0.35, false, {
            {.wave = W::Square, .f0 = 987.8, .a = 0.002, .h = 0.12, .d = 0.18, .duty = 0.5, .lp = 6000, .arpAt = 0.07, .arpMul = 1.335},
            {.wave = W::Sine, .f0 = 1975.5, .a = 0.002, .h = 0.05, .d = 0.2, .arpAt = 0.07, .arpMul = 1.335, .gain = -9},
        }},
        {"special_pu", "sounds/Props/special_pu.mp3", 1.0, false, {
            {.len = 0.32, .wave = W::Triangle, .f0 = 784, .a = 0.002, .h = 0.03, .d = 0.04, .rep = 0.04, .jitter = 0.0},
            {.at = 0.0, .wave = W::Sine, .f0 = 784, .f1 = 3136, .slide = 0.32, .a = 0.002, .h = 0.3, .d = 0.05, .gain = -8},
            {.at = 0.32, .wave = W::Sine, .f0 = 1568, .a = 0.002, .h = 0.02, .d = 0.6, .partials = kBell},
        }, 0.35},
        {"winch", "sounds/Props/winch_sfx.mp3", 2.2, false, {
            {.wave = W::Saw, .f0 = 75, .f1 = 120, .slide = 0.6, .a = 0.2, .h = 1.4, .d = 0.5, .vib = 0.2, .vibHz = 7, .lp = 700, .gain = -3},
            {.len = 2.0, .wave = W::Noise, .f0 = 20000, .a = 0.0005, .h = 0.004, .d = 0.02, .bp = 1800, .bpQ = 4.0, .rep = 0.045, .jitter = 1.5, .gain = -5},
            {.wave = W::Square, .f0 = 240, .f1 = 360, .slide = 0.6, .a = 0.2, .h = 1.4, .d = 0.5, .duty = 0.2, .lp = 1200, .gain = -14},
        }},
        {"broken_door", "sounds/Props/broken_door.mp3", 1.4, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.03, .d = 0.9, .curve = 2.5, .lp = 5000, .lpEnd = 300},
            {.wave = W::Sine, .f0 = 180, .a = 0.001, .h = 0.01, .d = 1.0, .gain = -4, .partials = kPlate},
            {.wave = W::Sine, .f0 = 85, .f1 = 45, .slide = 0.1, .a = 0.001, .h = 0.02, .d = 0.3, .gain = -2},
            {.at = 0.12, .len = 0.5, .wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.01, .d = 0.05, .bp = 1200, .rep = 0.09, .jitter = 5.0, .gain = -10},
        }, 0.3},
        {"boss2_autoshoot", "sounds/Enemies/boss2_autoshoot.mp3", 0.4, true, {
            {.wave = W::Square, .f0 = 760, .f1 = 190, .slide = 0.06, .a = 0.001, .h = 0.01, .d = 0.07, .duty = 0.35, .lp = 4000, .rep = 0.1, .jitter = 0.8},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.005, .d = 0.05, .lp = 3000, .rep = 0.1, .gain = -6},
        }, 0.1, -2.0},
        {"coin", "sounds/Props/coin.mp3", 0.4, false, {
            {.wave = W::Square, .f0 = 987.8, .a = 0.001, .h = 0.1, .d = 0.25, .duty = 0.5, .lp = 7000, .arpAt = 0.06, .arpMul = 1.335},
        }},
        {"bombshoot", "sounds/Props/bombshoot.mp3", 0.45, false, {
            {.wave = W::Sine, .f0 = 220, .f1 = 60, .slide = 0.12, .a = 0.001, .h = 0.02, .d = 0.25},
            {.wave = W::Noise, .f0 = 20000, .a = 0.005, .h = 0.03, .d = 0.3, .curve = 2.0, .bp = 900, .bpEnd = 300, .bpQ = 1.0, .gain = -2},
        }, 0.15},
        {"jet", "sounds/Props/jet.mp3", 3.2, false, {
            {.wave = W::Noise, .f0 = 20000, .a = 1.0, .h = 1.2, .d = 1.0, .curve = 1.0, .lp = 400, .lpEnd = 4000, .gain = 0},
            {.wave = W::Saw, .f0 = 90, .f1 = 320, .slide = 2.2, .a = 1.0, .h = 1.2, .d = 1.0, .curve = 1.0, .lp = 900, .gain = -10},
            {.wave = W::Sine, .f0 = 1200, .f1 = 3000, .slide = 2.2, .a = 1.0, .h = 1.2, .d = 1.0, .gain = -20},
        }, 0.2},
        {"metalcreak", "sounds/Props/metalcreak.mp3", 1.6, false, {
            {.len = 1.4, .wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.003, .d = 0.012, .bp = 900, .bpQ = 12.0, .rep = 0.022, .jitter = 1.0, .tremHz = 1.3, .trem = 0.6},
            {.len = 1.4, .wave = W::Saw, .f0 = 48, .f1 = 70, .slide = 1.2, .a = 0.15, .h = 0.9, .d = 0.35, .vib = 1.5, .vibHz = 3, .bp = 1300, .bpQ = 8.0, .gain = -4},
        }, 0.25},
        {"metalimpact", "sounds/Props/metalimpact.mp3", 1.6, false, {
            {.wave = W::Sine, .f0 = 210, .a = 0.001, .h = 0.01, .d = 1.4, .partials = kMetal},
            {.wave = W::Noise, .f0 = 20000, .a = 0.001, .h = 0.01, .d = 0.15, .curve = 2.0, .lp = 4000, .gain = -2},
            {.wave = W::Sine, .f0 = 70, .f1 = 40, .slide = 0.1, .a = 0.001, .h = 0.02, .d = 0.25, .gain = -4},
        }, 0.3},
    };
    return table;
}

namespace {

// Gives the height of one hit at t seconds after its start: a linear attack, a hold that starts at
// 1 + punch and falls to 1, then a decay bent by curve. With a = 0.001, h = 0.02, d = 0.08 and
// curve = 2, t = 0.061 lies halfway through the decay and gives 0.5 squared, 0.25. Negative t
// gives 0, which renderLayer relies on to keep a delayed hit silent. A stage of length 0 is
// skipped before its division is reached.
double envAt(const Layer& L, double t) {
    if (t < 0) return 0;
    if (t < L.a) return t / L.a;
    t -= L.a;
    if (t < L.h) return 1.0 + L.punch * (1.0 - t / L.h);
    t -= L.h;
    if (t < L.d) return std::pow(1.0 - t / L.d, L.curve);
    return 0;
}

// Moves by equal ratios, not equal steps, so a pitch glide sounds even: from 400 to 1600 the
// middle is 800, not 1000. A negative target means no sweep, and progress is clamped, so the value
// stays at the target once it is reached.
double sweep(double from, double to, double p) {
    if (to < 0 || to == from || from <= 0) return from;
    return from * std::pow(to / from, std::clamp(p, 0.0, 1.0));
}

// Renders one layer into mono, adding at its start time.
void renderLayer(std::vector<float>& out, const Layer& L, double loopLen, uint64_t seed, uint64_t hitSeed) {
    const double shape = L.a + L.h + L.d;
    double dur = L.len > 0 ? L.len : shape;
    // A repeating layer with no len fills the buffer from its start time to the end, which for
    // loops includes the surplus that foldLoop will blend in.
    if (L.rep > 0 && L.len <= 0) dur = double(out.size()) / kRate - L.at;
    const size_t start = size_t(L.at * kRate);
    const size_t n = size_t(dur * kRate);
    // Each layer has its own generator and filters, so extra draws in one layer leave the noise of
    // the others alone.
    Rng rng(seed);
    Osc osc;
    Svf lpf, bpf;
    OnePole hpf;
    std::vector<double> ph(L.partials.size(), 0.0);
    const double g = dbToGain(L.gain);
    // Number of hits in one pass of the loop, used to wrap the hit index. text_type has 0.56 s and
    // rep 0.07, so cycle is 8; its surplus of 0.168 s holds the starts of hits 8, 9 and 10, which
    // take the random values of hits 0, 1 and 2 and so match the start they are blended into.
    // One-shots get a limit that their short lengths never reach.
    const int cycle = (L.rep > 0 && loopLen > 0) ? std::max(1, int(std::lround(loopLen / L.rep))) : 1 << 20;
    long lastK = -1;
    // Pitch factor, delay and level of the current hit; these neutral values stay in force when
    // the layer does not repeat. With death's jitter of -2, hit 3 is six semitones down, so its
    // 1046 Hz square drops to about 740 Hz.
    double jf = 1.0, hitLag = 0.0, hitGain = 1.0;
    // The second test cuts off whatever runs past the buffer. speed_slide's 1.3 s layers end at
    // 1.25 s, the loop's 1.0 s plus its surplus of 0.25 s.
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        double t = double(i) / kRate;
        double tl = t;
        if (L.rep > 0) {
            long k = long(t / L.rep);
            // Time since the current hit began, so each hit replays the envelope from its start.
            // Hits of one layer do not overlap: a shape longer than rep is cut off when the next
            // hit begins.
            tl = t - double(k) * L.rep;
            if (k != lastK) {
                lastK = k;
                // the same hits come back every loop, so a looped key repeats exactly
                Rng hit(seed ^ (uint64_t(k % cycle) * 0x9E3779B97F4A7C15ull));
                // positive jitter: random pitch per hit; negative: a falling staircase
                jf = std::pow(2.0, (L.jitter > 0 ? L.jitter * hit.bipolar() : L.jitter * double(k % cycle)) / 12.0);
                // timing and level of a hit are shared by all layers of the effect
                Rng feel(hitSeed ^ (uint64_t(k % cycle) * 0xD1B54A32D192ED03ull));
                // The lag only delays a hit, by 0 up to L.lag seconds. This draw must stay ahead
                // of the accent draw, and both must be made in every layer, or the layers of one
                // hit would no longer move together.
                hitLag = L.lag * feel.uniform();
                // The accent only lowers a hit: with accent 6 its level lies between 0 and 6 dB
                // down.
                hitGain = dbToGain(-L.accent * feel.uniform());
                // Struck partials restart at phase 0 with each hit; the oscillator and the filters
                // run on across hits.
                for (auto& p : ph) p = 0.0;
            }
        }
        // Until the lag has passed tl is negative, so envAt returns 0 and the hit waits in
        // silence.
        if (L.rep > 0) tl -= hitLag;
        double e = envAt(L, tl) * hitGain;
        // Repeating layers are left out here, because each of their hits has its own envelope and
        // len only stops the row of hits.
        if (L.len > 0 && L.rep <= 0) {
            // a fixed-length layer ends with its own decay at len
            double tail = dur - t;
            // The lower of the two envelopes wins, so a hold that would run past len still fades
            // out. tail stays above 0 because i < n, which keeps the base of pow positive.
            if (tail < L.d && L.d > 0) e = std::min(e, std::pow(tail / L.d, L.curve));
        }
        double prog = shape > 0 ? tl / shape : 1.0;
        // The glide is timed by slide and not by the envelope, so the pitch can settle while the
        // hit still sounds. The floor of 1e-4 s avoids a division by zero, and an f1 of 0 or less
        // leaves f0 as it is. Jitter multiplies the result, so a whole glide shifts by the same
        // interval.
        double f = (L.f1 > 0 ? sweep(L.f0, L.f1, tl / std::max(L.slide, 1e-4)) : L.f0) * jf;
        // A single jump that lasts until the hit ends: coin starts at 987.8 Hz and after 0.06 s
        // sounds at 987.8 * 1.335, about 1319 Hz.
        if (L.arpAt > 0 && tl >= L.arpAt) f *= L.arpMul;
        // Depth is in semitones, so cell_phone's 2.0 swings 1250 Hz between about 1114 and 1403
        // Hz. It runs on t, not tl, so the wobble does not restart with each hit.
        if (L.vib != 0) f *= std::pow(2.0, L.vib * std::sin(kTwoPi * L.vibHz * t) / 12.0);
        double s;
        if (!L.partials.empty()) {
            s = 0;
            for (size_t p = 0; p < L.partials.size(); ++p) {
                const Partial& P = L.partials[p];
                double pf = f * P.ratio;
                // A partial at 0.45 of the sample rate or above, 19845 Hz, is left silent, since
                // near or past half the rate it could fold back as a false tone. The factor 6.9
                // brings a partial to about a thousandth, or -60 dB, after P.decay seconds; the
                // layer's envelope still applies on top.
                if (pf < kRate * 0.45) s += P.amp * std::sin(kTwoPi * ph[p]) * std::exp(-6.9 * tl / P.decay);
                ph[p] += pf / kRate;
                ph[p] -= std::floor(ph[p]);
            }
            s *= 0.5;
        } else {
            double duty = L.dutyEnd >= 0 ? L.duty + (L.dutyEnd - L.duty) * std::clamp(prog, 0.0, 1.0) : L.duty;
            // For noise, f sets how often a new random value is drawn, 8 * f times a second. At
            // 900 Hz a value is held for about 6 samples, while 20000 Hz gives a fresh one on each
            // sample.
            s = osc.tick(L.wave, f, rng, duty);
        }
        // A cutoff of 0 or less switches a filter off, and those in use run one after the other.
        // The pitch shift of a hit moves the cutoff for noise only, because a tone already carries
        // it in f, while filtered noise gets much of its pitch from the filter.
        if (L.lp > 0) s = lpf.lp(s, sweep(L.lp, L.lpEnd, prog) * (L.wave == Wave::Noise ? jf : 1.0), L.lpQ);
        if (L.bp > 0) s = bpf.bp(s, sweep(L.bp, L.bpEnd, prog) * (L.wave == Wave::Noise ? jf : 1.0), L.bpQ);
        if (L.hp > 0) s = hpf.hp(s, L.hp);
        // The swing only reduces the level: with trem 0.5 the factor moves between 0.5 and 1. Like
        // the vibrato it follows t, so it runs on through the hits.
        if (L.trem > 0) s *= 1.0 - L.trem * 0.5 * (1.0 + std::sin(kTwoPi * L.tremHz * t));
        out[start + i] += float(s * e * g);
    }
}

// A shouted one-word line: a glottal buzz through three moving formants with
// noise for the hiss and the closing stop.
void renderShout(std::vector<float>& out) {
    // A key point of the word: time in seconds, three formant frequencies, voice and noise levels,
    // and the centre of the noise band. Values between two points are interpolated, so the times
    // have to rise from row to row.
    struct Seg { double t, f1, f2, f3, voice, noise, nbp; };
    static const Seg segs[] = {
        {0.00, 300, 800, 2300, 0.0, 0.0, 500},
        {0.03, 350, 900, 2400, 1.0, 0.05, 500},    // b release
        {0.08, 520, 1050, 2450, 1.0, 0.0, 500},    // open u
        {0.20, 480, 1000, 2500, 1.0, 0.0, 500},
        {0.25, 380, 1250, 2700, 0.6, 0.0, 500},    // l
        {0.29, 380, 1600, 2700, 0.0, 0.9, 3200},   // sh
        {0.40, 400, 1900, 2800, 0.0, 1.0, 3400},
        {0.43, 420, 2200, 2950, 1.0, 0.1, 3400},   // i
        {0.56, 400, 2100, 2900, 0.9, 0.0, 3400},
        {0.60, 400, 2100, 2900, 0.0, 0.0, 4500},   // closure
        {0.63, 400, 2100, 2900, 0.0, 0.9, 4500},   // t burst
        {0.68, 400, 2100, 2900, 0.0, 0.0, 4500},
    };
    const int nseg = int(sizeof segs / sizeof segs[0]);
    // A fixed seed makes the shout the same on each run and independent of the effect's key.
    Rng rng(77);
    Osc glottis;
    Svf fa, fb, fc, nf;
    OnePole tilt;
    size_t n = std::min(out.size(), size_t(0.7 * kRate));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // The search ends at the last key point at or before t, but k stops at the last row but
        // one, so that a following row exists to blend towards.
        int k = 0;
        while (k + 1 < nseg - 1 && segs[k + 1].t <= t) ++k;
        const Seg& A = segs[k];
        const Seg& B = segs[std::min(k + 1, nseg - 1)];
        // Position between the two rows. At t = 0.225, halfway from 0.20 to 0.25, f2 is 1125 and
        // voice is 0.8. Past 0.68 s the clamp holds u at 1, so the zero levels of the last row
        // keep both sources silent.
        double u = B.t > A.t ? std::clamp((t - A.t) / (B.t - A.t), 0.0, 1.0) : 0.0;
        auto mix = [&](double x, double y) { return x + (y - x) * u; };
        double pitch = 300.0 - 90.0 * (t / 0.7) + 4.0 * std::sin(kTwoPi * 5.5 * t);
        // The saw runs on while voice is 0, and the level is applied before the formant filters,
        // so they ring out after the voice stops instead of being cut.
        double src = tilt.lp(glottis.tick(Wave::Saw, pitch, rng), 2500.0) * mix(A.voice, B.voice);
        double v = fa.bp(src, mix(A.f1, B.f1), 5.0) + 0.7 * fb.bp(src, mix(A.f2, B.f2), 9.0) + 0.35 * fc.bp(src, mix(A.f3, B.f3), 12.0);
        double hiss = nf.bp(rng.bipolar(), mix(A.nbp, B.nbp), 1.5) * mix(A.noise, B.noise);
        // tanh drives the voice into a rougher tone and holds it within 0.8 either way; the hiss
        // is added unshaped.
        double s = std::tanh(2.5 * v) * 0.8 + 0.6 * hiss;
        out[i] += float(s);
    }
}

}  // namespace

Stereo renderEffect(const Effect& e) {
    const size_t loopN = size_t(std::lround(e.seconds * kRate));
    // Surplus for the loop blend: a loop of 1.0 s gets 0.25 s and one of 0.4 s gets 0.12 s.
    // foldLoop throws when there is no surplus, so a looping row needs a length above zero.
    const double fade = e.loop ? std::min(0.25, e.seconds * 0.3) : 0.0;
    const size_t total = loopN + size_t(fade * kRate);
    std::vector<float> mono(total, 0.f);
    // The random choices of the layers start here. Offsetting by the layer index keeps two noise
    // layers from being copies of each other, and the plain seed passed last gives all layers the
    // same hit timing. Moving a layer to another place in its row therefore changes its noise.
    uint64_t seed = hashName(e.key);
    for (size_t i = 0; i < e.layers.size(); ++i)
        renderLayer(mono, e.layers[i], e.loop ? e.seconds : 0.0, seed + i * 7919, seed);
    if (e.custom == Custom::Shout) renderShout(mono);

    Stereo s(total);
    for (size_t i = 0; i < total; ++i) s.l[i] = s.r[i] = mono[i];
    if (e.reverb > 0) {
        Reverb rv(0.6, 0.7, 5000.0);
        // loops run the reverb twice so the tail from the end wraps into the start
        int passes = e.loop ? 2 : 1;
        Stereo wet(total);
        // The reverb keeps its state between passes, while each pass overwrites wet. A loop
        // therefore keeps the second pass, which begins with the first one's tail still sounding.
        for (int p = 0; p < passes; ++p)
            for (size_t i = 0; i < total; ++i) rv.process(mono[i], mono[i], wet.l[i], wet.r[i]);
        for (size_t i = 0; i < total; ++i) {
            s.l[i] += float(e.reverb * wet.l[i]);
            s.r[i] += float(e.reverb * wet.r[i]);
        }
    }
    if (e.loop) {
        s = foldLoop(s, loopN);
    } else {
        // no click at the very end, and silence before the first sample
        size_t f = std::min(s.size(), size_t(0.01 * kRate));
        // Counts back from the last sample, which is multiplied by 0; the fade covers the last 441
        // samples, or the whole sound if that is shorter.
        for (size_t i = 0; i < f; ++i) {
            float g = float(i) / float(f);
            s.l[s.size() - 1 - i] *= g;
            s.r[s.size() - 1 - i] *= g;
        }
    }
    // Measured after folding and fading, so that the level belongs to the sound that will play.
    // The clipping inside has no memory, so the loop seam stays intact. trimDb shifts the target:
    // -6 makes Thunder aim 6 dB below an untrimmed row.
    normalize(s, kEffectLufs + e.trimDb, kCeilingDb);
    return s;
}

}  // namespace sfx
