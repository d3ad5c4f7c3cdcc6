/*
 * Blends or copies 32-bit image rows onto 32-bit output rows, exchanging red and blue where the
 * two orders differ. Each entry point that exchanges them asks hasAvx2() and takes either an
 * eight-pixel vector kernel or eachPixel() with the matching one-pixel function. The vector
 * kernels finish a row's last pixels with that same one-pixel function, so both must round alike:
 * a change to one formula has to be made in the other too. Nothing is kept between calls except
 * the cached CPU check.
 */
#include "engine/SoftBlit.h"

#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace eng::softblit {
namespace {

// 0xAABBGGRR (R, G, B, A in memory) as 0xAARRGGBB (B, G, R, A).
inline uint32_t swapRedBlue(uint32_t p) { return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu); }

// Weights are out of 256: with alpha 128, a colour of 200 over 100 gives (100 * 128 + 200 * 128)
// >> 8 = 150. The output alpha is rounded on its own, so 128 over 255 gives 128 + (255 * 127 >> 8)
// = 254.
inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    // Both ends need their own return: the formula would lower an opaque output's alpha to 254
    // under a clear pixel, and turn 200 over 100 at alpha 255 into 51100 >> 8 = 199.
    if (a == 0) return d;
    if (a == 255) return swapRedBlue(s);
    auto mix = [a](uint32_t in, uint32_t out) { return (out * (256 - a) + in * a) >> 8; };
    const uint32_t r = mix(s & 0xff, (d >> 16) & 0xff), g = mix((s >> 8) & 0xff, (d >> 8) & 0xff),
                   b = mix((s >> 16) & 0xff, d & 0xff);
    const uint32_t alpha = a + (((d >> 24) * (255 - a)) >> 8);
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

// Needs no early returns: alpha 0 gives the output the full factor of 255, and alpha 255 gives it
// 0. With alpha 128, 200 over 100 is 25600 / 255 = 100 plus 12700 / 255 = 49, so 149 where
// blendPixel() gives 150. The two divisions are cut separately, so merging them would change
// results.
inline uint32_t blendGenericPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    uint32_t r = s & 0xff, g = (s >> 8) & 0xff, b = (s >> 16) & 0xff;
    if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
    const uint32_t k = 255 - a;
    r += k * ((d >> 16) & 0xff) / 255;
    g += k * ((d >> 8) & 0xff) / 255;
    b += k * (d & 0xff) / 255;
    const uint32_t alpha = a + k * (d >> 24) / 255;
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

#if defined(__x86_64__) || defined(__i386__)
// Defined only on x86; elsewhere the #if tests in the entry points read it as 0 and leave just the
// plain loops.
#define KIVEXE_SOFTBLIT_AVX2 1
// Two pixels a 128-bit lane in 16-bit lanes (B, G, R, A each), the image's
// already in the output's order.
__attribute__((target("avx2"))) inline __m256i mixAvx2(__m256i in, __m256i out, __m256i spread) {
    const __m256i c255 = _mm256_set1_epi16(255), c256 = _mm256_set1_epi16(256);
    const __m256i a = _mm256_shuffle_epi8(in, spread);
    // The compare yields -1 where alpha is 255, so subtracting it makes 256 there: the output's
    // weight becomes 0, and 255 * 256 = 65280 still fits an unsigned 16-bit lane.
    const __m256i a1 = _mm256_sub_epi16(a, _mm256_cmpeq_epi16(a, c255));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(out, _mm256_sub_epi16(c256, a1)), _mm256_mullo_epi16(in, a1)), 8);
}

// Eight pixels a step. Colours in 16-bit lanes: out * (256 - a) + in * a
// stays below 65536, and an alpha of 255 counted as 256 gives the image's
// own colour; the alpha in 32-bit lanes.
__attribute__((target("avx2"))) void blendAbgrAvx2(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                                                   int w, int h) {
    const __m256i zero = _mm256_setzero_si256(), alphaMask = _mm256_set1_epi32(int(0xff000000u));
    const __m256i colourMask = _mm256_set1_epi32(0x00ffffff), c255x32 = _mm256_set1_epi32(255);
    // R, G, B, A to B, G, R, A; and a pixel's alpha into each of its four 16-bit lanes.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                                           7, 10, 9, 8, 11, 14, 13, 12, 15);
    // Bytes 6 and 14 are the low bytes of the two alphas in a 128-bit lane, and -1 writes a zero.
    // The indices repeat because this shuffle does not cross 128-bit lanes.
    const __m256i spread = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1, 6, -1, 6, -1,
                                            6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + ptrdiff_t(y) * srcPitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + ptrdiff_t(y) * dstPitch);
        int x = 0;
        // A width of 19 takes two steps of eight and leaves three pixels to the loop below; the
        // bound keeps loads and stores inside the row.
        for (; x + 8 <= w; x += 8) {
            const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i alpha = _mm256_and_si256(in, alphaMask);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;  // all clear
            const __m256i ordered = _mm256_shuffle_epi8(in, order);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {  // all opaque
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), ordered);
                continue;
            }
            const __m256i out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
            // Unpacking and packing both work within 128-bit lanes, so the pixels return to their
            // order without a permute. The alpha bytes that come out are not the wanted ones and
            // are masked off below.
            const __m256i colour =
                _mm256_packus_epi16(mixAvx2(_mm256_unpacklo_epi8(ordered, zero), _mm256_unpacklo_epi8(out, zero), spread),
                                    mixAvx2(_mm256_unpackhi_epi8(ordered, zero), _mm256_unpackhi_epi8(out, zero), spread));
            const __m256i sa = _mm256_srli_epi32(in, 24), da = _mm256_srli_epi32(out, 24);
            // 255 * 255 fits 16 bits and the upper halves are zero, so the 16-bit multiply gives
            // the whole product.
            const __m256i na = _mm256_add_epi32(sa, _mm256_srli_epi32(_mm256_mullo_epi16(da, _mm256_sub_epi32(c255x32, sa)), 8));
            // A mixed group can hold clear pixels, whose sum would drop an output alpha of 255 to
            // 254; they take the old alpha back, as in blendPixel().
            const __m256i outAlpha = _mm256_blendv_epi8(na, da, _mm256_cmpeq_epi32(sa, zero));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                                _mm256_or_si256(_mm256_and_si256(colour, colourMask), _mm256_slli_epi32(outAlpha, 24)));
        }
        for (; x < w; ++x) d[x] = blendPixel(s[x], d[x]);
    }
}

// x / 255 cut toward zero, for x up to 255 * 255, in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i div255Avx2(__m256i x) {
    // For 254 this gives (254 + 1 + 0) >> 8 = 0, and for 255 it gives (255 + 1 + 0) >> 8 = 1. The
    // largest input makes 65025 + 1 + 254 = 65280, which does not overflow the lane.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Two pixels a 128-bit lane in 16-bit lanes, the image's in the output's
// order: the colours times alpha / 255 (the alpha lane times 255 / 255, so
// kept), plus the output's times (255 - alpha) / 255.
__attribute__((target("avx2"))) inline __m256i genericAvx2(__m256i in, __m256i out, __m256i spread,
                                                            __m256i alphaLanes) {
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i a = _mm256_shuffle_epi8(in, spread);
    const __m256i factor = _mm256_blendv_epi8(a, c255, alphaLanes);
    const __m256i premultiplied = div255Avx2(_mm256_mullo_epi16(in, factor));
    // The two parts are at most alpha and 255 - alpha, so their sum stays within 255 and the later
    // packing saturates nothing.
    return _mm256_add_epi16(premultiplied, div255Avx2(_mm256_mullo_epi16(out, _mm256_sub_epi16(c255, a))));
}

__attribute__((target("avx2"))) void blendAbgrGenericAvx2(const uint8_t* src, int srcPitch, uint8_t* dst,
                                                          int dstPitch, int w, int h) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                                           7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i spread = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1, 6, -1, 6, -1,
                                            6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    // The alpha's 16-bit lane of each pixel (B, G, R, A).
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + ptrdiff_t(y) * srcPitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + ptrdiff_t(y) * dstPitch);
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const __m256i ordered =
                _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x)), order);
            const __m256i out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
            const __m256i lo = genericAvx2(_mm256_unpacklo_epi8(ordered, zero), _mm256_unpacklo_epi8(out, zero),
                                           spread, alphaLanes);
            const __m256i hi = genericAvx2(_mm256_unpackhi_epi8(ordered, zero), _mm256_unpackhi_epi8(out, zero),
                                           spread, alphaLanes);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_packus_epi16(lo, hi));
        }
        for (; x < w; ++x) d[x] = blendGenericPixel(s[x], d[x]);
    }
}

__attribute__((target("avx2"))) void copyAbgrAvx2(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w,
                                                  int h) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                                           7, 10, 9, 8, 11, 14, 13, 12, 15);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + ptrdiff_t(y) * srcPitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + ptrdiff_t(y) * dstPitch);
        int x = 0;
        for (; x + 8 <= w; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                                _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x)), order));
        for (; x < w; ++x) d[x] = swapRedBlue(s[x]);
    }
}

// The kernels are compiled for AVX2 function by function, so running one on a CPU without it can
// crash; the entry points ask here first. The answer is taken once and kept.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Each output pixel of a w x h rectangle set from the image's and its own:
// the plain loop every kernel falls back to.
template <typename F>
void eachPixel(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, F pixel) {
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + ptrdiff_t(y) * srcPitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + ptrdiff_t(y) * dstPitch);
        for (int x = 0; x < w; ++x) d[x] = pixel(s[x], d[x]);
    }
}

}  // namespace

void blendAbgr(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
#if KIVEXE_SOFTBLIT_AVX2
    if (hasAvx2()) return blendAbgrAvx2(src, srcPitch, dst, dstPitch, w, h);
#endif
    eachPixel(src, srcPitch, dst, dstPitch, w, h, [](uint32_t s, uint32_t d) { return blendPixel(s, d); });
}

void blendAbgrGeneric(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
#if KIVEXE_SOFTBLIT_AVX2
    if (hasAvx2()) return blendAbgrGenericAvx2(src, srcPitch, dst, dstPitch, w, h);
#endif
    eachPixel(src, srcPitch, dst, dstPitch, w, h, [](uint32_t s, uint32_t d) { return blendGenericPixel(s, d); });
}

void copyAbgr(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
#if KIVEXE_SOFTBLIT_AVX2
    if (hasAvx2()) return copyAbgrAvx2(src, srcPitch, dst, dstPitch, w, h);
#endif
    eachPixel(src, srcPitch, dst, dstPitch, w, h, [](uint32_t s, uint32_t) { return swapRedBlue(s); });
}

void copyXrgb(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
    // Red and blue already sit where the output has them, so only the top byte is replaced:
    // 0x00112233 becomes 0xff112233.
    eachPixel(src, srcPitch, dst, dstPitch, w, h, [](uint32_t s, uint32_t) { return s | 0xff000000u; });
}

}  // namespace eng::softblit
