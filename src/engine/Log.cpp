// Console output: the game's lines on stdout, engine warnings on stderr.
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace eng::log {
namespace {
// Warnings may come from the audio thread; keep the capture consistent.
std::mutex mu;
// Both buffers below fill only while this is set; printing itself goes on either way.
bool capturing = false;
std::vector<std::string> lines;
std::vector<std::string> warnings;
// Neither startCapture nor stopCapture clears this, so a key warned about before a capture stays
// silent during it.
std::set<std::string> warnedKeys;
}  // namespace

void print(const std::string& line) {
    std::lock_guard<std::mutex> lock(mu);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (capturing) lines.push_back(line);
}

void warn(const std::string& message) {
    std::lock_guard<std::mutex> lock(mu);
    std::fprintf(stderr, "WARN(engine): %s\n", message.c_str());
    std::fflush(stderr);
    if (capturing) warnings.push_back(message);
}

void warnOnce(const std::string& key, const std::string& message) {
    {
        // The inner scope releases the lock before warn() takes it again; the mutex is not
        // recursive, so holding it would deadlock.
        std::lock_guard<std::mutex> lock(mu);
        if (!warnedKeys.insert(key).second) return;
    }
    warn(message);
}

void startCapture() {
    std::lock_guard<std::mutex> lock(mu);
    capturing = true;
    lines.clear();
    warnings.clear();
}

// Refers to the live buffer: lines printed later show up through it, and stopCapture empties it.
const std::vector<std::string>& captured() { return lines; }

std::vector<std::string> stopCapture() {
    std::lock_guard<std::mutex> lock(mu);
    capturing = false;
    std::vector<std::string> out;
    out.swap(lines);
    warnings.clear();
    return out;
}

const std::vector<std::string>& capturedWarnings() { return warnings; }

}  // namespace eng::log
