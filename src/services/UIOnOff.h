#pragma once
// UIOnOff: an ON/OFF switch. A touch that begins on the right half of the
// switch sets OFF, on the left half (or the exact middle) ON, and calls back.
#include <functional>
#include <optional>
#include "engine/Display.h"

class UIOnOff {
public:
    using Callback = std::function<void(bool on)>;
    UIOnOff(double x, double y, Callback callback, std::optional<double> scale = std::nullopt);
    ~UIOnOff();
    UIOnOff(const UIOnOff&) = delete;
    UIOnOff& operator=(const UIOnOff&) = delete;

    const eng::GroupPtr& getGroup() const { return group_; }
    // Shows the state without calling back.
    void setState(bool on);
    void anyTouched(const eng::TouchEvent& event);
    void handleTouch(const eng::TouchEvent& event);
    void clean();

    // ---- inspection ----
    bool onShown() const;
    bool offShown() const;
    const eng::RectPtr& clickArea() const { return clickArea_; }

private:
    Callback callback_;
    eng::GroupPtr group_;
    eng::ImagePtr base_, onButton_, offButton_;
    eng::RectPtr clickArea_;
    bool touched_ = false;
    std::optional<double> scale_;
};
