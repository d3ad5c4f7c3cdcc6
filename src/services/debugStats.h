#pragma once
// debugStats: the frame statistics of the debug build. With DEBUG on: an
// overlay with the frame rate, texture memory and last load time, a red dot
// on slow frames, slow-frame and object-count logs, named timers and
// counters. With DEBUG off every call does nothing.
#include <cstddef>
#include <optional>
#include <string>

namespace debugStats {

void init();
void update(double dt);
void setLoadTime(double ms);
void startTime(const std::string& name);
void endTime(const std::string& name);
void setCounter(const std::string& name, double value);
void incrementCounter(const std::string& name);
void startLevel();
void endLevel();
// At a checkpoint taken; debugFileName is the part the pause screen noted at
// the previous checkpoint (printed with the log object count switch on).
void setCheckpoint(const std::string& debugFileName = {});
void toggleFPS();
void toggleCounters();
void clean();
void checkLoadTime(const std::string& label);

// ---- inspection (the debug page, tests) ----
bool isShowFPS();
bool isShowCounters();
bool isInitialised();
std::optional<double> counter(const std::string& name);
std::optional<double> timerMs(const std::string& name);
int frameRate();
bool isRedDotVisible();
size_t maxObjectCount();
// Back to a fresh run (tests).
void resetModule();

}  // namespace debugStats
