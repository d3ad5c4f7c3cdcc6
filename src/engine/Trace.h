#pragma once
// The outside trace: JSON lines, one per event worth checking from outside.
// Every line has "frame" (counting every frame from 1) and "ev".
#include <functional>
#include <string>
#include <nlohmann/json.hpp>

namespace eng::trace {

bool open(const std::string& path);   // --trace FILE
void close();
bool enabled();                        // a file or a test sink is attached

// Write one line {"frame":N,"ev":ev, ...fields}. fields must be an object (or null).
void event(const std::string& ev, const nlohmann::json& fields = nlohmann::json::object());

// Game modules add fields to the one "state" line written at the end of each
// frame (only when at least one hook adds something). Returns an id.
int addStateHook(std::function<void(nlohmann::json& state)> hook);
void removeStateHook(int id);

// Called by the engine at the end of every frame: writes the "state" line.
void endFrame();

// Tests: receive every line as it is written (in addition to the file).
void setSink(std::function<void(const nlohmann::json& line)> sink);

}  // namespace eng::trace
