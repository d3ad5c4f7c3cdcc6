// Writers for the game's compressed formats.
#pragma once

#include "dsp.hpp"

#include <string>

namespace sfx {

// MP3, constant bit rate, with the encoder's delay and padding recorded in the
// leading info frame so decoders that read it (the game's does) return exactly
// the samples given: loops stay sample-exact.
void writeMp3(const std::string& path, const Stereo& s, int channels, int kbps);

// Ogg Vorbis; its granule positions carry the exact length by design.
void writeOgg(const std::string& path, const Stereo& s, int channels, float quality);

// Creates the parent folders of path.
void makeParents(const std::string& path);

}  // namespace sfx
