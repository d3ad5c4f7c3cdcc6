/*
 * Display and animation helpers that the menu pages share. Pages build invisible touch areas,
 * images and texts here, and give their tweens and timers to a Pending object, which keeps the
 * handles so that they can be cancelled together. The page slide runs on top of that: it moves a
 * list of groups sideways, either at once or through Pending::moveX.
 */
#include "menus/menuPage.h"

#include <algorithm>
#include "frame/global.h"

namespace menuPage {

// The rectangle is not drawn, so it must be marked hit-testable to go on receiving touches. Its
// listener returns false whatever the handler does, which lets the touch travel on to other
// listeners. An empty handler is allowed, so a caller can add its own listener to the returned
// area later.
eng::RectPtr touchArea(eng::Parent parent, double left, double top, double w, double h,
                       std::function<void(const eng::TouchEvent&)> handler) {
    auto r = eng::display::newRect(parent, left, top, w, h);
    r->isVisible = false;
    r->isHitTestable = true;
    r->addTouchListener([handler = std::move(handler)](const eng::TouchEvent& e) {
        if (handler) handler(e);
        return false;
    });
    return r;
}

eng::RectPtr touchAreaAt(eng::Parent parent, double cx, double cy, double w, double h,
                         std::function<void(const eng::TouchEvent&)> handler) {
    return touchArea(parent, cx - w / 2, cy - h / 2, w, h, std::move(handler));
}

eng::ImagePtr image(eng::Parent parent, const std::string& path, double w, double h, eng::RefPoint ref, double x,
                    double y) {
    auto img = eng::display::newImage(parent, path, w, h);
    img->setReferencePoint(ref);
    img->x = x;
    img->y = y;
    return img;
}

eng::TextPtr text(eng::Parent parent, const std::string& label, eng::RefPoint ref, double x, double y,
                  const std::string& font, double size) {
    auto t = eng::display::newText(parent, label, x, y, font, size);
    t->setReferencePoint(ref);
    t->x = x;
    t->y = y;
    return t;
}

eng::tween::Handle Pending::tween(const eng::DisplayObjectPtr& target, const eng::tween::Props& props,
                                  const eng::tween::Options& options) {
    // Forget the handles of tweens that have ended, so the list stays short.
    std::erase_if(tweens_, [](eng::tween::Handle h) { return !eng::tween::isRunning(h); });
    auto h = eng::tween::to(target, props, options);
    tweens_.push_back(h);
    return h;
}

// Handles of timers no longer pending are dropped here, when a new one is added, as tween does for
// its own list.
eng::timer::Handle Pending::timer(double ms, std::function<void()> fn) {
    std::erase_if(timers_, [](eng::timer::Handle h) { return !eng::timer::isPending(h); });
    auto h = eng::timer::after(ms, std::move(fn));
    timers_.push_back(h);
    return h;
}

eng::tween::Handle Pending::moveX(const eng::DisplayObjectPtr& target, double dx, double ms,
                                  std::function<void()> onComplete) {
    eng::tween::Props p;
    p.x = dx;
    return tween(target, p, {ms, 0, global::UI_TRANSITION, true, std::move(onComplete)});
}

eng::tween::Handle Pending::moveY(const eng::DisplayObjectPtr& target, double dy, double ms,
                                  std::function<void()> onComplete) {
    eng::tween::Props p;
    p.y = dy;
    return tween(target, p, {ms, 0, global::UI_TRANSITION, true, std::move(onComplete)});
}

void Pending::cancelAll() {
    for (auto h : tweens_) eng::tween::cancel(h);
    for (auto h : timers_) eng::timer::cancel(h);
    tweens_.clear();
    timers_.clear();
}

// The completion rides on the tween of the last entry in the list. Null entries are skipped, so a
// caller that waits for onComplete must pass an existing group last.
void slide(Pending& pending, const std::vector<eng::DisplayObjectPtr>& groups, double dx, bool instant,
           std::function<void()> onComplete) {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i]) continue;
        if (instant)
            groups[i]->x += dx;
        else
            pending.moveX(groups[i], dx, global::SLIDE_TIME, i + 1 == groups.size() ? onComplete : nullptr);
    }
}

}  // namespace menuPage
