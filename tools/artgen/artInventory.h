// The list of every image the game reads, with the size it is authored at.
// Shared by the art generator (which draws each entry) and the content test
// (which checks that the build's resource folder holds each entry with its
// "@2" and "@4" variants at the expected pixel size or frame grid).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace artinv {

// The kind decides which fields of an ArtSpec carry its size. An Image fills w and h and leaves
// the frame fields at zero; a Grid does the reverse, and a Packed sheet has only a frame size.
// Check the kind before reading a size, because the unused fields hold plain zeros that look like
// valid numbers.
enum class Kind {
    Image,   // one picture; base file is w x h pixels (1 pixel per unit)
    Grid,    // sheet of equal frames fw x fh base pixels, `cols` per row
    Packed,  // packed sheet whose frame table lives in src/services/heroineSheetData.h
};

// A plain aggregate, which lets the whole table be built at compile time. The macros below fill it
// by position, so a field that is added, removed or moved has to be changed in each of them too.
// Two neighbouring fields of the same type could otherwise swap places without an error.
struct ArtSpec {
    // Points at a string literal, so it stays valid for the whole run and nobody frees it. It
    // names the base file; the names of the larger variants are worked out by variantPath.
    const char* path;  // relative to the resource folder
    Kind kind;
    // Kept as fractions because many sizes are whole only at a larger scale. The loading screen,
    // 856 x 600 in the table, becomes 401.25 x 281.25 units, which is a whole number of pixels
    // only at scale 4. Rounding here would carry the error into every variant.
    double w, h;       // Image: size in logical units (base pixels)
    // Whole numbers, unlike w and h, so a frame has an exact pixel size at every scale and the
    // frames of a sheet meet without drifting.
    int fw, fh;        // Grid: frame size in base pixels
    // A Grid needs at least one column, since gridRows divides by cols.
    int frames, cols;  // Grid: frame count and frames per row
};

// Interface art is authored for a 1024-unit-wide screen and drawn at 480/1024.
constexpr double UI = 15.0 / 32.0;
// Applied on top of UI for the story strips. A strip 1152 wide becomes 540 units through UI and
// 480 through this factor. The decimal points matter: 320 / 360 in integers would be zero.
constexpr double STRIP = 320.0 / 360.0;

#define IMG(p, w, h) ArtSpec{p, Kind::Image, (w), (h), 0, 0, 0, 0}
// For sizes given on the 1024-wide canvas; a width of 1024 becomes 480 units. The parentheses keep
// an argument written as a sum whole, so that the factor applies to all of it and not just to its
// last term.
#define ART(p, w, h) ArtSpec{p, Kind::Image, (w) * UI, (h) * UI, 0, 0, 0, 0}
// Scales both sides by the same two factors, so a strip keeps its shape. A strip of 1152 x 255
// comes out at 480 x 106.25 units.
#define STRIPIMG(p, w, h) ArtSpec{p, Kind::Image, (w) * UI * STRIP, (h) * UI * STRIP, 0, 0, 0, 0}
// Takes base pixels and applies no UI factor, even for the interface sheets. The frame count comes
// before the columns: white_check has 20 frames in rows of 10, which makes a base sheet of 780 x
// 508 pixels. With the two swapped it would come out as a single row 1560 pixels wide, and nothing
// would fail to compile.
#define GRID(p, fw, fh, n, c) ArtSpec{p, Kind::Grid, 0, 0, fw, fh, n, c}
// Leaves frames and cols at zero, so a Packed entry must never reach gridRows, which would divide
// by zero.
#define PACKED(p) ArtSpec{p, Kind::Packed, 0, 0, 175, 175, 0, 0}

// A new image needs one line here, written with the macro that matches the unit its size was
// measured in; the wrong macro still compiles but gives another size. Each path needs an
// extension, because variantPath splits there. A boss part and its _wht picture have equal sizes,
// but that is no general rule: the frames of ship.png are 84 x 90 and those of ship_wht.png 60 x
// 64. The macros are undefined right after the table, so entries can't be added further down.
inline constexpr ArtSpec kArt[] = {
    // ---- interface -------------------------------------------------------
    ART("sprites/UI/Loading_screen.jpg", 856, 600),
    ART("sprites/UI/Main Menu/buttons_title.png", 819, 529),
    ART("sprites/UI/Main Menu/kivexe.png", 391, 729),
    ART("sprites/UI/Main Menu/leadachieve.png", 584, 31),
    ART("sprites/UI/Options/vol_glass.png", 385, 59),
    ART("sprites/UI/Options/vol_cap_left.png", 28, 38),
    ART("sprites/UI/Options/vol_cap_right.png", 28, 38),
    ART("sprites/UI/Options/vol_end_left.png", 41, 38),
    ART("sprites/UI/Options/vol_end_right.png", 41, 38),
    ART("sprites/UI/Options/vol_mid.png", 53, 38),
    ART("sprites/UI/Options/on_off_base.png", 226, 40),
    ART("sprites/UI/Options/on.png", 67, 34),
    ART("sprites/UI/Options/off.png", 102, 39),
    ART("sprites/UI/Options/optionshead_left.png", 1178, 125),
    ART("sprites/UI/Options/optionshead_right.png", 506, 126),
    ART("sprites/UI/Options/options_title.png", 396, 99),
    ART("sprites/UI/Other Modes/othermodeshead_left.png", 1178, 137),
    ART("sprites/UI/Other Modes/othermodeshead_right.png", 225, 113),
    ART("sprites/UI/Other Modes/othermodes_title.png", 654, 99),
    ART("sprites/UI/Other Modes/random_normal.png", 481, 38),
    ART("sprites/UI/Other Modes/gravity_wave.png", 382, 39),
    ART("sprites/UI/Other Modes/random_hard.png", 425, 46),
    ART("sprites/UI/Other Modes/super_speed.png", 369, 42),
    ART("sprites/UI/Other Modes/switch.png", 185, 39),
    ART("sprites/UI/Other Modes/random_insane.png", 472, 41),
    ART("sprites/UI/Other Modes/random_normal_screen.png", 153, 128),
    ART("sprites/UI/Other Modes/gravity_wave_screen.png", 193, 175),
    ART("sprites/UI/Other Modes/random_hard_screen.png", 209, 106),
    ART("sprites/UI/Other Modes/super_speed_screen.png", 177, 167),
    ART("sprites/UI/Other Modes/switch_screen.png", 186, 169),
    ART("sprites/UI/Other Modes/random_insane_screen.png", 177, 185),
    ART("sprites/UI/Other Modes/caution_bar.png", 611, 82),
    ART("sprites/UI/Other Modes/othermode_base.png", 848, 323),
    ART("sprites/UI/Other Modes/caution_screen.png", 210, 176),
    ART("sprites/UI/Other Modes/othermode_buttons.png", 838, 156),
    ART("sprites/UI/Pause Menu/pause_button.png", 140, 78),
    ART("sprites/UI/Pause Menu/play_button.png", 140, 78),
    ART("sprites/UI/Pause Menu/skip_button.png", 140, 78),
    ART("sprites/UI/Pause Menu/pause_menu.png", 678, 532),
    ART("sprites/UI/Pause Menu/pause_title.png", 322, 36),
    ART("sprites/UI/Pause Menu/pause_option_titles.png", 205, 208),
    IMG("sprites/UI/lvl_bottom_bar.jpg", 570, 140 * UI),
    ART("sprites/UI/lvl_blur.png", 720, 89),
    ART("sprites/UI/white_spark.png", 24, 24),
    ART("sprites/UI/unlock_msg.png", 721, 81),
    ART("sprites/UI/updown_arrows.png", 75, 399),
    GRID("sprites/UI/level_numbers.png", 101, 56, 10, 10),
    IMG("sprites/UI/target_mid.png", 300, 38 * UI),
    ART("sprites/UI/target_leftcap.png", 30, 38),
    ART("sprites/UI/target_rightcap.png", 30, 38),
    ART("sprites/UI/target.png", 136, 39),
    GRID("sprites/UI/target_brackets.png", 30, 54, 2, 2),
    ART("sprites/UI/Story Mode/stage_base.png", 169, 169),
    ART("sprites/UI/Story Mode/stage_green_base.png", 169, 169),
    ART("sprites/UI/Story Mode/stage_gold_base.png", 169, 169),
    ART("sprites/UI/Story Mode/gold_bars.png", 169, 56),
    ART("sprites/UI/Story Mode/k_red.png", 26, 15),
    ART("sprites/UI/Story Mode/k_blue.png", 26, 15),
    ART("sprites/UI/Story Mode/i_red.png", 26, 15),
    ART("sprites/UI/Story Mode/i_blue.png", 26, 15),
    ART("sprites/UI/Story Mode/v_red.png", 26, 15),
    ART("sprites/UI/Story Mode/v_blue.png", 26, 15),
    ART("sprites/UI/Story Mode/e_red.png", 26, 15),
    ART("sprites/UI/Story Mode/e_blue.png", 26, 15),
    ART("sprites/UI/Story Mode/x_red.png", 26, 15),
    ART("sprites/UI/Story Mode/x_blue.png", 26, 15),
    ART("sprites/UI/Story Mode/caution_door.png", 136, 27),
    ART("sprites/UI/Story Mode/comm_window_blue.png", 883, 345),
    ART("sprites/UI/Story Mode/comm_window_red.png", 898, 348),
    ART("sprites/UI/Story Mode/comm_txtwindow_blue.png", 516, 242),
    ART("sprites/UI/Story Mode/comm_txtwindow_red.png", 510, 228),
    ART("sprites/UI/Story Mode/comm_blue_whiteout.png", 898, 348),
    ART("sprites/UI/Story Mode/comm_red_whiteout.png", 898, 348),
    ART("sprites/UI/Story Mode/teonipic.png", 241, 226),
    ART("sprites/UI/Story Mode/teonisuitpic.png", 245, 229),
    ART("sprites/UI/Story Mode/dorranpic.png", 242, 220),
    ART("sprites/UI/Story Mode/congrats.png", 515, 42),
    ART("sprites/UI/Story Mode/cutscene_button.png", 423, 78),
    ART("sprites/UI/Story Mode/level_end_buttons.png", 886, 176),
    ART("sprites/UI/Story Mode/level_end_deathbkg.png", 321, 113),
    ART("sprites/UI/Story Mode/level_end_specialbkg.png", 154, 188),
    ART("sprites/UI/Story Mode/level_end_textwindow.png", 510, 233),
    ART("sprites/UI/Story Mode/level_end_vidbase.png", 278, 251),
    ART("sprites/UI/Story Mode/story_title.png", 598, 99),
    ART("sprites/UI/Story Mode/storyhead_left.png", 1178, 117),
    ART("sprites/UI/Story Mode/storyhead_right.png", 370, 117),
    ART("sprites/UI/Story Mode/scene1.jpg", 200, 133),
    ART("sprites/UI/Story Mode/scene2.jpg", 200, 133),
    ART("sprites/UI/Story Mode/scene3.jpg", 200, 133),
    ART("sprites/UI/Story Mode/scene4.jpg", 200, 133),
    ART("sprites/UI/Story Mode/scene5.jpg", 200, 133),
    ART("sprites/UI/Story Mode/scene6.jpg", 200, 133),
    ART("sprites/UI/Story Mode/scene7.jpg", 200, 133),

    // ---- backgrounds -----------------------------------------------------
    IMG("sprites/bg/stars.png", 570, 360),
    IMG("sprites/bg/city/city_bkg.png", 720, 388.5),
    IMG("sprites/bg/city/building_1.png", 171, 129.5),
    IMG("sprites/bg/city/building_2.png", 62.5, 195),
    IMG("sprites/bg/city/building_3.png", 168, 223),
    IMG("sprites/bg/city/building_4.png", 287, 195),
    IMG("sprites/bg/city/green_highrise.png", 180, 165),
    IMG("sprites/bg/city/building_close.png", 218, 277),
    IMG("sprites/bg/intro/city_begin_game.jpg", 480, 283.125),
    ART("sprites/bg/intro/city_begin_game_top.jpg", 1024, 165),
    IMG("sprites/bg/intro/danger_room.jpg", 480, 360),
    IMG("sprites/bg/intro/city_intro_endtile.jpg", 170, 360),
    IMG("sprites/bg/intro/city_danger_end.jpg", 480, 360),
    IMG("sprites/bg/intro/winch_chain.png", 75, 225),
    IMG("sprites/bg/intro/winch_head.png", 75, 67),
    IMG("sprites/bg/industrial/OuterIndustrial_BKG.jpg", 570, 360),
    IMG("sprites/bg/industrial/OI_treeline.png", 614.4, 87),
    IMG("sprites/bg/industrial/OI_sec1.png", 144.5, 352),
    IMG("sprites/bg/industrial/OI_sec2.png", 230.5, 209.5),
    IMG("sprites/bg/industrial/OI_sec3.png", 417.5, 216),
    IMG("sprites/bg/industrial/OI_sec4.png", 413, 244),
    IMG("sprites/bg/industrial/OI_fence.png", 345.5, 49.5),
    IMG("sprites/bg/innerIndustrial/II_mainwall.jpg", 480, 298),
    IMG("sprites/bg/innerIndustrial/II_leftindentwall.jpg", 229, 298),
    IMG("sprites/bg/innerIndustrial/II_centerindentwall.jpg", 415, 298),
    IMG("sprites/bg/innerIndustrial/II_rightindentwall.jpg", 229, 298),
    IMG("sprites/bg/innerIndustrial/II_industrial_chunk1.png", 422, 249.5),
    IMG("sprites/bg/innerIndustrial/II_industrial_chunk2.png", 247.5, 283.5),
    IMG("sprites/bg/innerIndustrial/II_industrial_chunk3.png", 143, 97),
    IMG("sprites/bg/innerIndustrial/II_industrial_chunk4.png", 184.5, 87),
    IMG("sprites/bg/innerIndustrial/II_industrial_chunk5.png", 414.5, 276),
    IMG("sprites/bg/innerIndustrial/II_depths.png", 570, 140),
    IMG("sprites/bg/forest/full_sky.jpg", 613.2, 225.6),
    IMG("sprites/bg/forest/cloud_3.png", 614.4, 199.8),
    IMG("sprites/bg/forest/lightning_3.png", 614.4, 199.8),
    IMG("sprites/bg/forest/cloud_2.png", 614.4, 161.4),
    IMG("sprites/bg/forest/lightning_2.png", 614.4, 161.4),
    IMG("sprites/bg/forest/top_cloud.png", 614.4, 116.4),
    IMG("sprites/bg/forest/trees_back_lit.png", 614.4, 52.2),
    IMG("sprites/bg/forest/trees_back_dark.png", 614.4, 52.2),
    IMG("sprites/bg/forest/trees_mid_lit.png", 614.4, 85.2),
    IMG("sprites/bg/forest/trees_mid_dark.png", 614.4, 85.2),
    IMG("sprites/bg/forest/trees_front.png", 614.4, 89.4),
    IMG("sprites/bg/forest/forest_depths.png", 570, 140),
    IMG("sprites/bg/airport/airport_city_tile.png", 614.4, 85.2),
    IMG("sprites/bg/airport/airport_bkglamps.png", 614.4, 65.4),
    IMG("sprites/bg/airport/airport_grassroad2_tile.jpg", 614.4, 5),
    IMG("sprites/bg/airport/airport_grassroad_tile.jpg", 614.4, 10.5),
    IMG("sprites/bg/airport/airport_building1.png", 373, 89),
    IMG("sprites/bg/airport/airport_building2.png", 442, 75),
    IMG("sprites/bg/airport/airport_building3.png", 405, 86.5),
    IMG("sprites/bg/airport/airport_building4.png", 305.5, 163),
    IMG("sprites/bg/airport/airport_building5.png", 415, 62.5),
    IMG("sprites/bg/airport/airport_tower.png", 73.5, 128),
    IMG("sprites/bg/airport/airport_bigstreetlamp.png", 512, 123),
    IMG("sprites/bg/airport/airport_bottom_tile.jpg", 614.4, 137),
    IMG("sprites/bg/airport/airport_runwaylights.png", 256, 81),
    IMG("sprites/bg/airport/airport_cannister.png", 163.5, 71),
    IMG("sprites/bg/space/purple_planet.png", 80, 80),
    IMG("sprites/bg/space/green_planet.png", 312, 312),

    // ---- the heroine -----------------------------------------------------
    PACKED("sprites/player-blue.png"),
    PACKED("sprites/player-red.png"),
    PACKED("sprites/player-walk.png"),

    // ---- terrain, movers and hazards --------------------------------------
    IMG("sprites/ground.png", 64, 256),
    IMG("sprites/ground_wide.png", 256, 256),
    IMG("sprites/ceiling1.png", 64, 128),
    IMG("sprites/ceiling_wide.png", 256, 128),
    IMG("sprites/float_section.png", 64, 64),
    IMG("sprites/float_section_wide.png", 256, 64),
    IMG("sprites/platform_red.png", 64, 32),
    IMG("sprites/platform_blue.png", 64, 32),
    IMG("sprites/platformWide_red.png", 256, 32),
    IMG("sprites/platformWide_blue.png", 256, 32),
    IMG("sprites/platformLeft_red.png", 16, 32),
    IMG("sprites/platformLeft_blue.png", 16, 32),
    IMG("sprites/platformRight_red.png", 64, 32),
    IMG("sprites/platformRight_blue.png", 64, 32),
    GRID("sprites/conveyor.png", 512, 32, 4, 1),
    GRID("sprites/up_arrow.png", 128, 32, 4, 1),
    GRID("sprites/gravity.png", 32, 500, 2, 2),
    IMG("sprites/springfeet.png", 20, 20),
    IMG("sprites/bridge_cap.png", 16, 16),
    IMG("sprites/bridge_light_red.png", 16, 16),
    IMG("sprites/bridge_light_blue.png", 16, 16),
    IMG("sprites/bridge_section_red.png", 8, 32),
    IMG("sprites/bridge_section_blue.png", 8, 32),
    IMG("sprites/bridge_end_red.png", 50, 34),
    IMG("sprites/bridge_end_blue.png", 50, 34),
    IMG("sprites/loop_booster_rd1.png", 31.5, 66),
    IMG("sprites/loop_booster_rd2.png", 17.5, 65),
    IMG("sprites/loop_booster_rd3.png", 15, 62),
    IMG("sprites/loop_booster_bl1.png", 31.5, 66),
    IMG("sprites/loop_booster_bl2.png", 17.5, 65),
    IMG("sprites/loop_booster_bl3.png", 15, 62),
    IMG("sprites/post1.png", 8, 90),
    IMG("sprites/post2.png", 8, 180),
    IMG("sprites/post3.png", 8, 270),
    IMG("sprites/post4.png", 8, 360),
    IMG("sprites/turret.png", 16, 28),
    IMG("sprites/turret_wht.png", 16, 28),
    IMG("sprites/turret_flash_red.png", 16, 16),
    IMG("sprites/turret_flash_blue.png", 16, 16),
    IMG("sprites/laser_red.png", 8, 8),
    IMG("sprites/laser_blue.png", 8, 8),
    IMG("sprites/laserField_red.png", 64, 8),
    IMG("sprites/laserField_blue.png", 64, 8),
    IMG("sprites/bomb_red.png", 16, 16),
    IMG("sprites/bomb_blue.png", 16, 16),
    IMG("sprites/bigWheel.png", 195, 195),
    IMG("sprites/bigWheel_red.png", 98, 98),
    IMG("sprites/bigWheel_blue.png", 98, 98),
    IMG("sprites/doubleWheel.png", 197, 197),
    IMG("sprites/doubleWheel_half.png", 98, 98),
    GRID("sprites/bullet.png", 16, 32, 7, 7),
    GRID("sprites/ship.png", 84, 90, 5, 5),
    GRID("sprites/ship_wht.png", 60, 64, 1, 1),
    GRID("sprites/shipB.png", 64, 84, 1, 1),
    IMG("sprites/ship_dorran.png", 245.5, 196),
    IMG("sprites/checkpoint.png", 64, 64),
    GRID("sprites/blue_check.png", 78, 254, 10, 10),
    GRID("sprites/red_check.png", 78, 254, 10, 10),
    GRID("sprites/white_check.png", 78, 254, 20, 10),
    IMG("sprites/coin.png", 19, 19),
    GRID("sprites/coin_spin_35.png", 128, 128, 18, 6),
    GRID("sprites/kivexe.png", 64, 64, 15, 5),
    GRID("sprites/special_pickup.png", 400, 228, 1, 1),
    GRID("sprites/special_pickup_small.png", 80, 45, 1, 1),
    IMG("sprites/door.jpg", 9, 130),
    IMG("sprites/door_broken.png", 41, 123),
    IMG("sprites/vat/vat.png", 347, 245),

    // ---- particles -------------------------------------------------------
    IMG("sprites/particle/red.png", 12, 12),
    IMG("sprites/particle/blue.png", 12, 12),
    IMG("sprites/particle/flash_red.png", 96, 96),
    IMG("sprites/particle/flash_blue.png", 96, 96),
    IMG("sprites/particle/smoke.png", 128, 128),
    IMG("sprites/particle/fire.png", 32, 32),
    GRID("sprites/particle/sparks_bl.png", 128, 128, 16, 4),
    GRID("sprites/particle/sparks_rd.png", 128, 128, 16, 4),

    // ---- bosses ----------------------------------------------------------
    IMG("sprites/boss/boss1/boss1_base.png", 190, 61),
    IMG("sprites/boss/boss1/boss1_base_wht.png", 190, 61),
    IMG("sprites/boss/boss1/boss1_cannon.png", 61, 75),
    IMG("sprites/boss/boss1/boss1_cannon_wht.png", 61, 75),
    IMG("sprites/boss/boss2/boss2_base.png", 65.5, 71),
    IMG("sprites/boss/boss2/boss2_base_wht.png", 65.5, 71),
    IMG("sprites/boss/boss2/boss2_foot.png", 126, 71),
    IMG("sprites/boss/boss2/boss2_foot_wht.png", 126, 71),
    IMG("sprites/boss/boss2/boss2_thigh.png", 46, 54.5),
    IMG("sprites/boss/boss2/boss2_thigh_wht.png", 46, 54.5),
    IMG("sprites/boss/boss3/boss3_base.png", 49.5, 31),
    IMG("sprites/boss/boss3/boss3_base_wht.png", 49.5, 31),
    IMG("sprites/boss/boss3/boss3_redshell.png", 48.5, 36),
    IMG("sprites/boss/boss3/boss3_blueshell.png", 48.5, 36),
    IMG("sprites/boss/final/scorp_circgen.png", 103.5, 89.5),
    IMG("sprites/boss/final/scorp_circgen_wht.png", 103.5, 89.5),
    IMG("sprites/boss/final/scorp_arm.png", 131, 105.5),
    IMG("sprites/boss/final/scorp_arm_wht.png", 131, 105.5),
    IMG("sprites/boss/final/scorp_neck.png", 58.5, 32.5),
    IMG("sprites/boss/final/scorp_neck_wht.png", 58.5, 32.5),
    IMG("sprites/boss/final/scorp_body.png", 185, 209),
    IMG("sprites/boss/final/scorp_body_wht.png", 185, 209),
    IMG("sprites/boss/final/scorp_frontfoot.png", 93.5, 54),
    IMG("sprites/boss/final/scorp_frontfoot_wht.png", 93.5, 54),
    IMG("sprites/boss/final/scorp_head.png", 60, 53.5),
    IMG("sprites/boss/final/scorp_head_wht.png", 60, 53.5),

    // ---- story panels ----------------------------------------------------
    ART("sprites/story/1-01.jpg", 1473, 768),
    ART("sprites/story/1-02_bkg.jpg", 1473, 768),
    ART("sprites/story/1-02_kiv.png", 798.3, 691.2),
    ART("sprites/story/1-03.jpg", 1152, 768),
    ART("sprites/story/1-04.jpg", 1152, 768),
    STRIPIMG("sprites/story/1-05a.jpg", 1152, 255),
    STRIPIMG("sprites/story/1-05b.jpg", 1152, 262),
    STRIPIMG("sprites/story/1-05c.jpg", 1152, 255),
    ART("sprites/story/1-06.jpg", 580, 528),
    ART("sprites/story/1-07.jpg", 1152, 768),
    ART("sprites/story/1-08.jpg", 1152, 768),
    ART("sprites/story/1-09_bkg.jpg", 1473, 768),
    ART("sprites/story/1-09_kiv.png", 743, 768),
    ART("sprites/story/1-10_bkg.jpg", 1473, 768),
    ART("sprites/story/1-10_kiv.png", 608, 768),
    ART("sprites/story/2-01a.png", 471, 768),
    ART("sprites/story/2-01b.png", 1152, 420),
    ART("sprites/story/2-01c.jpg", 1152, 768),
    ART("sprites/story/2-01d.png", 578, 640),
    ART("sprites/story/2-01e.png", 542, 149),
    STRIPIMG("sprites/story/2-02a.jpg", 1152, 231),
    STRIPIMG("sprites/story/2-02b.jpg", 1152, 213),
    STRIPIMG("sprites/story/2-02c.jpg", 1152, 220),
    STRIPIMG("sprites/story/2-03a.jpg", 1152, 253),
    STRIPIMG("sprites/story/2-03b.jpg", 1152, 261),
    STRIPIMG("sprites/story/2-03c.jpg", 1152, 254),
    ART("sprites/story/2-04_bkg.jpg", 1152, 768),
    ART("sprites/story/2-04_dorran.png", 615, 614),
    ART("sprites/story/2-04_teoni.png", 803, 768),
    ART("sprites/story/2-05_dorran.png", 607, 576),
    ART("sprites/story/2-05_family.png", 770, 768),
    ART("sprites/story/3-02.jpg", 1152, 768),
    ART("sprites/story/3-03.jpg", 1152, 768),
    ART("sprites/story/3-04.jpg", 1152, 768),
    ART("sprites/story/3-05.jpg", 1152, 768),
    ART("sprites/story/3-06.jpg", 1152, 768),
    ART("sprites/story/3-07.jpg", 1152, 768),
    ART("sprites/story/4-01_ship.png", 928, 555),
    ART("sprites/story/4-01b.png", 1152, 768),
    ART("sprites/story/4-01c.jpg", 1152, 768),
    ART("sprites/story/4-01d.png", 597, 287),
    ART("sprites/story/5-02.jpg", 1152, 768),
    ART("sprites/story/5-03.jpg", 1152, 768),
    ART("sprites/story/5-04.jpg", 1152, 768),
    ART("sprites/story/5-05.jpg", 1152, 768),
    ART("sprites/story/5-06.jpg", 1152, 768),
};

#undef IMG
#undef ART
#undef STRIPIMG
#undef GRID
#undef PACKED

// Follows the table by itself, because the array takes its length from its entries. This works on
// the array only; a pointer to its first entry has lost the length.
inline constexpr std::size_t kArtCount = sizeof(kArt) / sizeof(kArt[0]);

// The variants every image is written in: base, "@2" and "@4".
inline constexpr int kScales[] = {1, 2, 4};

// "sprites/a/b.png" with scale 2 -> "sprites/a/b@2.png".
inline std::string variantPath(const char* path, int scale) {
    std::string p(path);
    // The base file carries no suffix, so "@1" never appears in a name.
    if (scale == 1) return p;
    // Searches from the end, so that a dot earlier in the path, in a folder or in the name itself,
    // is not mistaken for the start of the extension. A path with no dot at all would make the
    // second substr below throw std::out_of_range.
    auto dot = p.rfind('.');
    return p.substr(0, dot) + "@" + std::to_string(scale) + p.substr(dot);
}

// Divides rounding up, so a last row that is only partly filled still counts. 18 frames in rows of
// 6 give 23 / 6 = 3 rows, and a nineteenth frame would give 24 / 6 = 4. The numbers are those of a
// Grid entry; an Image or Packed entry has zero columns and can't be passed in.
inline int gridRows(const ArtSpec& a) { return (a.frames + a.cols - 1) / a.cols; }

// Pixel size of an Image or Grid entry at a scale (Packed sheets take their
// size from the frame table instead).
inline int pixelWidth(const ArtSpec& a, int scale) {
    // The width comes from the columns and not from the frame count. coin_spin_35 has 18 frames of
    // 128 pixels but is 6 x 128 = 768 wide at scale 1.
    if (a.kind == Kind::Grid) return a.fw * a.cols * scale;
    // Scales first and rounds afterwards, so each variant is the nearest fit to the true size and
    // not a multiple of the rounded base. A stage base of 169 is 79.21875 units, giving 79, 158
    // and 317 pixels, whereas four times 79 would be 316. The lower limit keeps a size from
    // reaching zero. It also means that a Packed entry, whose w is zero, yields 1 instead of an
    // error, so callers have to sort those out beforehand.
    return std::max(1, static_cast<int>(std::lround(a.w * scale)));
}
// Has to follow the same rules as pixelWidth, since the two together describe one file.
inline int pixelHeight(const ArtSpec& a, int scale) {
    // gridRows is called only after the kind is known to be Grid, which keeps its division away
    // from entries with zero columns. coin_spin_35 has 3 rows of 128, so it is 384 pixels high at
    // scale 1 and 1536 at scale 4.
    if (a.kind == Kind::Grid) return a.fh * gridRows(a) * scale;
    // Rounded separately from the width, so the proportions of a variant can differ slightly from
    // those of the base. lround takes halves away from zero: the loading screen at scale 2 is
    // 802.5 x 562.5 and becomes 803 x 563.
    return std::max(1, static_cast<int>(std::lround(a.h * scale)));
}

}  // namespace artinv
