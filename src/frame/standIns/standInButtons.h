#pragma once
// STAND-IN helper: text buttons laid out by hand, for the interim screens only.
#include <functional>
#include <string>
#include <vector>
#include "engine/Display.h"

namespace standIns {

class ButtonList {
public:
    // A button: the text centred at (x, y) over an invisible box of w x h.
    void add(eng::Group& parent, const std::string& label, double x, double y, double w, double h,
             std::function<void()> onPress);
    // A press counts when a touch begins and ends on the same button.
    void touch(const eng::TouchEvent& e);
    void clear() {
        buttons_.clear();
        pressed_ = -1;
    }
    eng::TextPtr label(size_t i) const { return i < buttons_.size() ? buttons_[i].text : nullptr; }

private:
    struct Button {
        eng::Bounds box;
        eng::TextPtr text;
        std::function<void()> onPress;
    };
    int find(double x, double y) const;
    std::vector<Button> buttons_;
    int pressed_ = -1;
};

}  // namespace standIns
