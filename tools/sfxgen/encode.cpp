/*
 * Encodes finished stereo buffers as MP3 or Ogg Vorbis. Both writers build the complete file in
 * memory, and only then does writeAtomically create the folders and put the bytes in place, so an
 * encoding error leaves an existing file untouched. The MP3 path treats loops specially: it
 * encodes extra samples around the loop, then records them as delay and padding in the info frame,
 * so a player that honours the frame trims back to the exact loop. The Ogg path encodes the
 * samples as they are.
 */
#include "encode.hpp"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace sfx {

void makeParents(const std::string& path) {
    // A bare file name has an empty parent, so there is no folder to create.
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

namespace {

constexpr size_t kMp3LoopContext = 1152;   // one frame each side

// Files are written next to their destination and renamed into place, so an
// interrupted build never leaves a truncated sound behind.
void writeAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    makeParents(path);
    std::string tmp = path + ".part";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream f(tmp, std::ios::binary);
        if (!f) throw std::runtime_error("cannot write " + tmp);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) throw std::runtime_error("write failed: " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace

namespace {

// CRC-16 as the info frame uses it (polynomial 0x8005, reflected, start 0).
uint16_t crc16(const unsigned char* p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // Bits leave at the low end, so the polynomial appears bit-reversed: 0x8005 becomes
        // 0xA001.
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Adds extra samples to the delay and padding recorded in the info frame and
// recomputes its checksum. Returns false when the frame is not as expected
// (then nothing is changed).
bool addToDelayAndPadding(unsigned char* frame, size_t len, int addDelay, int addPadding) {
    // The search stops where fewer than 36 bytes remain, since the checksum occupies bytes 34 and
    // 35 counted from the tag.
    size_t at = 0;
    while (at + 36 <= len && std::memcmp(frame + at, "LAME", 4) != 0) ++at;
    if (at + 36 > len) return false;
    const size_t crcAt = at + 34;
    // The stored checksum is big-endian and covers everything before it; a match confirms the
    // layout before any byte is changed.
    if (crc16(frame, crcAt) != uint16_t((frame[crcAt] << 8) | frame[crcAt + 1])) return false;
    // Two 12-bit numbers share three bytes. Delay 576 (0x240) and padding 1000 (0x3E8) are stored
    // as 24 03 E8; adding 1152 to each gives 0x6C0 and 0x868, stored as 6C 08 68.
    unsigned char* d = frame + at + 21;
    int delay = (d[0] << 4) | (d[1] >> 4);
    int padding = ((d[1] & 0x0F) << 8) | d[2];
    delay += addDelay;
    padding += addPadding;
    // Sums above 4095 don't fit in 12 bits, so they are refused before the frame is written to.
    if (delay > 0xFFF || padding > 0xFFF) return false;
    d[0] = uint8_t(delay >> 4);
    d[1] = uint8_t(((delay & 0x0F) << 4) | (padding >> 8));
    d[2] = uint8_t(padding & 0xFF);
    uint16_t crc = crc16(frame, crcAt);
    frame[crcAt] = uint8_t(crc >> 8);
    frame[crcAt + 1] = uint8_t(crc & 0xFF);
    return true;
}

}  // namespace

void writeMp3(const std::string& path, const Stereo& s, int channels, int kbps, bool loop) {
    lame_t g = lame_init();
    if (!g) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(g, kRate);
    lame_set_out_samplerate(g, kRate);
    lame_set_num_channels(g, channels);
    lame_set_mode(g, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(g, vbr_off);
    lame_set_brate(g, kbps);
    lame_set_quality(g, 3);
    lame_set_bWriteVbrTag(g, 1);           // the info frame with delay and padding
    lame_set_write_id3tag_automatic(g, 0);  // keep the info frame first in the file
    if (lame_init_params(g) < 0) { lame_close(g); throw std::runtime_error("lame_init_params failed"); }

    // the samples fed to the encoder: for a loop, its tail + the loop + its head
    const size_t len = s.size();
    // A loop shorter than one frame lends at most its own length, which keeps the index below from
    // going negative.
    const size_t ctx = loop ? std::min(kMp3LoopContext, len) : 0;
    const size_t n = len + 2 * ctx;
    std::vector<float> bufL(n), bufR(n);
    for (size_t i = 0; i < n; ++i) {
        // With len 10000 and ctx 1152, i = 0 reads sample 8848, i = 1152 reads sample 0, and i =
        // 11152 wraps to 0 again. Without a loop, j equals i.
        size_t j = (i + len - ctx) % len;
        float l = s.l[j], r = s.r[j];
        if (channels == 1) l = r = 0.5f * (l + r);
        bufL[i] = l;
        bufR[i] = r;
    }
    const float* left = bufL.data();
    const float* right = bufR.data();
    std::vector<unsigned char> out;
    // LAME's worst case for a chunk is 1.25 times its samples plus 7200 bytes, so this size is
    // tied to the chunk length below.
    std::vector<unsigned char> buf(size_t(1.25 * 8192 + 7200) * 2);
    const size_t chunk = 8192;
    for (size_t off = 0; off < n; off += chunk) {
        int len = int(std::min(chunk, n - off));
        int w = lame_encode_buffer_ieee_float(g, left + off, right + off, len, buf.data(), int(buf.size()));
        if (w < 0) { lame_close(g); throw std::runtime_error("mp3 encoding failed: " + path); }
        out.insert(out.end(), buf.begin(), buf.begin() + w);
    }
    int w = lame_encode_flush(g, buf.data(), int(buf.size()));
    if (w < 0) { lame_close(g); throw std::runtime_error("mp3 flush failed: " + path); }
    out.insert(out.end(), buf.begin(), buf.begin() + w);
    unsigned char tag[4096];
    // The frame's totals are complete only after the flush, and the encoder must still be open to
    // supply them.
    size_t tagLen = lame_get_lametag_frame(g, tag, sizeof tag);
    lame_close(g);
    if (tagLen == 0 || tagLen > out.size()) throw std::runtime_error("no mp3 info frame for " + path);
    if (ctx > 0 && !addToDelayAndPadding(tag, tagLen, int(ctx), int(ctx)))
        throw std::runtime_error("unexpected mp3 info frame for " + path);
    // LAME reserved this space at the start of the stream, so the finished frame replaces a
    // placeholder and shifts no audio.
    std::memcpy(out.data(), tag, tagLen);
    writeAtomically(path, out);
}

void writeOgg(const std::string& path, const Stereo& s, int channels, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis init failed");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // the stream serial comes from the name, so output is the same every build
    size_t at = path.rfind("music_android/");
    // Hashing from the last "music_android/" keeps the folders above it out of the serial; the
    // mask keeps the value non-negative.
    ogg_stream_init(&os, int(hashName(at == std::string::npos ? path : path.substr(at)) & 0x7fffffff));

    std::vector<unsigned char> out;
    auto put = [&](const ogg_page& pg) {
        out.insert(out.end(), pg.header, pg.header + pg.header_len);
        out.insert(out.end(), pg.body, pg.body + pg.body_len);
    };
    ogg_packet h0, h1, h2;
    vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
    ogg_stream_packetin(&os, &h0);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    // Flushing here ends the header pages, because Vorbis audio must begin on a fresh page.
    ogg_page pg;
    while (ogg_stream_flush(&os, &pg)) put(pg);

    const size_t n = s.size();
    const size_t chunk = 4096;
    // Moves every block that is ready through analysis and bitrate management into the stream.
    // Pageout yields only pages it considers full, so a remainder can wait for later packets.
    auto drain = [&]() {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &pg)) put(pg);
            }
        }
    };
    for (size_t off = 0; off < n; off += chunk) {
        int len = int(std::min(chunk, n - off));
        float** b = vorbis_analysis_buffer(&vd, len);
        for (int i = 0; i < len; ++i) {
            if (channels == 1) b[0][i] = 0.5f * (s.l[off + i] + s.r[off + i]);
            else { b[0][i] = s.l[off + i]; b[1][i] = s.r[off + i]; }
        }
        vorbis_analysis_wrote(&vd, len);
        drain();
    }
    // Zero samples signals the end of input, which releases the last blocks and marks the final
    // packet; the flush after the drain then writes the partly filled page.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &pg)) put(pg);

    // The block and the analysis state go before vi, which they were set up from.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    writeAtomically(path, out);
}

}  // namespace sfx
