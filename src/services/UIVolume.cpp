// The ten-step volume slider.
#include "services/UIVolume.h"
#include <algorithm>
#include <cmath>
#include "frame/global.h"

namespace {
constexpr double AREA_W = 190, AREA_H = 44;
constexpr double MARGIN = 30;
constexpr double TRACK = 130;
const char* const DIR = "sprites/UI/Options/";

eng::ImagePtr image(const eng::GroupPtr& g, const std::string& file, double w, double h, double x) {
    auto img = eng::display::newImage(g, std::string(DIR) + file, w * global::UI_SCALE, h * global::UI_SCALE);
    img->x = x;
    img->y = 0;
    return img;
}
}  // namespace

UIVolume::UIVolume(double x, double y, Callback callback, std::optional<double> scale)
    : callback_(std::move(callback)), scale_(scale) {
    group_ = eng::display::newGroup();
    group_->x = x;
    group_->y = y;
    glass_ = image(group_, "vol_glass.png", 385, 59, 0);
    capLeft_ = image(group_, "vol_cap_left.png", 28, 38, -58);
    capRight_ = image(group_, "vol_cap_right.png", 28, 38, 66);
    endLeft_ = image(group_, "vol_end_left.png", 41, 38, -46);
    endRight_ = image(group_, "vol_end_right.png", 41, 38, 54);
    // The eight segments sit 11.7 units apart, from -37 for the first to 44.9 for the last.
    for (int i = 0; i < 8; ++i) volMid_[i] = image(group_, "vol_mid.png", 53, 38, -37 + 11.7 * i);
    clickArea_ = eng::display::newRect(group_, -AREA_W / 2, -AREA_H / 2, AREA_W, AREA_H);
    clickArea_->isVisible = false;
    clickArea_->isHitTestable = true;
    clickArea_->addTouchListener([this](const eng::TouchEvent& e) {
        handleTouch(e);
        return false;  // the screen's own touch handling hears it too
    });
    if (scale_) group_->xScale = group_->yScale = *scale_;
}

UIVolume::~UIVolume() {
    if (clickArea_) clickArea_->clearTouchListeners();
}

void UIVolume::setVolume(double value) {
    // The small addend keeps a product that lands a hair under a whole step from losing that step.
    // A value of 0.4 gives n = 4, which shows the left end and middles 1 to 3. At n = 0 no segment
    // shows, and at n = 10 the right end completes the bar.
    const int n = int(std::floor(value * 10 + 1e-9));
    endLeft_->isVisible = n > 0;
    for (int i = 1; i <= 8; ++i) volMid_[i - 1]->isVisible = n >= i + 1;
    endRight_->isVisible = n >= 10;
}

void UIVolume::anyTouched(const eng::TouchEvent& event) {
    if (event.phase == "ended") touched_ = false;
}

void UIVolume::handleTouch(const eng::TouchEvent& event) {
    // A move counts only after a touch that began here, so a finger sliding in from elsewhere
    // changes nothing. The drag ends in anyTouched.
    if (event.phase == "began") {
        touched_ = true;
    } else if (!(event.phase == "moved" && touched_)) {
        return;
    }
    const eng::Bounds b = clickArea_->contentBounds();
    double d = event.x - b.xMin;
    // The offset is in content units, so the group's scale is divided out before it is compared
    // with the track. A scale of zero is skipped to avoid dividing by it.
    if (scale_ && *scale_ != 0) d /= *scale_;
    // The area is 30 + 130 + 30 units wide. An offset of 100 becomes 70 on the track, and 70 / 130
    // * 10 floors to 5, so the value is 0.5. Reaching 1.0 takes an offset of 160 or more.
    d = std::clamp(d - MARGIN, 0.0, TRACK);
    const double value = std::floor(d / TRACK * 10 + 1e-9) / 10;
    setVolume(value);
    // This runs for the first touch and for every drag step, even when the tenth has not changed.
    if (callback_) callback_(value);
}

void UIVolume::clean() {
    if (clickArea_) clickArea_->clearTouchListeners();
    if (group_) group_->removeSelf();
}

bool UIVolume::leftEndShown() const { return endLeft_->isVisible; }
bool UIVolume::rightEndShown() const { return endRight_->isVisible; }
bool UIVolume::midShown(int i) const { return i >= 1 && i <= 8 && volMid_[i - 1]->isVisible; }
