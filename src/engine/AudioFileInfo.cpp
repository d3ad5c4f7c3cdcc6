// Playing time from a sound file's header: enough for the null backend to
// end plays when the real one would.
#include "engine/AudioFileInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng::audiofile {
namespace {

// These readers do no bounds check, so callers must first make sure the bytes exist. The uint8_t
// casts matter where char is signed: a byte of 0x80 or more would otherwise spread its sign over
// the higher bits.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}
uint64_t le64(const std::string& b, size_t at) { return uint64_t(le32(b, at)) | uint64_t(le32(b, at + 4)) << 32; }

// Walks the RIFF chunks and divides the size of the data by the byte rate: 88200 bytes at 176400
// bytes per second give 500 ms.
std::optional<double> wav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = le32(b, at + 4);
        if (b.compare(at, 4, "fmt ") == 0 && at + 8 + 16 <= b.size()) {
            byteRate = le32(b, at + 8 + 8);
        } else if (b.compare(at, 4, "data") == 0) {
            // The rate comes from the fmt chunk, so that chunk has to precede the data; this also
            // keeps the division below from a zero divisor.
            if (byteRate == 0) return std::nullopt;
            // A truncated file plays what it holds.
            uint64_t avail = b.size() - (at + 8);
            uint64_t bytes = size < avail ? size : avail;
            return double(bytes) * 1000.0 / byteRate;
        }
        // Chunks are padded to an even length that their size field leaves out: a size of 5 moves
        // on by 14 bytes.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

struct Mp3Frame {
    int version = 0;   // 1: MPEG-1, 2: MPEG-2, 25: MPEG-2.5
    int layer = 0;
    int bitrate = 0;   // kbit/s
    int sampleRate = 0;
    int samples = 0;
    size_t length = 0;
    bool mono = false;
};

// Decodes the four header bytes at a position, or gives nothing when they cannot be a frame. The
// search, the check of the following frame and the frame walk in mp3() all rely on it.
std::optional<Mp3Frame> mp3Header(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return std::nullopt;
    uint32_t h = be32(b, at);
    if ((h & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
    int verBits = (h >> 19) & 3, layerBits = (h >> 17) & 3, brIndex = (h >> 12) & 15, srIndex = (h >> 10) & 3;
    // Reserved values are refused, and so is bitrate index 0 (free format), whose frame length
    // cannot be worked out from the header.
    if (verBits == 1 || layerBits == 0 || brIndex == 0 || brIndex == 15 || srIndex == 3) return std::nullopt;
    static const int br[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // V1 L1
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // V1 L2
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // V1 L3
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // V2 L1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // V2 L2, L3
    };
    static const int sr[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    Mp3Frame f;
    f.version = verBits == 3 ? 1 : verBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    // Picks the bitrate row: MPEG-1 has one for each layer, while later versions share the last
    // between layers II and III. MPEG-1 layer III uses row 2, where index 9 means 128 kbit/s.
    int table = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    f.bitrate = br[table][brIndex];
    f.sampleRate = sr[f.version == 1 ? 0 : f.version == 2 ? 1 : 2][srIndex];
    int pad = (h >> 9) & 1;
    f.mono = ((h >> 6) & 3) == 3;
    if (f.layer == 1) {
        f.samples = 384;
        f.length = size_t((12 * f.bitrate * 1000 / f.sampleRate + pad) * 4);
    } else {
        f.samples = (f.layer == 3 && f.version != 1) ? 576 : 1152;
        // For MPEG-1 layer III at 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 rounds down to 417
        // bytes, or 418 with padding.
        f.length = size_t(f.samples / 8 * f.bitrate * 1000 / f.sampleRate + pad);
    }
    // A frame is at least as long as its header, so the walk in mp3() moves forward at every step.
    if (f.length < 4) return std::nullopt;
    return f;
}

std::optional<double> mp3(const std::string& b) {
    size_t at = 0;
    if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0) {
        uint32_t size = (uint32_t(b[6] & 0x7f) << 21) | (uint32_t(b[7] & 0x7f) << 14) | (uint32_t(b[8] & 0x7f) << 7) |
                        uint32_t(b[9] & 0x7f);
        // The tag size has seven bits per byte and excludes the ten-byte header and the optional
        // footer. Size bytes 0, 0, 2, 1 mean 257, so the search starts at 267 without a footer.
        at = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    }
    // The first frame: a header followed by another one where it says.
    std::optional<Mp3Frame> first;
    size_t limit = std::min(b.size(), at + 64 * 1024);
    for (; at + 4 <= limit; ++at) {
        auto f = mp3Header(b, at);
        if (!f) continue;
        // Audio data can look like a header by chance, so a second one must follow. Near the end
        // of the data, where none would fit, the first is accepted alone.
        if (at + f->length + 4 <= b.size() && !mp3Header(b, at + f->length)) continue;
        first = f;
        break;
    }
    if (!first) return std::nullopt;
    // A Xing/Info or VBRI header gives the frame count.
    size_t side = first->version == 1 ? (first->mono ? 17 : 32) : (first->mono ? 9 : 17);
    size_t x = at + 4 + side;
    if (x + 12 <= b.size() && (b.compare(x, 4, "Xing") == 0 || b.compare(x, 4, "Info") == 0)) {
        uint32_t flags = be32(b, x + 4);
        // Bit 0 says that the frame count is present; without it the later methods are tried.
        if (flags & 1) {
            double samples = double(be32(b, x + 8)) * first->samples;
            // A LAME tag after the optional fields gives the encoder delay and
            // the padding, which gapless decoders leave out.
            size_t t = x + 12 + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
            if (t + 24 <= b.size() && (b.compare(t, 4, "LAME") == 0 || b.compare(t, 4, "Lavc") == 0 ||
                                       b.compare(t, 4, "Lavf") == 0)) {
                // Two 12-bit numbers share three bytes: 0x24 0x04 0x50 hold a delay of 576 and a
                // padding of 1104 samples.
                int delay = (uint8_t(b[t + 21]) << 4) | (uint8_t(b[t + 22]) >> 4);
                int padding = ((uint8_t(b[t + 22]) & 15) << 8) | uint8_t(b[t + 23]);
                if (delay + padding < samples) samples -= delay + padding;
            }
            return samples * 1000.0 / first->sampleRate;
        }
    }
    // Unlike the Xing position, this offset does not depend on version or channel mode.
    size_t v = at + 4 + 32;
    if (v + 18 <= b.size() && b.compare(v, 4, "VBRI") == 0)
        return double(be32(b, v + 14)) * first->samples * 1000.0 / first->sampleRate;
    // Otherwise walk the frames.
    double ms = 0;
    // Adding up frame by frame copes with a changing bitrate. The walk ends at the first bytes
    // that are no header, such as a trailing tag or the end of the data.
    while (auto f = mp3Header(b, at)) {
        ms += f->samples * 1000.0 / f->sampleRate;
        at += f->length;
    }
    return ms;
}

std::optional<double> ogg(const std::string& b) {
    if (b.size() < 58 || b.compare(0, 4, "OggS") != 0) return std::nullopt;
    // The first packet follows the page's segment table.
    size_t segs = uint8_t(b[26]);
    size_t p = 27 + segs;
    if (p + 16 > b.size()) return std::nullopt;
    double rate = 0, preskip = 0;
    if (b[p] == 1 && b.compare(p + 1, 6, "vorbis") == 0) {
        rate = le32(b, p + 12);
    } else if (b.compare(p, 8, "OpusHead") == 0) {
        rate = 48000;
        preskip = le16(b, p + 10);
    }
    if (rate <= 0) return std::nullopt;
    // The last page's granule position is the running sample count, so the length is known without
    // reading the pages between.
    size_t last = b.rfind("OggS");
    if (last == std::string::npos || last + 14 > b.size()) return std::nullopt;
    // Opus counts at 48 kHz and includes the pre-skip, which is not played: 96312 less 312 gives
    // 2000 ms.
    double granule = double(le64(b, last + 6)) - preskip;
    return granule > 0 ? granule * 1000.0 / rate : 0.0;
}

}  // namespace

std::optional<double> durationMs(const std::string& bytes) {
    // WAV and Ogg have a signature at the start; MP3 comes last because its parser searches for a
    // frame.
    if (auto d = wav(bytes)) return d;
    if (auto d = ogg(bytes)) return d;
    if (auto d = mp3(bytes)) return d;
    return std::nullopt;
}

std::optional<double> durationMsOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return durationMs(ss.str());
}

}  // namespace eng::audiofile
