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

// The local platform's store.
struct Store {
    AchievementStates achievements;
    std::map<std::string, double> best;
};

Store readStore() {
    Store st;
    auto text = files::readFile(kStateFile, files::Root::Documents);
    if (!text) return st;
    auto j = jsonio::decode(*text);
    if (!j || !j->is_object()) return st;
    if (auto a = j->find("achievements"); a != j->end() && a->is_object()) {
        for (auto it = a->begin(); it != a->end(); ++it) {
            if (!it.value().is_object()) continue;
            AchievementState s;
            s.completed = it.value().value("completed", false);
            s.percent = std::clamp(it.value().value("percent", 0.0), 0.0, 100.0);
            st.achievements[it.key()] = s;
        }
    }
    if (auto b = j->find("scores"); b != j->end() && b->is_object()) {
        for (auto it = b->begin(); it != b->end(); ++it)
            if (it.value().is_number()) st.best[it.key()] = it.value().get<double>();
    }
    return st;
}

void writeStore(const Store& st) {
    nlohmann::json j = {{"achievements", nlohmann::json::object()}, {"scores", nlohmann::json::object()}};
    for (auto& [id, s] : st.achievements) j["achievements"][id] = {{"completed", s.completed}, {"percent", s.percent}};
    for (auto& [cat, v] : st.best) j["scores"][cat] = v;
    files::writeFile(kStateFile, jsonio::encode(j));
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
    Store st = readStore();
    std::vector<std::string> rows;
    if (view == "achievements") {
        for (auto& [id, a] : st.achievements)
            rows.push_back(id + "  " + formatNumber(std::floor(a.percent)) + "%" + (a.completed ? "  done" : ""));
    } else {
        for (auto& [cat, v] : st.best) rows.push_back(cat + "  " + formatNumber(v));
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
        if (onLoaded) onLoaded(readStore().achievements);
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
        Store st = readStore();
        AchievementState& a = st.achievements[id];
        double p = percent ? std::clamp(*percent, 0.0, 100.0) : 100.0;
        // Like a platform, the stored progress never goes down.
        a.percent = std::max(a.percent, p);
        a.completed = a.completed || a.percent >= 100;
        writeStore(st);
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
        Store st = readStore();
        st.achievements.clear();
        writeStore(st);
    });
}

void submitScore(const std::string& category, double value) {
    ensureInstalled();
    traceNet("net.score", {{"category", category}, {"value", value}});
    record({"score", "", std::nullopt, category, value, ""});
    if (net().backend == Backend::Fake || !std::isfinite(value)) return;
    later([category, value] {
        Store st = readStore();
        auto it = st.best.find(category);
        if (it == st.best.end() || value > it->second) st.best[category] = value;
        writeStore(st);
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
    const std::string& docs = files::documentsRoot();
    if (docs.empty()) return;
    std::FILE* f = std::fopen(files::documentsPath(kLog).c_str(), "a");
    if (!f) return;
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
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
}

}  // namespace eng::services::internal
