#pragma once
// The debug switches. They live for the whole run, start off, are never
// saved, and only the debug page changes them (it is reachable only with
// DEBUG), so in an ordinary run every accessor answers false.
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

}  // namespace menuDebug
