/*
 * Makes throwaway folders and WAV files for tests that need real files on disk. tempDir returns an
 * empty string when the folder can't be made, and removeDir skips an empty path and ignores
 * errors, so the result can be handed on unchecked. The caller has to remove the folder.
 */
#pragma once
// Small fixtures for the service tests: temporary folders and generated WAV files.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

inline std::string tempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

inline void removeDir(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

// A 16-bit PCM sine tone of the given length.
inline void writeWav(const std::string& path, double ms, int rate = 44100, int channels = 2) {
    // 100 ms at 44100 gives 4410 frames, or 17640 data bytes in stereo.
    uint32_t frames = uint32_t(std::lround(ms * rate / 1000.0));
    uint32_t dataBytes = frames * uint32_t(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        for (int c = 0; c < channels; ++c) out.write(reinterpret_cast<const char*>(&v), 2);
    }
}

}  // namespace testsupport
