#pragma once
// Engine-internal: the shared texture record behind TextureRef and the cache
// that hands it out. A texture lives as long as some display object (or
// sheet) holds a TextureRef to it; the cache only watches.
#include <string>
#include <vector>
#include <SDL.h>
#include "engine/Display.h"

namespace eng {

struct Texture {
    std::string key;        // cache key
    std::vector<std::string> aliases;  // requests that resolved to it
    std::string file;       // file the pixels come from (empty: generated, e.g. text)
    int w = 0, h = 0;       // pixels
    double factor = 1;      // 1, 2 or 4: the variant loaded
    SDL_Texture* sdl = nullptr;  // uploaded copy, made on first use when a renderer exists
    bool uploadFailed = false;
    // Every pixel fully opaque (no alpha channel, or an alpha of 255
    // throughout): drawn at full alpha it needs no blending.
    bool opaque = false;
    // On SDL's software renderer: the texture's own pixels (they stay where
    // they are while it lives), so the renderer may blit them itself.
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    uint32_t format = 0;  // SDL_PIXELFORMAT_*
    ~Texture();
};

namespace textures::internal {

// A live texture under this key, or an invalid ref.
TextureRef find(const std::string& key);
// Adds generated pixels (text) under key. The surface is uploaded at once
// when a renderer exists; the caller keeps ownership of the surface.
TextureRef adopt(const std::string& key, SDL_Surface* surface, double factor = 1);
// The GPU texture, uploading a file-backed texture on first use; null when
// there is no renderer or the upload failed.
SDL_Texture* sdlTexture(const TextureRef& ref);
// The renderer goes away: destroy every uploaded copy (sizes are kept).
void releaseGpu();
// Destroys a file-backed texture's uploaded copy; it is uploaded again from
// the file on its next use.
void releasePixels(const TextureRef& ref);
// The file's image scaled once to w x h pixels with the renderer's own
// linear filter, so that drawing it at that size is a plain copy that gives
// the pixels a scaled draw gives. Invalid without a renderer, for a texture
// not read from a file, or when the pixels cannot be scaled.
TextureRef scaledCopy(const TextureRef& source, int w, int h);
// Whether all of a decoded image's pixels are opaque.
bool allOpaque(SDL_Surface* s);
// Content scale used for variant choice.
double contentScale();

}  // namespace textures::internal
}  // namespace eng

namespace eng {
// The stand-in drawn for a missing image: a magenta and black checker.
void drawPlaceholder(RenderContext& rc, const Matrix& m, double x0, double y0, double x1, double y1, double alpha);
}  // namespace eng
