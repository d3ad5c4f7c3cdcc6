// Events: listeners, dispatch and the between-frames queue.
#include "engine/Events.h"

#include <map>
#include <set>
#include <variant>
#include <vector>

#include "engine/Trace.h"

namespace eng::events {
namespace {
// Registers listeners for touches, keys, system events and frames, and passes each event to them
// at once or from a queue. Input arriving through the queue functions waits in one list, in order,
// until deliverQueued swaps it out, thins the moves and sends each entry through the same dispatch
// functions a direct caller uses. Touches try the objects under the point before the global
// listeners, while keys and pad buttons named in keyFingers turn into finger events and bypass the
// key listeners. All of this state is shared by the file without a lock, so the calls belong on
// one thread.
template <class Fn>
struct Registry {
    std::vector<std::pair<int, Fn>> entries;  // registration order
    // Ids count up from 1 separately in each registry, so a touch listener and a key listener can
    // both be 1: an id only means something to the matching remove function.
    int nextId = 1;
    int add(Fn fn) {
        int id = nextId++;
        entries.emplace_back(id, std::move(fn));
        return id;
    }
    void remove(int id) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == id) {
                entries.erase(it);
                return;
            }
        }
    }
    bool has(int id) const {
        for (const auto& e : entries) {
            if (e.first == id) return true;
        }
        return false;
    }
    // Calls fn for each listener registered now that is still registered
    // when its turn comes; stops when fn answers true.
    template <class Call>
    void each(Call call) {
        // A listener may add or remove listeners while it runs, which would invalidate iteration
        // over entries. The copy also keeps the running function alive if it removes itself.
        auto snapshot = entries;
        for (auto& [id, fn] : snapshot) {
            if (!has(id)) continue;
            if (call(fn)) return;
        }
    }
};

Registry<TouchHandler> touchListeners, keyFingerListeners;
Registry<KeyListener> keyListeners;
Registry<SystemListener> systemListeners;
Registry<FrameListener> frameListeners;

// Where each finger now down began.
std::map<int, Point> touchStarts;

struct KeyFinger {
    std::string half;
    Point at;
    int id = 0;
};
std::map<std::string, KeyFinger> keyFingers;  // by key name ("pad a" for a button)
std::set<std::string> keyFingersDown;

struct QueuedTouch {
    std::string phase;
    double x, y;
    int id;
};
struct QueuedKey {
    KeyEvent key;
};
struct QueuedPad {
    std::string button, phase;
};
struct QueuedSystem {
    std::string type;
};
using Queued = std::variant<QueuedTouch, QueuedKey, QueuedPad, QueuedSystem>;
std::vector<Queued> queue;

// A key finger goes down or up: its touch event, then its trace line (the
// key's or the button's). A second down or an up without its down is dropped.
void moveKeyFinger(const std::string& name, const KeyFinger& f, const std::string& phase, const std::string& ev,
                   nlohmann::json fields) {
    const bool down = phase == "down";
    // Both sides equal means nothing changes: "down" with the name already in the set, or another
    // phase with the name absent.
    if (down == (keyFingersDown.count(name) > 0)) return;
    // The set changes before the listeners run, so a nested dispatch of the same key already sees
    // the new state.
    if (down)
        keyFingersDown.insert(name);
    else
        keyFingersDown.erase(name);
    TouchEvent e;
    e.phase = down ? "began" : "ended";
    e.x = e.xStart = f.at.x;
    e.y = e.yStart = f.at.y;
    e.id = f.id;
    keyFingerListeners.each([&](TouchHandler& fn) {
        if (fn) fn(e);
        return false;
    });
    fields["phase"] = phase;
    fields["half"] = f.half;
    fields["finger"] = f.id;
    trace::event(ev, fields);
}
}  // namespace

int addTouchListener(TouchHandler listener) { return touchListeners.add(std::move(listener)); }
void removeTouchListener(int id) { touchListeners.remove(id); }
int addKeyListener(KeyListener listener) { return keyListeners.add(std::move(listener)); }
void removeKeyListener(int id) { keyListeners.remove(id); }
int addSystemListener(SystemListener listener) { return systemListeners.add(std::move(listener)); }
void removeSystemListener(int id) { systemListeners.remove(id); }
int addFrameListener(FrameListener listener) { return frameListeners.add(std::move(listener)); }
void removeFrameListener(int id) { frameListeners.remove(id); }

void setKeyFingers(const std::string& half, Point at, const std::vector<std::string>& names) {
    for (const auto& n : names) {
        auto it = keyFingers.find(n);
        // The size is read before the insertion below, so the first name gets -1 and the next new
        // one -2. Names leave the map only all together in clearAll, so a size never recurs while
        // an older id is in use.
        const int id = it != keyFingers.end() ? it->second.id : -static_cast<int>(keyFingers.size()) - 1;
        keyFingers[n] = KeyFinger{half, at, id};
    }
}
// Tells whether the name is assigned to a finger, not whether it is down now.
bool isKeyFinger(const std::string& name) { return keyFingers.count(name) > 0; }
int addKeyFingerListener(TouchHandler listener) { return keyFingerListeners.add(std::move(listener)); }
void removeKeyFingerListener(int id) { keyFingerListeners.remove(id); }

// Each nextId keeps counting, so an id handed out before the clear cannot remove a listener added
// after it.
void clearAll() {
    touchListeners.entries.clear();
    keyListeners.entries.clear();
    systemListeners.entries.clear();
    frameListeners.entries.clear();
    keyFingerListeners.entries.clear();
    touchStarts.clear();
    keyFingers.clear();
    keyFingersDown.clear();
    queue.clear();
}

void dispatchTouch(TouchEvent e) {
    // Stored before the lookup so that "began" finds itself: began at (10, 20), then moved to (15,
    // 20), gives xStart 10 both times. A touch with no recorded start uses its own position.
    if (e.phase == "began") touchStarts[e.id] = {e.x, e.y};
    auto start = touchStarts.find(e.id);
    if (start != touchStarts.end()) {
        e.xStart = start->second.x;
        e.yStart = start->second.y;
    } else {
        e.xStart = e.x;
        e.yStart = e.y;
    }
    // Erased after the start was copied into the event, yet before any handler can consume it and
    // return early.
    if (e.phase == "ended" || e.phase == "cancelled") touchStarts.erase(e.id);

    // Hold every hit object: a listener may remove the others.
    std::vector<DisplayObjectPtr> hits;
    for (DisplayObject* obj : display::hitTest(e.x, e.y)) {
        if (auto held = obj->weak_from_this().lock()) hits.push_back(std::move(held));
    }
    for (const auto& obj : hits) {
        // Holding the object keeps its memory, not its place on screen. This is checked once per
        // object, so its remaining handlers still run if one of them removes it.
        if (obj->isRemoved()) continue;
        auto handlers = obj->touchListeners();
        for (auto& h : handlers) {
            if (!h) continue;
            TouchEvent ev = e;
            ev.target = obj.get();
            // Returning here skips the objects behind and the global listeners too.
            if (h(ev)) return;  // consumed
        }
    }
    // Every global listener hears it (in registration order).
    touchListeners.each([&](TouchHandler& fn) {
        TouchEvent ev = e;
        ev.target = nullptr;
        if (fn) fn(ev);
        return false;
    });
}

std::optional<bool> dispatchKey(const KeyEvent& e) {
    if (auto f = keyFingers.find(e.keyName); f != keyFingers.end()) {
        moveKeyFinger(e.keyName, f->second, e.phase, "key", {{"key", e.keyName}, {"handled", nullptr}});
        return std::nullopt;
    }
    std::optional<bool> answer;
    keyListeners.each([&](KeyListener& fn) {
        if (fn) answer = fn(e);
        // An answer of false also ends the search; only an empty answer passes the key on.
        return answer.has_value();
    });
    // Stays null in the trace when nobody answered, which keeps that apart from an answer of
    // false.
    nlohmann::json handled = nullptr;
    if (answer) handled = *answer;
    trace::event("key", {{"key", e.keyName}, {"phase", e.phase}, {"handled", handled}});
    return answer;
}

void dispatchPad(const std::string& button, const std::string& phase) {
    // The prefix keeps button "a" ("pad a") distinct from a key named "a".
    const std::string name = "pad " + button;
    if (auto f = keyFingers.find(name); f != keyFingers.end()) {
        moveKeyFinger(name, f->second, phase, "pad", {{"button", button}});
        return;
    }
    trace::event("pad", {{"button", button}, {"phase", phase}});
    // The key goes through the full key path, so it adds its own trace line after the pad's.
    if (button == "back") dispatchKey({"back", phase});
    if (button == "start") dispatchKey({"pause", phase});
}

// The listeners' bool answers are ignored, so none can stop the event.
void dispatchSystem(const std::string& type) {
    systemListeners.each([&](SystemListener& fn) {
        if (fn) fn(type);
        return false;
    });
}

void dispatchFrame() {
    frameListeners.each([](FrameListener& fn) {
        if (fn) fn();
        return false;
    });
}

void queueTouch(const std::string& phase, double x, double y, int id) { queue.push_back(QueuedTouch{phase, x, y, id}); }
void queueKey(const std::string& keyName, const std::string& phase) { queue.push_back(QueuedKey{{keyName, phase}}); }
void queuePad(const std::string& button, const std::string& phase) { queue.push_back(QueuedPad{button, phase}); }
void queueSystem(const std::string& type) { queue.push_back(QueuedSystem{type}); }

void deliverQueued() {
    std::vector<Queued> batch;
    batch.swap(queue);  // what listeners queue now waits for the next frame
    // One "moved" per finger per frame: a move is dropped when a later move of
    // the same finger follows with nothing else of that finger in between.
    std::vector<bool> keep(batch.size(), true);
    std::map<int, size_t> pendingMove;  // finger -> index of its latest move so far
    for (size_t i = 0; i < batch.size(); ++i) {
        auto* t = std::get_if<QueuedTouch>(&batch[i]);
        // Keys, pads and system events do not break a run of moves, so a surviving move may arrive
        // after a key that was queued between the two.
        if (!t) continue;
        auto it = pendingMove.find(t->id);
        if (t->phase == "moved") {
            // With finger 1 moved, finger 2 moved, finger 1 moved, finger 1 ended, only index 0 is
            // dropped.
            if (it != pendingMove.end()) keep[it->second] = false;
            pendingMove[t->id] = i;
        } else if (it != pendingMove.end()) {
            // A "began" or "ended" closes the run, so the last position before it is still
            // delivered.
            pendingMove.erase(it);
        }
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!keep[i]) continue;
        if (auto* t = std::get_if<QueuedTouch>(&batch[i])) {
            TouchEvent e;
            e.phase = t->phase;
            e.x = t->x;
            e.y = t->y;
            e.id = t->id;
            dispatchTouch(e);
        } else if (auto* k = std::get_if<QueuedKey>(&batch[i])) {
            dispatchKey(k->key);
        } else if (auto* p = std::get_if<QueuedPad>(&batch[i])) {
            dispatchPad(p->button, p->phase);
        } else if (auto* s = std::get_if<QueuedSystem>(&batch[i])) {
            dispatchSystem(s->type);
        }
    }
}

}  // namespace eng::events
