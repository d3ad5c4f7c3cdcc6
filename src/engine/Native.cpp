// Native services on the desktop: the engine-drawn alert, the system opener
// for addresses and mail, platform facts, and the web-view stand-in.
#include "engine/Native.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <SDL.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/App.h"
#include "engine/Display.h"
#include "engine/ServicesInternal.h"
#include "engine/Trace.h"

namespace eng::native {
namespace {

using services::internal::ensureInstalled;

// wrap() measures with the same font the overlay draws with, so line widths agree.
const char* kFont = "Helvetica";

struct Alert {
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(int)> onAnswer;
};

// Answering has two steps: answerAlert only records the choice in answer, and deliverAlert later
// closes the dialog and calls onAnswer.
struct AlertState {
    std::deque<Alert> waiting;      // front: the open one
    GroupPtr overlay;               // drawn while the front alert is open
    std::optional<int> answer;      // to deliver between frames
    int pressed = -1;               // button a touch began on
};

AlertState& alerts() {
    static AlertState s;
    return s;
}

bool launchingOn = false;

// Greedy word wrap to maxW units.
std::vector<std::string> wrap(const std::string& text, double size, double maxW) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        // Runs of spaces reach here with an empty word and so shrink to one space.
        if (word.empty()) return;
        std::string trial = line.empty() ? word : line + " " + word;
        // The first word of a line is placed without measuring, so a word wider than maxW gets a
        // line of its own, uncut.
        if (!line.empty() && fonts::measure(kFont, size, trial).x > maxW) {
            lines.push_back(line);
            line = word;
        } else {
            line = trial;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') flushWord();
        else if (c == '\n') {
            flushWord();
            // Pushed even when empty, which keeps blank lines: "a\n\nb" gives three lines. A
            // newline at the very end adds no extra line.
            lines.push_back(line);
            line.clear();
        } else word += c;
    }
    flushWord();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void closeOverlay() {
    auto& s = alerts();
    // The group may already have been taken off the stage by other code, so it is removed only if
    // that has not happened.
    if (s.overlay && !s.overlay->isRemoved()) s.overlay->removeSelf();
    s.overlay.reset();
    // A touch that began on the old dialog must not count as a press on the next one.
    s.pressed = -1;
}

void buildOverlay() {
    auto& s = alerts();
    closeOverlay();
    if (s.waiting.empty()) return;
    const Alert& a = s.waiting.front();
    Bounds vis = app::visibleArea();
    s.overlay = display::newGroup();
    s.overlay->name = "alert";
    // Takes every touch while open.
    auto blocker = display::newRect(s.overlay, vis.xMin, vis.yMin, vis.width(), vis.height());
    blocker->name = "alert.blocker";
    blocker->setFillColor(0, 0, 0, 140);
    blocker->isHitTestable = true;
    // Returning true consumes the touch. A touch that ends outside the buttons also forgets the
    // pressed one, so sliding off a button cancels the press.
    blocker->addTouchListener([](const TouchEvent& e) {
        if (e.phase == "ended" || e.phase == "cancelled") alerts().pressed = -1;
        return true;
    });

    const double panelW = 300, pad = 14, titleSize = 16, textSize = 12, lineH = 16, buttonH = 34;
    auto lines = wrap(a.message, textSize, panelW - 2 * pad);
    // Two message lines give 14 + 16 + 8 + 32 + 14 + 34 = 118 units, so top is 160 - 59 = 101. The
    // panel grows evenly around (240, 160).
    double panelH = pad + titleSize + 8 + lineH * double(lines.size()) + pad + buttonH;
    double left = 240 - panelW / 2, top = 160 - panelH / 2;
    auto panel = display::newRect(s.overlay, left, top, panelW, panelH);
    panel->name = "alert.panel";
    panel->setFillColor(38, 40, 48, 245);
    auto title = display::newText(s.overlay, a.title, 240, top + pad + titleSize / 2, kFont, titleSize);
    title->name = "alert.title";
    double y = top + pad + titleSize + 8 + lineH / 2;
    for (auto& l : lines) {
        auto t = display::newText(s.overlay, l, 240, y, kFont, textSize);
        t->setTextColor(220, 220, 228);
        y += lineH;
    }
    // At least 1, so an alert without buttons does not divide by zero below.
    size_t n = std::max<size_t>(1, a.buttons.size());
    // Two buttons are 150 wide each; taking one unit off each side puts them at 91 to 239 and 241
    // to 389.
    double bw = panelW / double(n), by = top + panelH - buttonH;
    for (size_t i = 0; i < a.buttons.size(); ++i) {
        // Answers count from 1 because 0 means cancelled. The last button is the default, the same
        // one Enter picks in alertKey.
        int index = int(i) + 1;
        bool isDefault = i + 1 == a.buttons.size();
        auto b = display::newRect(s.overlay, left + bw * double(i) + 1, by + 1, bw - 2, buttonH - 2);
        b->name = "alert.button" + std::to_string(index);
        if (isDefault) b->setFillColor(44, 104, 196, 255);
        else b->setFillColor(66, 68, 80, 255);
        b->isHitTestable = true;
        b->addTouchListener([index](const TouchEvent& e) {
            auto& st = alerts();
            if (e.phase == "began") st.pressed = index;
            else if (e.phase == "ended") {
                // Counts only if the touch also began on this button. answerAlert just records the
                // index, so the overlay is not torn down while its own listener is running.
                if (st.pressed == index) answerAlert(index);
                st.pressed = -1;
            } else if (e.phase == "cancelled") st.pressed = -1;
            return true;
        });
        display::newText(s.overlay, a.buttons[i], b->x, b->y, kFont, 14);
    }
}

void openFront() {
    auto& s = alerts();
    if (s.waiting.empty()) return;
    const Alert& a = s.waiting.front();
    if (trace::enabled()) trace::event("alert", {{"title", a.title}, {"buttons", a.buttons}});
    buildOverlay();
}

// Refuses empty or over-long text and any space, control character or DEL. Bytes from 0x80 up
// pass, so UTF-8 is accepted.
bool safeAddress(const std::string& s) {
    if (s.empty() || s.size() > 4096) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Runs xdg-open with the address as its one argument, detached (the
// grandchild is reaped by init), never through a shell.
bool launch(const std::string& address) {
    // Forks twice so the wait below is short: the first child exits at once while the grandchild
    // becomes the opener. A true result means the grandchild was started, not that it opened the
    // address.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // A session of its own detaches the opener from the game's terminal and process group.
            setsid();
            execlp("xdg-open", "xdg-open", address.c_str(), static_cast<char*>(nullptr));
            // Reached only if the exec failed. _exit skips the exit handlers and buffered output
            // copied from the game's process.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; trying again keeps the child from being left as a zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string percentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a space becomes "%20" and a two-byte UTF-8 letter two escapes, such
    // as "%C3%A9". The bytes must be unsigned, or c >> 4 could be a negative index.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '@') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Keys while an alert is open: Enter answers the default, Escape cancels,
// every other key is kept from the game; the release of a key whose press
// we kept is kept too (the game acts on releases).
std::set<SDL_Keycode> keptKeys;
// The filter found at installation: keyFilter passes on what it does not keep, and removeKeyFilter
// puts it back.
SDL_EventFilter previousFilter = nullptr;
void* previousData = nullptr;
bool filterOn = false;

// Returning 0 drops the event before it reaches SDL's queue. An alert stays open until
// deliverAlert runs, so keys pressed after the answer but before then are kept too.
int SDLCALL keyFilter(void*, SDL_Event* e) {
    if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) {
        SDL_Keycode k = e->key.keysym.sym;
        if (e->type == SDL_KEYDOWN && alertOpen()) {
            // Repeats are dropped without acting, so an Enter held since before the alert opened
            // does not answer it.
            if (!e->key.repeat) {
                keptKeys.insert(k);
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_RETURN2) alertKey("enter");
                else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) alertKey("escape");
            }
            return 0;
        }
        // True only for a key whose press was kept. A key already down when the alert opened still
        // sends its release to the game.
        if (e->type == SDL_KEYUP && keptKeys.erase(k)) return 0;
    }
    return previousFilter ? previousFilter(previousData, e) : 1;
}

}  // namespace

void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
               std::function<void(int index)> onAnswer) {
    ensureInstalled();
    auto& s = alerts();
    s.waiting.push_back(Alert{title, message, buttons, std::move(onAnswer)});
    // Only an alert that finds the queue empty opens now; later ones wait their turn and are
    // opened by deliverAlert.
    if (s.waiting.size() == 1) openFront();
}

bool alertOpen() { return !alerts().waiting.empty(); }
std::string alertTitle() { return alertOpen() ? alerts().waiting.front().title : std::string(); }
std::vector<std::string> alertButtons() {
    return alertOpen() ? alerts().waiting.front().buttons : std::vector<std::string>{};
}

void answerAlert(int index) {
    auto& s = alerts();
    // The first answer stands until deliverAlert takes it, so a button and a key in the same frame
    // cannot both count.
    if (!alertOpen() || s.answer) return;
    // 0 is cancel and 1 to the number of buttons picks one; other values are ignored.
    if (index < 0 || index > int(s.waiting.front().buttons.size())) return;
    s.answer = index;
}

void alertKey(const std::string& key) {
    if (!alertOpen()) return;
    // The button count is also the index of the last button. With no buttons it is 0, so Enter
    // then acts as cancel.
    if (key == "enter") answerAlert(int(alerts().waiting.front().buttons.size()));
    else if (key == "escape") answerAlert(0);
}

bool openURL(const std::string& url) {
    ensureInstalled();
    bool ok = safeAddress(url) && (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"));
    // With launching off nothing is started, and the result only tells whether the address was
    // accepted.
    if (ok && launchingOn) ok = launch(url);
    if (trace::enabled()) trace::event("url.open", {{"url", url}, {"opened", ok}});
    return ok;
}

bool composeMail(const std::string& to, const std::string& subject, const std::string& body) {
    ensureInstalled();
    bool ok = safeAddress(to);
    if (trace::enabled()) trace::event("mail", {{"to", to}, {"subject", subject}});
    if (!ok) return false;
    // The parts are encoded separately, so an "&" or "?" in the subject cannot start a new field
    // of the address.
    std::string address = "mailto:" + percentEncode(to) + "?subject=" + percentEncode(subject);
    if (!body.empty()) address += "&body=" + percentEncode(body);
    return launchingOn ? launch(address) : true;
}

void setLaunching(bool on) { launchingOn = on; }
bool launching() { return launchingOn; }

void quit() {
    if (trace::enabled()) trace::event("quit");
    app::requestQuit();
}

// The configuration is read only once the app is initialised; before that a fixed name is given.
std::string platformName() { return app::isInitialised() ? app::config().platform : std::string("Linux"); }
std::string deviceModel() { return "desktop"; }
size_t textureMemoryUsed() { return textures::memoryUsed(); }
void hideStatusBar() {}
void enableMultitouch() {}

}  // namespace eng::native

namespace eng::webview {
namespace {

struct View {
    double x = 0, y = 0, w = 0, h = 0;
    std::function<void(const Event&)> listener;
    bool shown = false;
    bool requested = false;
};

struct WebState {
    Mode mode = Mode::Scripted;
    std::map<Handle, View> views;
    // Only ever counts up, even across resetNative, so an old handle does not come to mean a newer
    // view.
    Handle next = 1;
    std::vector<std::pair<Handle, Event>> pending;
};

WebState& web() {
    static WebState s;
    return s;
}

void traceView(const char* ev, Handle h) {
    if (trace::enabled()) trace::event(ev, {{"view", h}});
}

}  // namespace

void setMode(Mode m) { web().mode = m; }
Mode mode() { return web().mode; }

Handle create(double x, double y, double w, double h, std::function<void(const Event&)> listener) {
    services::internal::ensureInstalled();
    auto& s = web();
    Handle id = s.next++;
    s.views[id] = View{x, y, w, h, std::move(listener), false, false};
    if (trace::enabled())
        trace::event("webview.create", {{"view", id}, {"x", x}, {"y", y}, {"w", w}, {"h", h}});
    return id;
}

void request(Handle h, const std::string& url) {
    auto& s = web();
    auto it = s.views.find(h);
    if (trace::enabled()) trace::event("webview.request", {{"view", h}, {"url", url}});
    if (it == s.views.end()) return;
    bool first = !it->second.requested;
    it->second.requested = true;
    // In Failing mode just the first request of a view gets an error. It is queued, so the
    // listener runs from deliverWebView and not inside this call.
    if (s.mode == Mode::Failing && first) s.pending.emplace_back(h, Event{"error", url, -1});
}

void show(Handle h) {
    traceView("webview.show", h);
    auto it = web().views.find(h);
    if (it != web().views.end()) it->second.shown = true;
}

void hide(Handle h) {
    traceView("webview.hide", h);
    auto it = web().views.find(h);
    if (it != web().views.end()) it->second.shown = false;
}

void remove(Handle h) {
    traceView("webview.remove", h);
    // Events already queued for the view stay in pending; deliverWebView skips them when it finds
    // no view.
    web().views.erase(h);
}

bool exists(Handle h) { return web().views.count(h) > 0; }
bool isShown(Handle h) {
    auto it = web().views.find(h);
    return it != web().views.end() && it->second.shown;
}

void inject(const Event& e) {
    auto& s = web();
    if (s.views.empty()) return;
    // Handles rise in order of creation, so the last map entry is the newest view still present.
    s.pending.emplace_back(s.views.rbegin()->first, e);
}

}  // namespace eng::webview

namespace eng::services::internal {

void deliverAlert() {
    auto& s = native::alerts();
    if (!native::alertOpen()) return;
    // Keep the dialog above whatever the game put on the stage since.
    if (s.overlay && s.overlay->parent() == &display::stage()) {
        const auto& kids = display::stage().children();
        if (!kids.empty() && kids.back().get() != s.overlay.get()) s.overlay->toFront();
    }
    if (!s.answer) return;
    int index = *s.answer;
    s.answer.reset();
    // The alert leaves the queue and its overlay closes before onAnswer runs, because the callback
    // may call showAlert. If none is waiting, that new alert opens itself.
    native::Alert a = std::move(s.waiting.front());
    s.waiting.pop_front();
    native::closeOverlay();
    if (trace::enabled()) trace::event("alert.answer", {{"index", index}});
    if (a.onAnswer) a.onAnswer(index);
    // The overlay test keeps an alert opened by the callback from being opened twice. If others
    // were already waiting, the callback's alert only joined the queue and the front one opens
    // here.
    if (!s.waiting.empty() && !s.overlay) native::openFront();
}

void deliverWebView() {
    auto& s = webview::web();
    if (s.pending.empty()) return;
    // Taken out whole, so events that listeners queue meanwhile wait for the next call and do not
    // disturb the loop.
    auto due = std::move(s.pending);
    s.pending.clear();
    for (auto& [h, e] : due) {
        // Looked up again for each event, since an earlier listener may have removed this view.
        auto it = s.views.find(h);
        if (it == s.views.end()) continue;
        if (trace::enabled()) trace::event("webview.event", {{"view", h}, {"type", e.type}, {"url", e.url}});
        auto listener = it->second.listener;  // the listener may remove the view
        if (listener) listener(e);
    }
}

// Waiting alerts and queued events are dropped without calling their callbacks. The web-view mode
// stays as it was.
void resetNative() {
    auto& a = native::alerts();
    native::closeOverlay();
    a.waiting.clear();
    a.answer.reset();
    auto& w = webview::web();
    w.views.clear();
    w.pending.clear();
}

void installKeyFilter() {
    // A second installation would save keyFilter as its own predecessor, and passing an event on
    // would then recurse without end.
    if (native::filterOn) return;
    SDL_GetEventFilter(&native::previousFilter, &native::previousData);
    SDL_SetEventFilter(native::keyFilter, nullptr);
    native::filterOn = true;
}

void removeKeyFilter() {
    if (!native::filterOn) return;
    SDL_SetEventFilter(native::previousFilter, native::previousData);
    native::previousFilter = nullptr;
    native::previousData = nullptr;
    native::keptKeys.clear();
    native::filterOn = false;
}

}  // namespace eng::services::internal
