// artgen: draws every image the game reads into a resource folder.
//
//   artgen --out <resources> [--jobs N] [--only <text>]
//   artgen --write-header <file>     frame tables of the heroine's sheets
//   artgen --contact <resources> <dir>  overview sheets for review
//   artgen --look <dir>              mock-up screens put together from the pieces
#include <cstdio>
#include <cstddef>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "artInventory.h"
#include "canvas.h"
#include "heroine.h"

namespace fs = std::filesystem;
using namespace art;

int makeContactSheets(const std::string& resources, const std::string& outDir);
namespace art {
// Declared by hand in namespace art, unlike makeContactSheets, which is global. The signature has
// to match the definition in look.cpp or linking fails.
int makeLookSheets(const Registry& reg, const std::string& dir);
}

namespace {

// Returns false when the file cannot be opened. Fatal errors inside libjpeg do not come back here:
// its standard error handler ends the process.
bool writeJpeg(cairo_surface_t* s, const std::string& path) {
    // Pending drawing must be flushed before the pixel memory is read directly.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Rows may be padded, so each is found through the stride in bytes and not through w * 4.
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before the compressor is created, since creation can
    // already report errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above and would overwrite the quality, so
    // this call stays between the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        // Each pixel is a native 32-bit value with red in bits 16 to 23, so shifts work in either
        // byte order: 0xFF102030 gives 16, 32, 48. Colours are stored premultiplied, which is why
        // dropping the alpha equals black behind them.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            // JPEGs are opaque: whatever alpha is left is composited over black.
            row[x * 3 + 0] = (px[x] >> 16) & 0xff;
            row[x * 3 + 1] = (px[x] >> 8) & 0xff;
            row[x * 3 + 2] = px[x] & 0xff;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return true;
}

// The size test keeps size() - 4 from wrapping around on short names. The match is case-sensitive,
// and a bare ".jpg" does not count.
bool isJpeg(const std::string& p) { return p.size() > 4 && p.compare(p.size() - 4, 4, ".jpg") == 0; }

// One image at one scale. spec points into the art table, and cost serves just to order the work.
struct Job {
    const artinv::ArtSpec* spec;
    int scale;
    double cost;
};

// Any path without the red or walk marker counts as blue. The result also indexes the layout
// array, so that array must follow the enum order.
HeroSheet heroSheetOf(const std::string& path) {
    if (path.find("player-red") != std::string::npos) return HeroSheet::Red;
    if (path.find("player-walk") != std::string::npos) return HeroSheet::Walk;
    return HeroSheet::Blue;
}

// Runs on several threads at once: the registry and layouts are shared and only read, while
// surface, context and Canvas belong to the call. Returns false when there is no drawing or the
// file cannot be written.
bool renderJob(const Job& job, const Registry& reg, const std::string& outDir, const HeroSheetLayout* hero) {
    const artinv::ArtSpec& a = *job.spec;
    const int s = job.scale;
    int pw, ph;
    if (a.kind == artinv::Kind::Packed) {
        const HeroSheetLayout& L = hero[static_cast<int>(heroSheetOf(a.path))];
        pw = L.width * s;
        ph = L.height * s;
    } else {
        pw = artinv::pixelWidth(a, s);
        ph = artinv::pixelHeight(a, s);
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surf);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    bool jpeg = isJpeg(a.path);
    if (jpeg) {
        // JPEG output has no transparency, so it starts from opaque black.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    // Seeding from the path makes random details independent of which thread takes the job and
    // when.
    const uint64_t seed = hashString(a.path);
    if (a.kind == artinv::Kind::Packed) {
        HeroSheet hs = heroSheetOf(a.path);
        const HeroSheetLayout& L = hero[static_cast<int>(hs)];
        cairo_scale(cr, s, s);
        for (size_t i = 0; i < L.frames.size(); ++i) {
            const HeroFrameLayout& f = L.frames[i];
            cairo_save(cr);
            // The clip is set in sheet coordinates before the shift and keeps a frame from
            // painting over its packed neighbours.
            cairo_rectangle(cr, f.tex.x, f.tex.y, f.tex.w, f.tex.h);
            cairo_clip(cr);
            // Moves the trimmed part of the source frame onto its slot: with color at (40, 30) and
            // tex at (10, 20) the shift is (-30, -10).
            cairo_translate(cr, f.tex.x - f.color.x, f.tex.y - f.color.y);
            drawHeroFrame(cr, hs, static_cast<int>(i));
            cairo_restore(cr);
        }
    } else {
        auto it = reg.find(a.path);
        if (it == reg.end()) {
            std::fprintf(stderr, "artgen: no drawing for %s\n", a.path);
            cairo_destroy(cr);
            cairo_surface_destroy(surf);
            return false;
        }
        if (a.kind == artinv::Kind::Grid) {
            cairo_scale(cr, s, s);
            for (int i = 0; i < a.frames; ++i) {
                cairo_save(cr);
                // Cells fill row by row: with 4 columns, frame 5 goes to column 1, row 1.
                cairo_translate(cr, (i % a.cols) * a.fw, (i / a.cols) * a.fh);
                cairo_rectangle(cr, 0, 0, a.fw, a.fh);
                cairo_clip(cr);
                Canvas c;
                c.cr = cr;
                c.W = a.fw;
                c.H = a.fh;
                c.frame = i;
                c.scale = s;
                c.rng = Rng(seed + static_cast<uint64_t>(i) * 7919);
                c.path = a.path;
                it->second(c);
                cairo_restore(cr);
            }
        } else {
            // The factors come from the real pixel size, so the drawing still fills the surface if
            // that size was rounded.
            cairo_scale(cr, pw / a.w, ph / a.h);
            Canvas c;
            c.cr = cr;
            c.W = a.w;
            c.H = a.h;
            c.scale = s;
            c.rng = Rng(seed);
            c.path = a.path;
            it->second(c);
        }
    }
    cairo_destroy(cr);
    std::string out = outDir + "/" + artinv::variantPath(a.path, s);
    std::error_code ec;
    // Threads may create the same folder at the same time. An error here is not reported by
    // itself; it shows up as a failed write below.
    fs::create_directories(fs::path(out).parent_path(), ec);
    bool ok = jpeg ? writeJpeg(surf, out) : cairo_surface_write_to_png(surf, out.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", out.c_str());
    cairo_surface_destroy(surf);
    return ok;
}

int usage() {
    std::fprintf(stderr,
                 "usage: artgen --out <resources> [--jobs N] [--only <text>]\n"
                 "       artgen --write-header <file>\n"
                 "       artgen --contact <resources> <dir>\n"
                 "       artgen --look <dir>\n");
    return 2;
}

}  // namespace

// When several modes are given, contact sheets win, then the header, then the mock-ups, and normal
// output comes last. An option without its value falls through to the usage text.
int main(int argc, char** argv) {
    std::string outDir, only, header, contactIn, contactOut, lookDir;
    // hardware_concurrency may return 0 when the count is unknown; max still leaves one worker.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (a == "--jobs" && i + 1 < argc) jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--write-header" && i + 1 < argc) header = argv[++i];
        else if (a == "--look" && i + 1 < argc) lookDir = argv[++i];
        else if (a == "--contact" && i + 2 < argc) {
            contactIn = argv[++i];
            contactOut = argv[++i];
        } else return usage();
    }
    initFonts();
    if (!contactIn.empty()) return makeContactSheets(contactIn, contactOut);
    if (!header.empty()) {
        // Always computed afresh and never read from the committed table, because this mode
        // produces that table.
        HeroSheetLayout L[3] = {computeHeroLayout(HeroSheet::Blue), computeHeroLayout(HeroSheet::Red),
                                computeHeroLayout(HeroSheet::Walk)};
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the message is printed.
        std::ofstream(header) << heroHeaderText(L);
        std::printf("artgen: wrote %s\n", header.c_str());
        return 0;
    }
    // All drawings are registered before any worker starts, so the threads can read the registry
    // without a lock.
    Registry reg;
    registerUi(reg);
    registerLevel(reg);
    registerBackgrounds(reg);
    registerBosses(reg);
    registerStory(reg);
    if (!lookDir.empty()) return makeLookSheets(reg, lookDir);
    if (outDir.empty()) return usage();

    auto t0 = std::chrono::steady_clock::now();

    HeroSheetLayout hero[3];
    for (int i = 0; i < 3; ++i) {
        hero[i] = committedHeroLayout(static_cast<HeroSheet>(i));
        // A sheet with no committed table gets its layout computed here, once, before the threads
        // share it.
        if (hero[i].frames.empty()) hero[i] = computeHeroLayout(static_cast<HeroSheet>(i));
    }

    std::vector<Job> todo;
    int missing = 0;
    for (const auto& a : artinv::kArt) {
        if (!only.empty() && std::string(a.path).find(only) == std::string::npos) continue;
        // A missing drawing does not stop the run: the other images are still made, but the exit
        // code becomes 1.
        if (a.kind != artinv::Kind::Packed && !reg.count(a.path)) {
            std::fprintf(stderr, "artgen: no drawing registered for %s\n", a.path);
            ++missing;
            continue;
        }
        for (int s : artinv::kScales) {
            // A rough estimate of the drawing work: packed sheets get a fixed value and grids
            // count triple. A plain 100 x 50 image at scale 2 costs 5000 * 4 = 20000.
            double area = (a.kind == artinv::Kind::Packed) ? 1.5e6 : (a.kind == artinv::Kind::Grid)
                              ? double(artinv::pixelWidth(a, 1)) * artinv::pixelHeight(a, 1) * 3
                              : a.w * a.h;
            todo.push_back({&a, s, area * s * s});
        }
    }
    // Largest jobs go first, so a long one does not start at the end and keep a single thread busy
    // while the rest are idle.
    std::sort(todo.begin(), todo.end(), [](const Job& x, const Job& y) { return x.cost > y.cost; });
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < jobs; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread, and a thread stops once
            // its index is past the end. The list no longer changes, so it needs no lock.
            for (size_t k; (k = next++) < todo.size();)
                if (!renderJob(todo[k], reg, outDir, hero)) ++failed;
        });
    // The workers hold references to locals of main, so all must finish before those are destroyed
    // and before the failure count is final.
    for (auto& th : pool) th.join();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("artgen: %zu files in %.1f s on %u threads\n", todo.size(), secs, jobs);
    return (failed || missing) ? 1 : 0;
}
