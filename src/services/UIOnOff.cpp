// The ON/OFF switch.
#include "services/UIOnOff.h"
#include "frame/global.h"

namespace {
const char* const DIR = "sprites/UI/Options/";

// Width and height are source pixels and get multiplied by UI_SCALE, while x is already in the
// group's own units and is used as it is.
eng::ImagePtr image(const eng::GroupPtr& g, const std::string& file, double w, double h, double x) {
    auto img = eng::display::newImage(g, std::string(DIR) + file, w * global::UI_SCALE, h * global::UI_SCALE);
    img->x = x;
    img->y = 0;
    return img;
}
}  // namespace

UIOnOff::UIOnOff(double x, double y, Callback callback, std::optional<double> scale)
    : callback_(std::move(callback)), scale_(scale) {
    group_ = eng::display::newGroup();
    group_->x = x;
    group_->y = y;
    base_ = image(group_, "on_off_base.png", 226, 40, 0);
    onButton_ = image(group_, "on.png", 67, 34, -36);
    offButton_ = image(group_, "off.png", 102, 39, 32);
    clickArea_ = eng::display::newRect(group_, -70, -20, 140, 40);
    // The rectangle is not drawn, so isHitTestable is what lets it still receive touches.
    clickArea_->isVisible = false;
    clickArea_->isHitTestable = true;
    // The listener holds a bare this, so it has to be cleared before the switch is gone. Returning
    // false leaves the touch unconsumed.
    clickArea_->addTouchListener([this](const eng::TouchEvent& e) {
        handleTouch(e);
        return false;
    });
    if (scale_) group_->xScale = group_->yScale = *scale_;
}

UIOnOff::~UIOnOff() {
    if (clickArea_) clickArea_->clearTouchListeners();
}

void UIOnOff::setState(bool on) {
    onButton_->isVisible = on;
    offButton_->isVisible = !on;
}

void UIOnOff::anyTouched(const eng::TouchEvent& event) {
    if (event.phase == "ended") touched_ = false;
}

void UIOnOff::handleTouch(const eng::TouchEvent& event) {
    if (event.phase != "began") return;
    // Both sides are in content coordinates, so the group's position and scale need no conversion.
    // With the centre at 200, a touch at 200 gives ON and one at 201 gives OFF.
    const bool on = !(event.x > group_->contentBounds().centerX());
    setState(on);
    if (callback_) callback_(on);
}

void UIOnOff::clean() {
    if (clickArea_) clickArea_->clearTouchListeners();
    if (group_) group_->removeSelf();
}

bool UIOnOff::onShown() const { return onButton_->isVisible; }
bool UIOnOff::offShown() const { return offButton_->isVisible; }
