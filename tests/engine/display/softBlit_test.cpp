// The renderer's own blits against SDL's blitters on the same pixels: every
// pairing of image and output pixels from a table (alpha 0, 1, 127, 254 and
// 255; colours at both ends and in between), byte for byte, over widths that
// take both the eight-pixel steps and the pixels after them.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/SoftBlit.h"

namespace {

// Channels are kept apart here and packed by SDL_MapRGBA later, so one table serves images of
// different formats.
struct Pixel {
    uint8_t r, g, b, a;
};

// Alpha is the outer loop, so index i has alpha number i / 5 and colour number i % 5: index 7 is
// alpha 1 over (255, 0, 128). That order helps trace a reported pixel back to its input.
std::vector<Pixel> imagePixels() {
    std::vector<Pixel> v;
    const uint8_t alphas[] = {0, 1, 127, 128, 254, 255};
    // The alpha of 0 in these entries is a filler; the loop replaces it with each value of alphas.
    const Pixel colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 128, 0}, {1, 254, 77, 0}, {200, 13, 255, 0}};
    for (uint8_t a : alphas)
        for (Pixel c : colours) v.push_back({c.r, c.g, c.b, a});
    return v;
}

// Some of these are not opaque, so the alpha a blit writes to the output is compared too, not just
// its colours.
std::vector<Pixel> outputPixels() {
    return {{0, 0, 0, 255},     {255, 255, 255, 255}, {17, 200, 90, 255}, {254, 1, 128, 0},
            {90, 90, 90, 127},  {0, 255, 0, 1},       {128, 64, 32, 254}};
}

// An image and an output of w x h pixels, each image pixel over each output
// pixel somewhere.
struct Pair {
    SDL_Surface* image;
    SDL_Surface* out;
};

// The contents depend only on the format, w and h, so two calls with equal arguments give
// identical pixels. The caller frees both surfaces.
Pair pairOf(Uint32 imageFormat, int w, int h) {
    const auto img = imagePixels();
    const auto out = outputPixels();
    Pair p{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, imageFormat),
           SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = y * w + x;
            // The image index runs through its 30 entries while the output index moves on once per
            // full run, so 210 pixels in one row meet all 30 x 7 pairings. Pixel 65 of row 0 takes
            // image entry 5 and output entry 2. Adding y shifts the output entries from row to
            // row.
            const Pixel s = img[size_t(k) % img.size()], d = out[size_t(k / int(img.size()) + y) % out.size()];
            // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
            auto* ip = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(p.image->pixels) + y * p.image->pitch) + x;
            auto* op = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(p.out->pixels) + y * p.out->pitch) + x;
            *ip = SDL_MapRGBA(p.image->format, s.r, s.g, s.b, s.a);
            *op = SDL_MapRGBA(p.out->format, d.r, d.g, d.b, d.a);
        }
    return p;
}

// Copies only the w * 4 bytes of pixels in each row, so padding up to the pitch can't cause a
// mismatch.
std::vector<uint8_t> bytes(const SDL_Surface* s) {
    std::vector<uint8_t> v;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        v.insert(v.end(), row, row + s->w * 4);
    }
    return v;
}

struct KernelCase {
    const char* name;
    Uint32 imageFormat;
    SDL_BlendMode blend;
    // Takes image pixels and pitch, output pixels and pitch, then width and height.
    void (*kernel)(const uint8_t*, int, uint8_t*, int, int, int);
};

// How many bytes of two captures differ, and the first that does.
struct Differing {
    size_t count = 0, first = 0;
};
Differing differing(const std::vector<uint8_t>& want, const std::vector<uint8_t>& got) {
    // With no difference, first stays at want.size(), which can't be mistaken for a mismatch at
    // byte 0. got must be at least as long as want.
    Differing d{0, want.size()};
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i]) {
            if (!d.count) d.first = i;
            ++d.count;
        }
    return d;
}

}  // namespace

TEST(SoftBlit, KernelsGiveSdlsOwnBlitByteForByte) {
    const KernelCase cases[] = {
        {"RGBA image blended", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, eng::softblit::blendAbgr},
        {"RGBA image copied", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_NONE, eng::softblit::copyAbgr},
        {"RGB image copied", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, eng::softblit::copyXrgb},
    };
    const int n = int(imagePixels().size() * outputPixels().size());
    for (const KernelCase& c : cases) {
        // 215 is 26 steps of eight plus seven single pixels, and is the width whose first row
        // holds every pairing.
        for (int w : {1, 7, 8, 9, 31, n + 5}) {
            const int h = w < 20 ? 40 : 3;
            // Each side needs its own output, since a blit overwrites the pixels it blends with.
            Pair sdl = pairOf(c.imageFormat, w, h), own = pairOf(c.imageFormat, w, h);
            ASSERT_TRUE(sdl.image && sdl.out && own.image && own.out);
            // SDL gives surfaces with an alpha channel blending by default, so the copy cases must
            // switch it off explicitly.
            SDL_SetSurfaceBlendMode(sdl.image, c.blend);
            ASSERT_EQ(SDL_BlitSurface(sdl.image, nullptr, sdl.out, nullptr), 0);
            c.kernel(static_cast<const uint8_t*>(own.image->pixels), own.image->pitch,
                     static_cast<uint8_t*>(own.out->pixels), own.out->pitch, w, h);
            const auto want = bytes(sdl.out), got = bytes(own.out);
            const auto [differ, first] = differing(want, got);
            // Pixels are counted across rows without padding: at width 215, pixel 220 is x 5 of
            // row 1.
            EXPECT_EQ(differ, 0u) << c.name << ", " << w << " pixels wide: first at pixel " << first / 4
                                  << " byte " << first % 4 << " (SDL " << int(first < want.size() ? want[first] : 0)
                                  << ", ours " << int(first < got.size() ? got[first] : 0) << ")";
            for (Pair p : {sdl, own}) {
                SDL_FreeSurface(p.image);
                SDL_FreeSurface(p.out);
            }
        }
    }
}

TEST(SoftBlit, TheGenericBlendGivesSdlsScaledBlitByteForByte) {
    // SDL blends an image it scales to its nearest texels with its generic
    // blitter: drawn twice as high, each image row lands on two output rows.
    const int n = int(imagePixels().size() * outputPixels().size());
    for (int w : {1, 7, 8, 9, 31, n + 5}) {
        const int h = w < 20 ? 20 : 2;
        // Only the image half of the first pair is drawn; the other two pairs supply equal,
        // double-height outputs.
        Pair image = pairOf(SDL_PIXELFORMAT_ABGR8888, w, h), sdl = pairOf(SDL_PIXELFORMAT_ABGR8888, w, 2 * h),
             own = pairOf(SDL_PIXELFORMAT_ABGR8888, w, 2 * h);
        ASSERT_TRUE(image.image && sdl.out && own.out);
        SDL_SetSurfaceBlendMode(image.image, SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitScaled(image.image, nullptr, sdl.out, nullptr), 0);
        // One call per output row does the doubling: y / 2 sends image row 0 to rows 0 and 1, and
        // image row 1 to rows 2 and 3. The width is unchanged, so columns match one to one.
        for (int y = 0; y < 2 * h; ++y)
            eng::softblit::blendAbgrGeneric(static_cast<const uint8_t*>(image.image->pixels) + (y / 2) * image.image->pitch,
                                            image.image->pitch,
                                            static_cast<uint8_t*>(own.out->pixels) + y * own.out->pitch, own.out->pitch, w,
                                            1);
        const auto want = bytes(sdl.out), got = bytes(own.out);
        const auto [differ, first] = differing(want, got);
        EXPECT_EQ(differ, 0u) << w << " pixels wide: first at pixel " << first / 4 << " byte " << first % 4;
        for (Pair p : {image, sdl, own}) {
            SDL_FreeSurface(p.image);
            SDL_FreeSurface(p.out);
        }
    }
}
