// The outside trace: one JSON object per line, "frame" and "ev" first.
#include "engine/Trace.h"

#include <cstdio>
#include <map>

#include "engine/App.h"
#include "engine/Files.h"

namespace eng::trace {
namespace {
FILE* out = nullptr;
std::function<void(const nlohmann::json&)> sink;
std::map<int, std::function<void(nlohmann::json&)>> stateHooks;
int nextHookId = 1;

// The sink gets a JSON object, whose keys nlohmann keeps in sorted order. The file line is built
// by hand so that "frame" and "ev" come first.
void write(const std::string& ev, const nlohmann::json& fields) {
    if (!out && !sink) return;
    long frame = app::frameNumber();
    if (sink) {
        nlohmann::json line = nlohmann::json::object();
        if (fields.is_object()) line = fields;
        // Set after fields is copied in, so a field of the same name cannot replace the real frame
        // or event.
        line["frame"] = frame;
        line["ev"] = ev;
        sink(line);
    }
    if (out) {
        std::string text = "{\"frame\":";
        text += std::to_string(frame);
        text += ",\"ev\":";
        text += jsonio::encode(ev);
        if (fields.is_object()) {
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                // Both are already in the text, and a second copy would repeat a key.
                if (it.key() == "frame" || it.key() == "ev") continue;
                text += ',';
                text += jsonio::encode(it.key());
                text += ':';
                text += jsonio::encode(it.value());
            }
        }
        text += "}\n";
        std::fwrite(text.data(), 1, text.size(), out);
        // Flushed per line, so a reader can follow the file while the game runs.
        std::fflush(out);
    }
}
}  // namespace

bool open(const std::string& path) {
    close();
    out = std::fopen(path.c_str(), "w");
    return out != nullptr;
}

void close() {
    if (out) std::fclose(out);
    out = nullptr;
}

bool enabled() { return out != nullptr || static_cast<bool>(sink); }

void event(const std::string& ev, const nlohmann::json& fields) { write(ev, fields); }

int addStateHook(std::function<void(nlohmann::json& state)> hook) {
    // Ids only grow, so removing an old id never hits a later hook; the map also runs hooks in the
    // order they were added.
    int id = nextHookId++;
    stateHooks[id] = std::move(hook);
    return id;
}

void removeStateHook(int id) { stateHooks.erase(id); }

void endFrame() {
    if (!enabled() || stateHooks.empty()) return;
    nlohmann::json state = nlohmann::json::object();
    // Copy: a hook may remove itself.
    auto hooks = stateHooks;
    // A hook removed by an earlier one still runs this frame, and one added now first runs next
    // frame.
    for (auto& [id, hook] : hooks) {
        (void)id;
        if (hook) hook(state);
    }
    if (state.is_object() && !state.empty()) write("state", state);
}

void setSink(std::function<void(const nlohmann::json& line)> s) { sink = std::move(s); }

}  // namespace eng::trace
