// The state of the debug switches; the debug page itself is built elsewhere.
#include "services/menuDebug.h"

namespace menuDebug {
namespace {
bool captureMode = false;
bool autoTest = false;
bool logPerformance = false;
bool logNumObjs = false;
}  // namespace

bool isCaptureMode() { return captureMode; }
bool isAutoTest() { return autoTest; }
bool isLogPerformance() { return logPerformance; }
bool isLogNumObjs() { return logNumObjs; }
bool isDBLogging() { return logPerformance || logNumObjs; }

void setCaptureMode(bool on) { captureMode = on; }
void setAutoTest(bool on) { autoTest = on; }
void setLogPerformance(bool on) { logPerformance = on; }
void setLogNumObjs(bool on) { logNumObjs = on; }
void resetSwitches() { captureMode = autoTest = logPerformance = logNumObjs = false; }

}  // namespace menuDebug
