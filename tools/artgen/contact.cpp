// Contact sheets: every generated base image, labelled with its path and
// size, on a checker so transparency shows, a few overview PNGs for review.
#include <cstdio>
#include <cstddef>
#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "artInventory.h"
#include "canvas.h"
#include "heroine.h"

using namespace art;
namespace fs = std::filesystem;

namespace {

// Decodes line by line into a new cairo surface that the caller must destroy. Null means the file
// could not be opened; for data it cannot decode, libjpeg's standard error handler prints a
// message and ends the program.
cairo_surface_t* loadJpeg(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // This has to come after the header is read, which sets the defaults, and before decompression
    // starts. It guarantees the three bytes per pixel that the row buffer is sized for, for
    // greyscale files too.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rp = row.data();
        jpeg_read_scanlines(&cinfo, &rp, 1);
        // Rows are found by stride, since cairo may pad them beyond w times 4 bytes.
        uint32_t* px = reinterpret_cast<uint32_t*>(d + y * stride);
        // Cairo keeps a pixel as one native 32-bit word with red above green above blue: the bytes
        // 255, 128, 0 become 0xffff8000.
        for (int x = 0; x < w; ++x) px[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
    // Tells cairo that the pixels were changed behind its back, so it does not use stale cached
    // contents.
    cairo_surface_mark_dirty(s);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return s;
}

// Picks the decoder by file extension and hands the surface to the caller, who destroys it. The
// length test keeps the substr position from underflowing on short names.
cairo_surface_t* loadImage(const std::string& path) {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") return loadJpeg(path);
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through an error surface, not a null pointer; it is released
    // here and turned into the null that the caller tests.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

}  // namespace

// Writes numbered pages into outDir, creating it if needed. It returns 1 if any base image failed
// to load and 0 otherwise; absent scaled variants are marked on the sheet but do not affect the
// result.
int makeContactSheets(const std::string& res, const std::string& outDir) {
    fs::create_directories(outDir);
    const int cols = 5, rows = 5, cw = 380, ch = 300, thumbH = 240;
    const int perPage = cols * rows;
    int page = 0, missing = 0;
    // Steps a page of 25 at a time, so 60 images make three pages, the last with 10 cells.
    for (size_t start = 0; start < artinv::kArtCount; start += perPage, ++page) {
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cw, rows * ch + 40);
        cairo_t* cr = cairo_create(sheet);
        Canvas c;
        c.cr = cr;
        c.fillRect(0, 0, cols * cw, rows * ch + 40, {0.16, 0.17, 0.19});
        char title[120];
        std::snprintf(title, sizeof title, "artgen contact sheet %d  (%zu images in all)", page + 1, artinv::kArtCount);
        c.text(Font::Sans, 18, 10, 20, title, 0, pal::white);
        for (int k = 0; k < perPage && start + k < artinv::kArtCount; ++k) {
            const artinv::ArtSpec& a = artinv::kArt[start + k];
            // Cells run left to right, then down, below a 40 high title strip. Cell 7 is column 2
            // of row 1, which puts its corner at 770, 346.
            double x0 = (k % cols) * cw + 10, y0 = (k / cols) * ch + 40 + 6;
            std::string file = res + "/" + a.path;
            cairo_surface_t* img = loadImage(file);
            bool variants = fs::exists(res + "/" + artinv::variantPath(a.path, 2)) &&
                            fs::exists(res + "/" + artinv::variantPath(a.path, 4));
            // checkerboard cell
            cairo_save(cr);
            c.rect(x0, y0, cw - 20, thumbH);
            // The clip cuts the last checker squares at the cell's edge, and stays on until the
            // restore before the captions, which lie below it.
            cairo_clip(cr);
            for (int yy = 0; yy < thumbH; yy += 12)
                for (int xx = 0; xx < cw - 20; xx += 12)
                    c.fillRect(x0 + xx, y0 + yy, 12, 12, ((xx + yy) / 12) % 2 ? RGB{0.42, 0.42, 0.45} : RGB{0.32, 0.32, 0.35});
            std::string info;
            if (img) {
                int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
                // Fits the image to the cell without distortion. A 64 by 32 image could grow 5.625
                // times; factors above 3 are rounded down, here to 5, so that enlarged pixels all
                // have the same size.
                double sc = std::min((cw - 20.0) / w, double(thumbH) / h);
                if (sc > 3) sc = std::floor(sc);
                double ox = x0 + (cw - 20 - w * sc) / 2, oy = y0 + (thumbH - h * sc) / 2;
                cairo_save(cr);
                cairo_translate(cr, ox, oy);
                cairo_scale(cr, sc, sc);
                cairo_set_source_surface(cr, img, 0, 0);
                // The filter belongs to the source pattern, so it can be set only after the
                // surface has become the source. Nearest keeps enlarged pixels crisp, while shrunk
                // images are smoothed.
                cairo_pattern_set_filter(cairo_get_source(cr), sc >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                if (a.kind == artinv::Kind::Grid) {
                    // Frame outlines are drawn after the image's scaling is undone, with sc
                    // applied by hand, so the lines stay one unit wide at any zoom.
                    c.color({1, 1, 0}, 0.45);
                    cairo_set_line_width(cr, 1);
                    for (int i = 0; i < a.frames; ++i)
                        c.rect(ox + (i % a.cols) * a.fw * sc + 0.5, oy + (i / a.cols) * a.fh * sc + 0.5, a.fw * sc - 1, a.fh * sc - 1);
                    cairo_stroke(cr);
                }
                char buf[120];
                if (a.kind == artinv::Kind::Grid)
                    std::snprintf(buf, sizeof buf, "%dx%d px, %d frames of %dx%d", w, h, a.frames, a.fw, a.fh);
                else if (a.kind == artinv::Kind::Packed)
                    std::snprintf(buf, sizeof buf, "%dx%d px, packed sheet", w, h);
                else
                    std::snprintf(buf, sizeof buf, "%dx%d px (%.4gx%.4g u)", w, h, a.w, a.h);
                info = buf;
                cairo_surface_destroy(img);
            } else {
                info = "MISSING";
                ++missing;
            }
            cairo_restore(cr);
            std::string p = a.path;
            if (p.rfind("sprites/", 0) == 0) p = p.substr(8);
            // Long paths are set smaller instead of running into the next cell.
            double fs1 = c.fitSize(Font::Sans, 13, cw - 24, p);
            c.text(Font::Sans, fs1, x0, y0 + thumbH + 14, p, 0, pal::white);
            c.text(Font::Sans, 12, x0, y0 + thumbH + 32, info + (variants ? "  +@2 @4" : "  (variants missing)"), 0,
                   variants && img ? RGB{0.7, 0.9, 0.7} : RGB{1, 0.4, 0.4});
        }
        cairo_destroy(cr);
        char name[64];
        std::snprintf(name, sizeof name, "/contact_%02d.png", page + 1);
        cairo_surface_write_to_png(sheet, (outDir + name).c_str());
        cairo_surface_destroy(sheet);
    }
    std::printf("artgen: %d contact sheets in %s, %d images missing\n", page, outDir.c_str(), missing);
    return missing ? 1 : 0;
}
