// Desktop input: the left mouse button is touch 1, SDL fingers get ids 2, 3, ...
// while they are down; keys map to "back" and "menu"; minimise and hide
// suspend, restore and show resume.
#include "engine/Input.h"

#include <map>
#include <set>
#include <utility>

#include "engine/App.h"
#include "engine/Events.h"

namespace eng::input {
namespace {
bool mouseDown = false;
Point mouseLast;
std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingerIds;
std::map<int, Point> fingerLast;
bool isSuspended = false;
double pixelScaleX = 1, pixelScaleY = 1;
int outputW = 960, outputH = 640;

int claimFingerId() {
    std::set<int> used;
    for (const auto& [key, id] : fingerIds) used.insert(id);
    int id = 2;
    while (used.count(id)) ++id;
    return id;
}

Point mouseToContent(int x, int y) { return app::windowToContent(x * pixelScaleX, y * pixelScaleY); }
Point fingerToContent(float nx, float ny) { return app::windowToContent(nx * outputW, ny * outputH); }

void suspend() {
    if (isSuspended) return;
    isSuspended = true;
    events::queueSystem("applicationSuspend");
}

void resume() {
    if (!isSuspended) return;
    isSuspended = false;
    events::queueSystem("applicationResume");
}

// Every touch now down is cancelled (the window lost the input).
void cancelAll() {
    if (mouseDown) {
        events::queueTouch("cancelled", mouseLast.x, mouseLast.y, 1);
        mouseDown = false;
    }
    for (const auto& [key, id] : fingerIds) {
        Point p = fingerLast[id];
        events::queueTouch("cancelled", p.x, p.y, id);
    }
    fingerIds.clear();
    fingerLast.clear();
}
}  // namespace

std::optional<std::string> keyNameFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return std::string("back");
        case SDLK_MENU:
        case SDLK_APPLICATION:
        case SDLK_F1: return std::string("menu");
        default: return std::nullopt;
    }
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown) break;
            mouseDown = true;
            mouseLast = mouseToContent(e.button.x, e.button.y);
            events::queueTouch("began", mouseLast.x, mouseLast.y, 1);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            mouseLast = mouseToContent(e.motion.x, e.motion.y);
            events::queueTouch("moved", mouseLast.x, mouseLast.y, 1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
            mouseDown = false;
            mouseLast = mouseToContent(e.button.x, e.button.y);
            events::queueTouch("ended", mouseLast.x, mouseLast.y, 1);
            break;
        case SDL_FINGERDOWN: {
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            if (fingerIds.count(key)) break;
            int id = claimFingerId();
            fingerIds[key] = id;
            Point p = fingerToContent(e.tfinger.x, e.tfinger.y);
            fingerLast[id] = p;
            events::queueTouch("began", p.x, p.y, id);
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = fingerIds.find({e.tfinger.touchId, e.tfinger.fingerId});
            if (it == fingerIds.end()) break;
            Point p = fingerToContent(e.tfinger.x, e.tfinger.y);
            fingerLast[it->second] = p;
            events::queueTouch("moved", p.x, p.y, it->second);
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingerIds.find({e.tfinger.touchId, e.tfinger.fingerId});
            if (it == fingerIds.end()) break;
            int id = it->second;
            Point p = fingerToContent(e.tfinger.x, e.tfinger.y);
            fingerIds.erase(it);
            fingerLast.erase(id);
            events::queueTouch("ended", p.x, p.y, id);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            auto name = keyNameFor(e.key.keysym.sym);
            if (name) events::queueKey(*name, e.type == SDL_KEYDOWN ? "down" : "up");
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    cancelAll();
                    suspend();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: resume(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: cancelAll(); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            cancelAll();
            suspend();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: resume(); break;
        default: break;
    }
}

void setPixelScale(double sx, double sy) {
    pixelScaleX = sx > 0 ? sx : 1;
    pixelScaleY = sy > 0 ? sy : 1;
}

void setOutputSize(int w, int h) {
    outputW = w > 0 ? w : 1;
    outputH = h > 0 ? h : 1;
}

bool suspended() { return isSuspended; }

void reset() {
    mouseDown = false;
    fingerIds.clear();
    fingerLast.clear();
    isSuspended = false;
}

}  // namespace eng::input
