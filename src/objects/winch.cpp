// STAND-IN: see winch.h.
#include "objects/winch.h"

#include "engine/Tween.h"
#include "level/level.h"

namespace winch {
namespace {
eng::timer::Handle pending = 0;
}
void init() { pending = 0; }
void show() {
    if (pending) return;
    pending = eng::timer::after(500, [] {
        pending = 0;
        level::winchFinished();
    });
}
void hide() {}
void attach(const eng::SpritePtr&, const eng::SpritePtr&) {}
void clean() {
    if (pending) eng::timer::cancel(pending);
    pending = 0;
}
}  // namespace winch
