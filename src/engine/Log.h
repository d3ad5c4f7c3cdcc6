#pragma once
// Console output. The game prints its own lines (including "ERROR: " lines)
// through print(); the engine's own warnings go to stderr with a prefix of
// their own, so they never look like the game's lines.
#include <string>
#include <vector>

namespace eng::log {

// A game console line, printed to stdout (unbuffered) and to the capture.
void print(const std::string& line);

// An engine warning: stderr, prefixed "WARN(engine): ".
void warn(const std::string& message);
// The same, but only the first time this key is seen in the run.
void warnOnce(const std::string& key, const std::string& message);

// Tests: collect every game line printed from now on.
void startCapture();
// The lines printed since startCapture(); capture goes on until stopCapture().
const std::vector<std::string>& captured();
std::vector<std::string> stopCapture();
// Engine warnings seen since startCapture() (kept apart from game lines).
const std::vector<std::string>& capturedWarnings();

}  // namespace eng::log
