#pragma once
// The debug page and the debug switches. The switches live for the whole
// run, start off, are never saved, and only the debug page changes them (it
// is reachable only with DEBUG), so in an ordinary run every accessor
// answers false.
#include <functional>
#include <optional>
#include <string>
#include "engine/Display.h"
#include "frame/screenModule.h"

namespace menuDebug {

bool isCaptureMode();     // level time stands still, the heroine is parked, screenshots per jump
bool isAutoTest();        // the heroine plays by herself and cannot die
bool isLogPerformance();  // the frame statistics count slow frames
bool isLogNumObjs();      // the frame statistics track the display-object count
// Either logging switch is on (the frame loop then leaves out its texture-memory line).
bool isDBLogging();

// The debug page's toggles (and tests).
void setCaptureMode(bool on);
void setAutoTest(bool on);
void setLogPerformance(bool on);
void setLogNumObjs(bool on);
// All four off again (tests).
void resetSwitches();

// ---- the debug page, a page of the menu screen ----
// What the page's update answers: "main" (back to the title page) or a
// screen request (the test mode), once each after the release.
struct PageAnswer {
    std::optional<std::string> page;
    std::optional<ScreenRequest> request;
};
// Builds the page, hidden, in parent (the top of the stage when none).
void init(eng::Parent parent = {});
void show();
void hide();
bool isShown();
std::optional<PageAnswer> update();
void clean();
// The screen-wide touch stream: the page's texts take their own touches.
void anyTouched(const eng::TouchEvent& event);
void touchHandler(const eng::TouchEvent& event);
// What the menu screen does after the page changed the save data: rebuild
// the story and other-modes pages.
void setReinitPages(std::function<void()> reinit);
// The page's group (tests): nothing before init and after clean.
eng::GroupPtr pageGroup();

}  // namespace menuDebug
