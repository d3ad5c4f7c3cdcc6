/*
 * Draws text buttons and turns touches into presses: add stores a hit box with its callback, and
 * touch matches the button under the start of a touch with the one under its end.
 */
#include "frame/standIns/standInButtons.h"
#include "frame/global.h"

namespace standIns {

void ButtonList::add(eng::Group& parent, const std::string& label, double x, double y, double w, double h,
                     std::function<void()> onPress) {
    // Turns the centre into a corner: x 120 with w 200 starts at 20.
    auto frame = eng::display::newRect(parent, x - w / 2, y - h / 2, w, h);
    frame->setFillColor(40, 60, 90, 200);
    auto text = eng::display::newText(parent, label, x, y, global::FONT, 14);
    text->name = "button:" + label;
    buttons_.push_back({{x - w / 2, y - h / 2, x + w / 2, y + h / 2}, text, std::move(onPress)});
}

int ButtonList::find(double x, double y) const {
    // Where boxes overlap, the button added first wins.
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].box.contains(x, y)) return static_cast<int>(i);
    return -1;
}

void ButtonList::touch(const eng::TouchEvent& e) {
    if (e.phase == "began") {
        pressed_ = find(e.x, e.y);
    } else if (e.phase == "ended") {
        int hit = find(e.x, e.y);
        int was = pressed_;
        // Cleared before the callback runs, so no old index outlives the touch.
        pressed_ = -1;
        if (hit >= 0 && hit == was && buttons_[hit].onPress) buttons_[hit].onPress();
    } else if (e.phase == "cancelled") {
        pressed_ = -1;
    }
}

}  // namespace standIns
