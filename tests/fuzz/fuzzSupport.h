#pragma once
// Shared by the fuzz targets: a headless engine once per process, a scratch
// folder, and a way to stop with a clear message when a property fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "engine/Harness.h"

namespace fuzz {

// Never destroyed: the process ends without tearing the engine down after
// the other statics are gone. A target asks for drawing (the software
// renderer at the game's default 960 x 640) or not, once for its process.
inline eng::test::Harness& harness(bool render = false) {
    static eng::test::Harness* h = [render] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = render;
        return new eng::test::Harness(c);
    }();
    return *h;
}

// One frame that must not take longer than the game can bear: a finding.
inline void frameWithin(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    harness().frame();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (took > seconds) {
        std::fprintf(stderr, "FUZZ PROPERTY FAILED: a frame took %.2f s\n", took);
        std::abort();
    }
}

inline std::string scratch(const std::string& name) {
    // Memory-backed when there is one: every save ends in an fsync.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("kivexe_fuzz_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline void write(const std::string& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "FUZZ PROPERTY FAILED: %s\n", what);
    std::abort();
}

}  // namespace fuzz
