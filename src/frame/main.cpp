// Start-up. Until the frame loop lands this shows a small demo stage.
#include "frame/main.h"

namespace appMain {
void start() {}
}  // namespace appMain
