#pragma once
// Engine-internal: the playing time of a sound file read from its header,
// without decoding it (WAV, MP3 with or without a Xing/Info/VBRI header,
// Ogg Vorbis). Used by the null audio backend.
#include <optional>
#include <string>

namespace eng::audiofile {

// Milliseconds, or nothing when the format is not recognised.
std::optional<double> durationMs(const std::string& bytes);
std::optional<double> durationMsOfFile(const std::string& path);

}  // namespace eng::audiofile
