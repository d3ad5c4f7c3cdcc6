// The game network and analytics stand-ins. Nothing leaves the machine: the
// local network keeps its state in the documents folder, analytics append
// to a log file there.
#include "engine/GameNet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "engine/ServiceSettings.h"
#include "engine/ServicesInternal.h"
#include "engine/Trace.h"

namespace eng::gamenet {
namespace {

using services::internal::ensureInstalled;

constexpr const char* kStateFile = "gamenet.json";
const char* kFont = "Helvetica";

struct NetState {
    Backend backend = Backend::Local;
    std::string provider;
    bool loggedIn = false;
    std::vector<std::function<void()>> due;  // replies for the next frame
    std::vector<Request> requests;           // everything asked (the fake's record)
    // Fake: progress requests not answered yet.
    std::deque<std::pair<std::string, std::function<void(bool, double)>>> openProgress;
    std::function<void(bool)> pendingLogin;
    std::vector<std::function<void(const AchievementStates&)>> pendingLists;
    GroupPtr overlay;
};

NetState& net() {
    static NetState s;
    return s;
}

void record(Request r) { net().requests.push_back(std::move(r)); }
void later(std::function<void()> f) { net().due.push_back(std::move(f)); }

// The local platform's store: the file read once (after the documents
// folder is known), held in memory as a checked JSON object and written back
// whole, once a frame at most, by the files' writer. What it held that is not
// of the expected type is replaced, and the file as it was is kept aside
// first, with one line; keys it does not know stay as they are.
struct Store {
    std::string root;  // the documents folder it was read from
    nlohmann::json doc = nlohmann::json::object();
    bool keepAside = false;
};

Store& store() {
    static Store st;
    return st;
}

// The checks of one read: an entry of the wrong type is dropped, a field of
// the wrong type takes its default; each names itself in `lost`.
void checkStore(nlohmann::json& doc, std::vector<std::string>& lost) {
    for (const char* key : {"achievements", "scores"}) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            doc[key] = nlohmann::json::object();
        } else if (!it->is_object()) {
            lost.push_back(key);
            *it = nlohmann::json::object();
        }
    }
    auto& list = doc["achievements"];
    for (auto it = list.begin(); it != list.end();) {
        if (!it.value().is_object()) {
            lost.push_back(it.key());
            it = list.erase(it);
            continue;
        }
        auto& a = it.value();
        auto completed = a.find("completed");
        if (completed == a.end()) {
            a["completed"] = false;
        } else if (!completed->is_boolean()) {
            lost.push_back(it.key() + ".completed");
            *completed = false;
        }
        auto percent = a.find("percent");
        if (percent == a.end()) {
            a["percent"] = 0.0;
        } else if (!percent->is_number() || !(percent->get<double>() >= 0 && percent->get<double>() <= 100)) {
            lost.push_back(it.key() + ".percent");
            *percent = percent->is_number() ? std::clamp(percent->get<double>(), 0.0, 100.0) : 0.0;
        }
        ++it;
    }
    auto& scores = doc["scores"];
    for (auto it = scores.begin(); it != scores.end();) {
        if (it.value().is_number()) {
            ++it;
            continue;
        }
        lost.push_back(it.key());
        it = scores.erase(it);
    }
}

nlohmann::json& storeDoc() {
    Store& st = store();
    if (st.root == files::documentsRoot()) return st.doc;
    st = Store{};
    st.root = files::documentsRoot();
    auto text = files::readFile(kStateFile, files::Root::Documents);
    if (!text) return st.doc;
    std::vector<std::string> lost;
    int dropped = 0;
    auto j = jsonio::decode(*text, {}, &dropped);
    if (dropped > 0) lost.push_back(std::to_string(dropped) + (dropped == 1 ? " number" : " numbers") + " out of range");
    if (!j || !j->is_object()) {
        log::print(std::string("ERROR: ") + kStateFile + " cannot be read: it is kept as " +
                   files::asideName(kStateFile) + " and the platform starts afresh");
        st.keepAside = true;
        return st.doc;
    }
    checkStore(*j, lost);
    st.doc = std::move(*j);
    if (!lost.empty()) {
        std::string names;
        for (const auto& n : lost) names += (names.empty() ? "" : ", ") + n;
        log::print(std::string("ERROR: ") + kStateFile + ": unreadable values replaced (" + names + "); the file is kept as " +
                   files::asideName(kStateFile));
        st.keepAside = true;
    }
    return st.doc;
}

AchievementStates storedAchievements() {
    AchievementStates out;
    for (auto& [id, a] : storeDoc()["achievements"].items())
        out[id] = AchievementState{a["completed"].get<bool>(), a["percent"].get<double>()};
    return out;
}

std::map<std::string, double> storedScores() {
    std::map<std::string, double> out;
    for (auto& [cat, v] : storeDoc()["scores"].items()) out[cat] = v.get<double>();
    return out;
}

// Queued for the writer; what more changes in this frame rides with it.
void writeStore() {
    Store& st = store();
    bool keep = st.keepAside;
    st.keepAside = false;
    files::queueWrite(kStateFile, jsonio::encode(st.doc), keep, [keep](bool ok) {
        if (ok) return;
        // Tried again with the next change; an unread file is still kept first.
        if (keep && store().root == files::documentsRoot()) store().keepAside = true;
        log::print(std::string("ERROR: cannot write ") + kStateFile);
    });
}

void closeOverlay() {
    auto& s = net();
    if (s.overlay && !s.overlay->isRemoved()) s.overlay->removeSelf();
    s.overlay.reset();
}

std::string formatNumber(double v) {
    char buf[64];
    if (std::floor(v) == v && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The two views: a plain list over the stage, closed by a tap.
void openOverlay(const std::string& view) {
    closeOverlay();
    std::vector<std::string> rows;
    if (view == "achievements") {
        for (auto& [id, a] : storedAchievements())
            rows.push_back(id + "  " + formatNumber(std::floor(a.percent)) + "%" + (a.completed ? "  done" : ""));
    } else {
        for (auto& [cat, v] : storedScores()) rows.push_back(cat + "  " + formatNumber(v));
    }
    if (rows.empty()) rows.push_back("Nothing yet");
    auto& s = net();
    Bounds vis = app::visibleArea();
    s.overlay = display::newGroup();
    s.overlay->name = "gamenet." + view;
    auto bg = display::newRect(s.overlay, vis.xMin, vis.yMin, vis.width(), vis.height());
    bg->name = "gamenet.close";
    bg->setFillColor(12, 14, 20, 235);
    bg->isHitTestable = true;
    bg->addTouchListener([](const TouchEvent& e) {
        if (e.phase == "ended") {
            // Closed between frames, after this touch is through.
            later([] { closeOverlay(); });
        }
        return true;
    });
    display::newText(s.overlay, view == "achievements" ? "Achievements" : "Leaderboards", 240, 22, kFont, 18);
    const size_t perColumn = 17;
    size_t columns = rows.size() > perColumn ? 2 : 1;
    for (size_t i = 0; i < rows.size() && i < perColumn * columns; ++i) {
        double cx = columns == 1 ? 240 : (i < perColumn ? 125 : 355);
        double cy = 50 + 15 * double(i % perColumn);
        display::newText(s.overlay, rows[i], cx, cy, kFont, 10);
    }
    display::newText(s.overlay, "Tap to close", 240, 308, kFont, 10);
}

void traceNet(const char* ev, nlohmann::json fields = nlohmann::json::object()) {
    if (trace::enabled()) trace::event(ev, fields);
}

}  // namespace

void init(const std::string& provider) {
    ensureInstalled();
    net().provider = provider;
    traceNet("net.init", {{"provider", provider}});
}

void login(std::function<void(bool ok)> onDone) {
    ensureInstalled();
    auto& s = net();
    traceNet("net.login");
    record({"login", "", std::nullopt, "", 0, ""});
    if (s.backend == Backend::Fake) {
        s.pendingLogin = std::move(onDone);
        return;
    }
    later([onDone = std::move(onDone)] {
        net().loggedIn = true;
        if (onDone) onDone(true);
    });
}

bool loggedIn() { return net().loggedIn; }

void loadAchievementStates(std::function<void(const AchievementStates&)> onLoaded) {
    ensureInstalled();
    auto& s = net();
    traceNet("net.achievements");
    record({"achievements", "", std::nullopt, "", 0, ""});
    if (s.backend == Backend::Fake) {
        s.pendingLists.push_back(std::move(onLoaded));
        return;
    }
    later([onLoaded = std::move(onLoaded)] {
        if (onLoaded) onLoaded(storedAchievements());
    });
}

void loadAchievements(std::function<void(const AchievementList&)> onLoaded) {
    loadAchievementStates([onLoaded = std::move(onLoaded)](const AchievementStates& states) {
        AchievementList list;
        for (auto& [id, a] : states) list[id] = a.percent;
        if (onLoaded) onLoaded(list);
    });
}

void unlockAchievement(const std::string& id, std::optional<double> percent, bool showsCompletionBanner,
                       std::function<void(bool completed, double percent)> onAnswer) {
    ensureInstalled();
    auto& s = net();
    if (percent && !std::isfinite(*percent)) percent = 0.0;
    nlohmann::json f = {{"id", id}, {"pct", percent ? nlohmann::json(*percent) : nlohmann::json(nullptr)}};
    traceNet("net.progress", f);
    record({"progress", id, percent, "", 0, ""});
    (void)showsCompletionBanner;  // the local platform shows no banner
    if (s.backend == Backend::Fake) {
        s.openProgress.emplace_back(id, std::move(onAnswer));
        return;
    }
    later([id, percent, onAnswer = std::move(onAnswer)] {
        auto& list = storeDoc()["achievements"];
        AchievementState a = storedAchievements()[id];
        double p = percent ? std::clamp(*percent, 0.0, 100.0) : 100.0;
        // Like a platform, the stored progress never goes down.
        a.percent = std::max(a.percent, p);
        a.completed = a.completed || a.percent >= 100;
        auto& entry = list[id];
        if (!entry.is_object()) entry = nlohmann::json::object();
        entry["completed"] = a.completed;
        entry["percent"] = a.percent;
        writeStore();
        if (onAnswer) onAnswer(a.completed, a.percent);
    });
}

void unlockAchievement(const std::string& id, double percent) { unlockAchievement(id, percent, true, {}); }

void resetAchievements() {
    ensureInstalled();
    traceNet("net.reset");
    record({"reset", "", std::nullopt, "", 0, ""});
    if (net().backend == Backend::Fake) return;
    later([] {
        storeDoc()["achievements"] = nlohmann::json::object();
        writeStore();
    });
}

void submitScore(const std::string& category, double value) {
    ensureInstalled();
    traceNet("net.score", {{"category", category}, {"value", value}});
    record({"score", "", std::nullopt, category, value, ""});
    if (net().backend == Backend::Fake || !std::isfinite(value)) return;
    later([category, value] {
        auto& scores = storeDoc()["scores"];
        auto it = scores.find(category);
        if (it != scores.end() && value <= it->get<double>()) return;
        scores[category] = value;
        writeStore();
    });
}

void show(const std::string& view) {
    ensureInstalled();
    traceNet("net.show", {{"view", view}});
    record({"show", "", std::nullopt, "", 0, view});
    if (net().backend == Backend::Fake) return;
    if (view != "achievements" && view != "leaderboards") return;
    later([view] { openOverlay(view); });
}

bool viewOpen() { return net().overlay != nullptr; }

void useBackend(Backend b) {
    services::internal::resetNet();
    net().backend = b;
}

Backend backend() { return net().backend; }

namespace fake {

const std::vector<Request>& requests() { return net().requests; }
void clear() { net().requests.clear(); }

void replyLogin(bool withData) {
    auto& s = net();
    auto cb = std::move(s.pendingLogin);
    s.pendingLogin = nullptr;
    later([withData, cb = std::move(cb)] {
        net().loggedIn = withData;
        if (cb) cb(withData);
    });
}

void replyAchievements(const AchievementStates& list) {
    auto& s = net();
    auto cbs = std::move(s.pendingLists);
    s.pendingLists.clear();
    later([list, cbs = std::move(cbs)] {
        for (auto& cb : cbs)
            if (cb) cb(list);
    });
}

void replyProgress(const std::string& id, AchievementState state) {
    auto& s = net();
    auto it = std::find_if(s.openProgress.begin(), s.openProgress.end(), [&](const auto& p) { return p.first == id; });
    if (it == s.openProgress.end()) return;
    auto cb = std::move(it->second);
    s.openProgress.erase(it);
    later([state, cb = std::move(cb)] {
        if (cb) cb(state.completed, state.percent);
    });
}

}  // namespace fake

}  // namespace eng::gamenet

namespace eng::analytics {
namespace {

constexpr const char* kLog = "analytics.log";
bool started = false;

void append(const std::string& line) {
    if (files::documentsRoot().empty()) return;
    // Never through a link: a line that cannot be added is lost, with one warning.
    if (!files::appendLine(kLog, line)) log::warnOnce("analytics.log", std::string("cannot add to ") + kLog);
}

}  // namespace

void init(const std::string& applicationKey) {
    services::internal::ensureInstalled();
    // The key itself is never written anywhere.
    std::string key = applicationKey.empty() ? serviceSettings::get("analyticsKey") : applicationKey;
    started = true;
    if (trace::enabled()) trace::event("analytics.init", {{"keyed", !key.empty()}});
    append(jsonio::encode(nlohmann::json{{"event", "init"}, {"keyed", !key.empty()}}));
}

void logEvent(const std::string& name) {
    services::internal::ensureInstalled();
    if (trace::enabled()) trace::event("analytics.event", {{"name", name}});
    append(jsonio::encode(nlohmann::json{{"event", name}, {"started", started}}));
}

}  // namespace eng::analytics

namespace eng::services::internal {

void deliverNet() {
    auto& s = gamenet::net();
    // An open view stays above whatever the game put on the stage since
    // (an open alert stays above it).
    if (s.overlay && s.overlay->parent() == &display::stage() && !native::alertOpen()) {
        const auto& kids = display::stage().children();
        if (!kids.empty() && kids.back().get() != s.overlay.get()) s.overlay->toFront();
    }
    if (s.due.empty()) return;
    auto due = std::move(s.due);
    s.due.clear();
    for (auto& f : due) f();
}

void resetNet() {
    auto& s = gamenet::net();
    gamenet::closeOverlay();
    s.due.clear();
    s.requests.clear();
    s.openProgress.clear();
    s.pendingLogin = nullptr;
    s.pendingLists.clear();
    s.loggedIn = false;
    // Read again from the file at the next use (a test's fresh folder).
    gamenet::store() = gamenet::Store{};
}

}  // namespace eng::services::internal
