// The volume slider and the on/off switch: their touch rules and displays.
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include "engine/Harness.h"
#include "services/UIOnOff.h"
#include "services/UIVolume.h"

namespace {

// Builds an event to hand straight to a widget, which tests its touch rules without the engine's
// hit testing; fields not set here keep their defaults.
eng::TouchEvent touchAt(const std::string& phase, double x, double y) {
    eng::TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        h_ = std::make_unique<eng::test::Harness>(c);
    }
    void TearDown() override { h_.reset(); }
    std::unique_ptr<eng::test::Harness> h_;
};

TEST_F(Widgets, ASliderTouchGivesWholeTenthsFromItsOffsetOnTheTrack) {
    struct Case {
        std::optional<double> scale;
        double offset;  // screen units from the click area's left edge
        double value;
    };
    // At scale 1 the first tenth begins at 43 and the last at 160, so a tenth is 13 units wide and
    // counting starts at 30: 95 gives (95 - 30) / 13 = 5 tenths, and 159 gives 9.9, cut to 9.
    // Offsets outside are clamped to 0 and 1. A scale shrinks the limits with the widget: 43 * 0.7
    // = 30.1 and 160 * 0.7 = 112.
    const Case cases[] = {
        {std::nullopt, 0, 0},   {std::nullopt, 30, 0},  {std::nullopt, 42.9, 0}, {std::nullopt, 43, 0.1},
        {std::nullopt, 95, 0.5}, {std::nullopt, 159, 0.9}, {std::nullopt, 160, 1}, {std::nullopt, 190, 1},
        {std::nullopt, 400, 1}, {std::nullopt, -20, 0},
        {0.7, 21, 0},           {0.7, 30.1, 0.1},       {0.7, 111, 0.9},         {0.7, 112, 1},
        {0.7, 133, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale.value_or(1)) + " offset " + std::to_string(c.offset));
        std::vector<double> got;
        UIVolume slider(330, 85, [&](double v) { got.push_back(v); }, c.scale);
        const double left = slider.clickArea()->contentBounds().xMin;
        // The click area is centred on the slider's x and is 190 units wide at scale 1, so its
        // left edge lies 95 scaled units away.
        EXPECT_NEAR(left, 330 - 95 * c.scale.value_or(1), 1e-9);
        slider.handleTouch(touchAt("began", left + c.offset, 85));
        // A began alone already sets the value, with exactly one call back.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0], c.value, 1e-12);
        EXPECT_EQ(slider.leftEndShown(), c.value >= 0.1);
        EXPECT_EQ(slider.rightEndShown(), c.value >= 1);
        slider.clean();
    }
}

TEST_F(Widgets, ADragRunsFromABeganOnTheSliderUntilAnEndedAnywhere) {
    std::vector<double> got;
    UIVolume slider(330, 85, [&](double v) { got.push_back(v); });
    const double left = slider.clickArea()->contentBounds().xMin;
    // A touch that starts elsewhere and slides on changes nothing.
    slider.handleTouch(touchAt("moved", left + 100, 85));
    slider.handleTouch(touchAt("ended", left + 100, 85));
    EXPECT_TRUE(got.empty());

    slider.handleTouch(touchAt("began", left + 50, 85));
    // It leaves the area (no moves arrive) and comes back: still setting.
    slider.handleTouch(touchAt("moved", left + 120, 85));
    // Offset 50 is 20 units past the start of counting, one whole tenth of 13; offset 120 is 90
    // past it, six whole tenths.
    EXPECT_EQ(got, (std::vector<double>{0.1, 0.6}));
    // The touch ends far from the slider, where handleTouch would not see it, so anyTouched has to
    // end the drag. The move after it must then change nothing.
    slider.anyTouched(touchAt("ended", 10, 300));
    EXPECT_FALSE(slider.isTouched());
    slider.handleTouch(touchAt("moved", left + 150, 85));
    EXPECT_EQ(got.size(), 2u);

    // Through the engine: the invisible click area takes the touch.
    h_->press(1, left + 160, 85);
    h_->frame();
    h_->release(1, left + 160, 85);
    h_->frame();
    // Press and release together give one more value, the 1 for offset 160.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got.back(), 1);
    slider.anyTouched(touchAt("ended", left + 160, 85));
    slider.clean();
}

TEST_F(Widgets, TheSliderShowsOneSegmentPerTenth) {
    UIVolume slider(0, 0, {});
    struct Case {
        double value;
        bool left;
        int mids;
        bool right;
    };
    // The left end stands for the first tenth, the eight middle segments for the next eight and
    // the right end for the last. 0.35 counts as three whole tenths: the left end and two middle
    // segments.
    for (const Case& c : {Case{0, false, 0, false}, Case{0.1, true, 0, false}, Case{0.35, true, 2, false},
                          Case{0.9, true, 8, false}, Case{1, true, 8, true}}) {
        SCOPED_TRACE(c.value);
        slider.setVolume(c.value);
        EXPECT_EQ(slider.leftEndShown(), c.left);
        EXPECT_EQ(slider.rightEndShown(), c.right);
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(slider.midShown(i), i <= c.mids) << i;
    }
    slider.clean();
}

TEST_F(Widgets, TheSwitchsHalvesSetOnAndOffAndAlwaysCallBack) {
    struct Case {
        std::optional<double> scale;
        double dx;  // from the switch's centre on the screen
        bool on;
    };
    // The exact centre belongs to the on half; half a unit to its right is already off.
    const Case cases[] = {{std::nullopt, -40, true}, {std::nullopt, 0, true},   {std::nullopt, 0.5, false},
                          {std::nullopt, 60, false}, {0.85, -50, true},         {0.85, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        std::vector<bool> got;
        UIOnOff sw(330, 175, [&](bool on) { got.push_back(on); }, c.scale);
        // Until a touch or setState decides, both halves are shown, so a new switch has to be
        // given its state.
        EXPECT_TRUE(sw.onShown());
        EXPECT_TRUE(sw.offShown());
        // Only a began acts: moves and ends on the switch neither set it nor call back.
        sw.handleTouch(touchAt("moved", 330 + c.dx, 175));
        sw.handleTouch(touchAt("ended", 330 + c.dx, 175));
        EXPECT_TRUE(got.empty());
        sw.handleTouch(touchAt("began", 330 + c.dx, 175));
        sw.handleTouch(touchAt("began", 330 + c.dx, 175));  // the same half again: calls back again
        EXPECT_EQ(got, (std::vector<bool>{c.on, c.on}));
        EXPECT_EQ(sw.onShown(), c.on);
        EXPECT_EQ(sw.offShown(), !c.on);
        sw.clean();
    }
    // setState shows without calling back.
    int calls = 0;
    UIOnOff sw(100, 100, [&](bool) { ++calls; });
    sw.setState(false);
    EXPECT_FALSE(sw.onShown());
    EXPECT_TRUE(sw.offShown());
    EXPECT_EQ(calls, 0);
    sw.clean();
}

}  // namespace
