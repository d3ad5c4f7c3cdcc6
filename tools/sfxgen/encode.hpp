// Writers for the game's compressed formats.
#pragma once

#include "dsp.hpp"

#include <string>

namespace sfx {

// MP3, constant bit rate, with the encoder's delay and padding recorded in the
// leading info frame so decoders that read it (the game's does) return exactly
// the samples given: loops stay sample-exact. A loop is coded with a frame of
// its own end before it and of its start after it, both counted into the
// recorded delay and padding, so its edges are coded as the middle of the
// loop rather than as an abrupt start and stop.
void writeMp3(const std::string& path, const Stereo& s, int channels, int kbps, bool loop);

// Ogg Vorbis; its granule positions carry the exact length by design.
void writeOgg(const std::string& path, const Stereo& s, int channels, float quality);

// Creates the parent folders of path.
void makeParents(const std::string& path);

}  // namespace sfx
