#pragma once
// UIVolume: a ten-step volume slider (glass, two caps, two ends and eight
// middle segments, one invisible click area). The owner inserts getGroup()
// into its own group, sets the shown value, and passes every screen touch to
// anyTouched; a touch on the click area sets the value in tenths and calls
// back with it.
#include <functional>
#include <optional>
#include "engine/Display.h"

class UIVolume {
public:
    using Callback = std::function<void(double value)>;
    UIVolume(double x, double y, Callback callback, std::optional<double> scale = std::nullopt);
    ~UIVolume();
    UIVolume(const UIVolume&) = delete;
    UIVolume& operator=(const UIVolume&) = delete;

    const eng::GroupPtr& getGroup() const { return group_; }
    // Shows value (0..1) without calling back.
    void setVolume(double value);
    // Every screen touch: an "ended" touch ends a drag.
    void anyTouched(const eng::TouchEvent& event);
    // The click area's listener (also callable directly); never consumes the touch.
    void handleTouch(const eng::TouchEvent& event);
    void clean();

    // ---- inspection ----
    bool isTouched() const { return touched_; }
    // Shown: left end, middle 1..8, right end.
    bool leftEndShown() const;
    bool rightEndShown() const;
    bool midShown(int i) const;  // 1..8
    const eng::RectPtr& clickArea() const { return clickArea_; }

private:
    Callback callback_;
    eng::GroupPtr group_;
    eng::ImagePtr glass_, capLeft_, capRight_, endLeft_, endRight_;
    eng::ImagePtr volMid_[8];
    eng::RectPtr clickArea_;
    bool touched_ = false;
    std::optional<double> scale_;
};
