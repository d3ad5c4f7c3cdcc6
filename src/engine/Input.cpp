// Desktop input: the left mouse button is touch 1, SDL fingers get ids 2, 3, ...
// while they are down; keys map to names ("back", "menu", "space", ...) and
// game controller buttons to SDL's names for them; minimise and hide suspend,
// restore and show resume.
#include "engine/Input.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "engine/App.h"
#include "engine/Events.h"

namespace eng::input {
namespace {
// mouseDown is true from a queued "began" until its "ended" or "cancelled". mouseLast keeps the
// last content point, because a cancel comes with no position of its own.
bool mouseDown = false;
Point mouseLast;
// Keyed by device and finger together, since a finger id only means something within its touch
// device. Entries here and in fingerLast are added and removed together, so an id in use has a
// last point to cancel at.
std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingerIds;
std::map<int, Point> fingerLast;
bool isSuspended = false;
double pixelScaleX = 1, pixelScaleY = 1;
int outputW = 960, outputH = 640;

struct KeyName {
    SDL_Keycode key;
    const char* name;
};
// Several keys may share one name, so a name cannot be turned back into a single key; keyNameFor
// searches by key and isKeyName by name.
constexpr KeyName KEY_NAMES[] = {
    {SDLK_ESCAPE, "back"}, {SDLK_BACKSPACE, "back"}, {SDLK_AC_BACK, "back"},
    {SDLK_MENU, "menu"},   {SDLK_APPLICATION, "menu"}, {SDLK_F1, "menu"},
    {SDLK_SPACE, "space"}, {SDLK_UP, "up"},           {SDLK_w, "w"},     {SDLK_k, "k"},
    {SDLK_LSHIFT, "shift"}, {SDLK_RSHIFT, "shift"},   {SDLK_DOWN, "down"}, {SDLK_s, "s"}, {SDLK_j, "j"},
};

// Keys now down that hold a finger, and each controller's buttons now down.
// The fingers are let go when the window loses the input (no key or button
// up may follow then), every button when its controller is unplugged.
std::map<SDL_Keycode, std::string> fingerKeysDown;
// Open controllers by instance id, at most one handle for each, closed in padRemoved or reset.
std::map<SDL_JoystickID, SDL_GameController*> pads;
// Names whose "down" was queued and whose "up" was not yet; padButton compares against this to
// drop repeats.
std::map<SDL_JoystickID, std::set<std::string>> padButtonsDown;

// The lowest free id from 2 up: with 2 and 4 in use the next finger gets 3. An id is free again as
// soon as its finger lifts or is cancelled.
int claimFingerId() {
    std::set<int> used;
    for (const auto& [key, id] : fingerIds) used.insert(id);
    int id = 2;
    while (used.count(id)) ++id;
    return id;
}

// Window coordinates become output pixels before the view maps them: at a scale of 2, x = 100 goes
// in as 200.
Point mouseToContent(int x, int y) { return app::windowToContent(x * pixelScaleX, y * pixelScaleY); }
// Finger positions are fractions of the output: nx = 0.5 with a width of 960 goes in as 480.
Point fingerToContent(float nx, float ny) { return app::windowToContent(nx * outputW, ny * outputH); }

void suspend() {
    // Minimise and hide, or the two background events, may both arrive for one change; the flag
    // lets only the first queue anything. resume() mirrors this.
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
    // With the entries gone, later motion or up events for these fingers find nothing in handle()
    // and are dropped. A finger still on the screen counts again only after a new down.
    fingerIds.clear();
    fingerLast.clear();
    // Entries are by key code, so Escape and Backspace held together queue "back" up twice, one
    // for each press.
    for (const auto& [key, name] : fingerKeysDown) events::queueKey(name, "up");
    fingerKeysDown.clear();
    for (auto& [pad, buttons] : padButtonsDown) {
        for (auto b = buttons.begin(); b != buttons.end();) {
            // Only buttons that act as a finger are let go; the others stay held until their own
            // release or unplugging. The "pad " prefix keeps a button such as "back" apart from
            // the key of that name.
            if (!events::isKeyFinger("pad " + *b)) {
                ++b;
                continue;
            }
            // Queued before the erase, which destroys the string b points to; erase then gives the
            // next valid iterator.
            events::queuePad(*b, "up");
            b = buttons.erase(b);
        }
    }
}

// Passes on changes only: a "down" for a button not yet held is queued and recorded, and a second
// one matches the recorded state and is dropped. Buttons SDL has no name for are ignored.
void padButton(SDL_JoystickID pad, Uint8 button, bool down) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    if (!name) return;
    auto& held = padButtonsDown[pad];
    if (down == (held.count(name) > 0)) return;  // already down, or its down was let go
    if (down)
        held.insert(name);
    else
        held.erase(name);
    events::queuePad(name, down ? "down" : "up");
}

void padAdded(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads.count(id)) {
        SDL_GameControllerClose(c);  // opened already: the open above only counted it again
        return;
    }
    pads[id] = c;
}

void padRemoved(SDL_JoystickID id) {
    // The ups go out before the record is erased, and also when the controller itself is not in
    // pads.
    for (const auto& b : padButtonsDown[id]) events::queuePad(b, "up");
    padButtonsDown.erase(id);
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
}
}  // namespace

std::optional<std::string> keyNameFor(SDL_Keycode key) {
    for (const auto& k : KEY_NAMES)
        if (k.key == key) return std::string(k.name);
    return std::nullopt;
}

bool isKeyName(const std::string& name) {
    return std::any_of(std::begin(KEY_NAMES), std::end(KEY_NAMES), [&](const KeyName& k) { return name == k.name; });
}

// SDL's lookup ignores case, so the name is turned into a button and back: "A" finds a button, but
// its own spelling is "a", so "A" is refused. Only the spelling that padButton queues passes.
bool isPadButtonName(const std::string& name) {
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    const char* canonical = SDL_GameControllerGetStringForButton(b);
    return canonical && name == canonical;
}

bool isFullScreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of finger touches; without this test one finger
            // would be both touch 1 and a finger touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown) break;
            mouseDown = true;
            mouseLast = mouseToContent(e.button.x, e.button.y);
            events::queueTouch("began", mouseLast.x, mouseLast.y, 1);
            break;
        case SDL_MOUSEMOTION:
            // Movement with the button up is not a touch, nor is movement after cancelAll has
            // ended the press.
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
            // The id is copied out first, because erasing the entry invalidates the iterator. From
            // then on the next finger may claim the same id.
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
            if (!name) break;
            const bool down = e.type == SDL_KEYDOWN;
            // Whether the key acts as a finger is asked at the press only. The release erases the
            // entry without asking, so a change of that answer in between leaves nothing behind.
            if (down && events::isKeyFinger(*name))
                fingerKeysDown[e.key.keysym.sym] = *name;
            else if (!down)
                fingerKeysDown.erase(e.key.keysym.sym);
            events::queueKey(*name, down ? "down" : "up");
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        // SDL gives a device index here but an instance id on removal, which is why padAdded looks
        // up the instance id before storing the handle.
        case SDL_CONTROLLERDEVICEADDED: padAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: padRemoved(e.cdevice.which); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Touches are cancelled first, so their ends are queued ahead of
                    // applicationSuspend. Losing focus alone, below, cancels them without
                    // suspending.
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
    // Zero, negative and NaN all fail the comparison and fall back to 1, so positions do not
    // collapse onto one point.
    pixelScaleX = sx > 0 ? sx : 1;
    pixelScaleY = sy > 0 ? sy : 1;
}

void setOutputSize(int w, int h) {
    outputW = w > 0 ? w : 1;
    outputH = h > 0 ? h : 1;
}

bool suspended() { return isSuspended; }

// Unlike cancelAll, this queues no "up" or "cancelled" events. The pixel scale and output size are
// kept.
void reset() {
    mouseDown = false;
    fingerIds.clear();
    fingerLast.clear();
    fingerKeysDown.clear();
    padButtonsDown.clear();
    // Shutting down SDL's controller subsystem closes its controllers, so the handles may only be
    // closed while it is still running.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (const auto& [id, c] : pads) SDL_GameControllerClose(c);
    pads.clear();
    isSuspended = false;
}

}  // namespace eng::input
