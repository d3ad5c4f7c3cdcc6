#pragma once
// The menu page protocol: what the menu screen calls on each of its pages, and
// the small building blocks every page uses (invisible touch areas, art placed
// by a corner, slides, and the tweens and timers a page must be able to drop).
#include <optional>
#include <string>
#include <vector>
#include "engine/Display.h"
#include "engine/Tween.h"
#include "services/menuDebug.h"

namespace menuPage {

// A page's answer: a page name for the router, or a screen request
// (("level", ...) or ("cutscene", n)) for the frame loop.
using Answer = menuDebug::PageAnswer;
inline Answer toPage(const std::string& name) { return Answer{name, std::nullopt}; }
inline Answer toScreen(const ScreenRequest& request) { return Answer{std::nullopt, request}; }

// One page as the router sees it. A page that lacks an operation leaves it
// empty; the router then does what the protocol says for a missing one.
struct Page {
    const char* name = "";                // "main", "story", "other", "options", "debug"
    void (*init)() = nullptr;
    void (*initAfter)() = nullptr;        // the footer, above the pedestal (story, other-modes)
    std::optional<Answer> (*update)() = nullptr;
    void (*clean)() = nullptr;
    void (*slideLeft)(bool instant) = nullptr;
    void (*slideRight)() = nullptr;
    void (*show)() = nullptr;             // the debug page only
    void (*hide)() = nullptr;
    void (*anyTouched)(const eng::TouchEvent&) = nullptr;
    std::optional<bool> (*backHandler)() = nullptr;  // nothing: not handled
    void (*reinit)() = nullptr;           // after the save data changed (story, other-modes)
};

// ---- building blocks -----------------------------------------------------

// An invisible rectangle that takes touches, with its top-left corner at
// (left, top). The handler never stops a touch: the page's screen-wide
// handler hears every touch after it.
eng::RectPtr touchArea(eng::Parent parent, double left, double top, double w, double h,
                       std::function<void(const eng::TouchEvent&)> handler);
// The same, centred on (cx, cy).
eng::RectPtr touchAreaAt(eng::Parent parent, double cx, double cy, double w, double h,
                         std::function<void(const eng::TouchEvent&)> handler);

// An image of w x h units whose reference point `ref` lies at (x, y).
eng::ImagePtr image(eng::Parent parent, const std::string& path, double w, double h, eng::RefPoint ref, double x,
                    double y);
// A text whose reference point `ref` lies at (x, y).
eng::TextPtr text(eng::Parent parent, const std::string& label, eng::RefPoint ref, double x, double y,
                  const std::string& font, double size);

// The tweens and timers of one page, so that a clean or a rebuild can drop
// them all and no completion acts on removed display objects.
class Pending {
public:
    eng::tween::Handle tween(const eng::DisplayObjectPtr& target, const eng::tween::Props& props,
                             const eng::tween::Options& options);
    eng::timer::Handle timer(double ms, std::function<void()> fn);
    // A relative move of x or y over ms with the menus' easing.
    eng::tween::Handle moveX(const eng::DisplayObjectPtr& target, double dx, double ms,
                             std::function<void()> onComplete = {});
    eng::tween::Handle moveY(const eng::DisplayObjectPtr& target, double dy, double ms,
                             std::function<void()> onComplete = {});
    void cancelAll();

private:
    std::vector<eng::tween::Handle> tweens_;
    std::vector<eng::timer::Handle> timers_;
};

// A page slide of the given groups by dx (−MAX_WIDTH or +MAX_WIDTH): at once
// when instant, else relative tweens over SLIDE_TIME; the tween of the last
// group calls onComplete; an instant move calls nothing.
void slide(Pending& pending, const std::vector<eng::DisplayObjectPtr>& groups, double dx, bool instant,
           std::function<void()> onComplete);

}  // namespace menuPage
