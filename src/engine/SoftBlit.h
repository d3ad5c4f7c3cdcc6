#pragma once
// Engine-internal: the unscaled copies and blends the software renderer
// spends most of a frame on, done on the output's pixels directly. Each
// gives, byte for byte, what SDL's own blitter gives for the same pixels
// (its rounding included), several times faster: SDL 2.26 blends an RGBA
// image onto an ARGB output one channel at a time, about 3 ns a pixel.
//
// Rows are `w` pixels of 32 bits; pitches are in bytes. The output is
// SDL_PIXELFORMAT_ARGB8888 in every case.
#include <cstdint>

namespace eng::softblit {

// An SDL_PIXELFORMAT_ABGR8888 image (the bytes R, G, B, A: how a PNG with
// alpha decodes) blended onto the output: a pixel of alpha 0 leaves the
// output as it is, one of 255 replaces it, any other takes
// out + ((in - out) * alpha >> 8) per colour and alpha + (out alpha *
// (255 - alpha) >> 8) as alpha.
void blendAbgr(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);
// The same image blended as SDL's generic blitter blends it (the one its
// nearest-neighbour scaled blits take): each colour first multiplied by the
// alpha / 255 (below 255), then out = in + out * (255 - alpha) / 255, and
// alpha + out alpha * (255 - alpha) / 255 as alpha, every division cut
// toward zero.
void blendAbgrGeneric(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);
// The same image copied (its alpha kept).
void copyAbgr(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);
// An SDL_PIXELFORMAT_RGB888 image (no alpha: how a JPEG is held) copied,
// the output's alpha set to 255.
void copyXrgb(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);

}  // namespace eng::softblit
