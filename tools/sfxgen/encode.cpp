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
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

namespace {

// Files are written next to their destination and renamed into place, so an
// interrupted build never leaves a truncated sound behind.
void writeAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    makeParents(path);
    std::string tmp = path + ".part";
    {
        std::ofstream f(tmp, std::ios::binary);
        if (!f) throw std::runtime_error("cannot write " + tmp);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) throw std::runtime_error("write failed: " + tmp);
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace

void writeMp3(const std::string& path, const Stereo& s, int channels, int kbps) {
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

    const size_t n = s.size();
    std::vector<float> mono;
    const float* left = s.l.data();
    const float* right = s.r.data();
    if (channels == 1) {
        mono.resize(n);
        for (size_t i = 0; i < n; ++i) mono[i] = 0.5f * (s.l[i] + s.r[i]);
        left = right = mono.data();
    }
    std::vector<unsigned char> out;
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
    size_t tagLen = lame_get_lametag_frame(g, tag, sizeof tag);
    lame_close(g);
    if (tagLen == 0 || tagLen > out.size()) throw std::runtime_error("no mp3 info frame for " + path);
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
    ogg_page pg;
    while (ogg_stream_flush(&os, &pg)) put(pg);

    const size_t n = s.size();
    const size_t chunk = 4096;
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
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &pg)) put(pg);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    writeAtomically(path, out);
}

}  // namespace sfx
