#pragma once
// The screen-module protocol: what the frame loop calls on the one screen now
// running ("menu", "level" or "cutscene"), and the story hooks the story
// player calls on it through global::CURRENT_SCREEN.
#include <optional>
#include <string>
#include <variant>
#include <nlohmann/json.hpp>
#include "engine/Display.h"

// One argument of a screen request: nothing, a name (the mode) or a number
// (the story level, the cutscene number).
using ScreenArg = std::variant<std::monostate, std::string, int>;

inline bool argIsNothing(const ScreenArg& a) { return std::holds_alternative<std::monostate>(a); }
// The name, or "" when the argument is not a name.
inline std::string argText(const ScreenArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}
// The number, or nothing when the argument is not a number.
inline std::optional<int> argNumber(const ScreenArg& a) {
    if (auto* n = std::get_if<int>(&a)) return *n;
    return std::nullopt;
}
// null, a string or a number (trace lines).
nlohmann::json argToJson(const ScreenArg& a);
// A command-line word: a whole number becomes a number, anything else a name.
ScreenArg argFromWord(const std::string& word);

// What a screen's update answers when it wants another screen: the target
// screen's name and the two arguments handed unchanged to its init.
struct ScreenRequest {
    std::string target;  // "menu", "level" or "cutscene"
    ScreenArg first;
    ScreenArg second;

    static ScreenRequest menu() { return {"menu", {}, {}}; }
    static ScreenRequest level(const std::string& mode) { return {"level", mode, {}}; }
    static ScreenRequest level(const std::string& mode, int n) { return {"level", mode, n}; }
    static ScreenRequest cutscene(int n) { return {"cutscene", n, {}}; }
    bool operator==(const ScreenRequest&) const = default;
};

class ScreenModule {
public:
    virtual ~ScreenModule() = default;

    // The name the frame loop knows it by (the request target).
    virtual const char* name() const = 0;

    // Builds the screen; ends by calling loadingScreen::doneLoading().
    virtual void init(const ScreenArg& first, const ScreenArg& second) = 0;
    // Every screen frame, dt in seconds (at most 0.08): nothing or a request.
    virtual std::optional<ScreenRequest> update(double dt) = 0;
    // Removes everything the screen built (in the frame its update answered a request).
    virtual void clean() = 0;
    // Every touch event outside loading.
    virtual void touchHandler(const eng::TouchEvent& event) = 0;
    // After each update: true when the music may play now.
    virtual bool shouldMusicBePlaying() { return true; }
    // Back key released: handled (true), not handled (false) or left to the
    // platform (nothing). A screen that does not override it counts as handled.
    virtual std::optional<bool> backHandler() { return true; }
    // Menu key pressed; only the level has one.
    virtual void menuButtonHandler() {}
    // A key or pad button held as a finger (a touch event at a fixed point of
    // its half): only the level takes them, and only on its two halves.
    virtual void keyFingerHandler(const eng::TouchEvent& event) { (void)event; }
    // The pause key (a game controller's Start) pressed; only the level has one.
    virtual void pauseKeyHandler() {}

    // ---- story hooks (called by the story player on CURRENT_SCREEN) ----
    // While true, touches reaching the story player are ignored.
    virtual bool isPaused() { return false; }
    virtual void storyFinished() {}          // end action "startLevel"
    virtual void tutorialFinished() {}       // end action "continue"
    virtual void tutorialLevelFinished() {}  // end action "nextChapter"
    virtual void levelComplete() {}          // end action "endGame", then showResults(true)
    virtual void showResults(bool boss) { (void)boss; }
};
