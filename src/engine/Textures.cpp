// Texture cache: one texture per resolved file, shared by every object that
// shows it and freed with the last holder. Without a renderer only the size
// is learnt, so layout works the same with drawing off.
#include <algorithm>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <unordered_map>
#include <vector>
#include <SDL_image.h>
#include "engine/App.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"

namespace eng {
namespace {

using Cache = std::unordered_map<std::string, std::weak_ptr<Texture>>;
// Never destroyed: textures held by static objects may die after it otherwise.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}
double gScaleOverride = 0;

// Requests (resource root, path, best variant allowed) already resolved to a
// live texture: the many images of a pool share one texture without a look
// at the file system each.
Cache& requests() {
    static Cache* c = new Cache;
    return *c;
}

// Files found but not drawable (undecodable, or declaring a size beyond what
// the game ships): each is tried once per run.
// (true: refused for its declared size, named on a line of its own).
std::unordered_map<std::string, bool>& failedFiles() {
    static auto* s = new std::unordered_map<std::string, bool>;
    return *s;
}
bool refusedForSize(const std::string& file) {
    auto it = failedFiles().find(file);
    return it != failedFiles().end() && it->second;
}

// The largest image the game ships is 4096 x 5284 pixels (the heroine's
// sheets for four pixels a unit); a file declaring more is not decoded.
constexpr int kMaxImageSide = 8192;
constexpr double kMaxImagePixels = 4096.0 * 6144.0;
bool withinLimits(int w, int h) {
    return w <= kMaxImageSide && h <= kMaxImageSide && double(w) * double(h) <= kMaxImagePixels;
}

uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// The kinds of image the game ships. A file is decoded only as the kind its
// first bytes name, by that kind's own decoder: the library's other decoders
// (BMP, SVG, TGA and the rest) are never handed a file, whatever its name or
// contents, so no file escapes the size read below.
enum class Kind { Unknown, Png, Jpeg };

// Whether every chunk of a PNG, by the length it declares, lies within the
// file up to its end chunk. The image library's PNG reader takes a read past
// the end of the file for data: a chunk running past it is read again and
// again, without end (1369 bytes held a frame forever).
bool pngChunksWithinFile(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(f);
    long at = 8;  // after the signature
    while (size >= 0 && at + 12 <= size) {
        unsigned char head[8];
        if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, f) != sizeof head) return false;
        const uint32_t length = be32(head);
        if (length > 0x7fffffffu || at + 12 + long(length) > size) return false;
        if (std::equal(head + 4, head + 8, "IEND")) return true;
        at += 12 + long(length);
    }
    return false;
}

// Kind and size from the file header without decoding the pixels; false for
// a PNG whose chunks run past its end.
bool headerSize(const std::string& file, int& w, int& h, Kind* kind = nullptr) {
    if (kind) *kind = Kind::Unknown;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    unsigned char buf[24];
    bool ok = false;
    size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 24 && buf[0] == 0x89 && buf[1] == 'P' && buf[2] == 'N' && buf[3] == 'G' && std::equal(buf + 12, buf + 16, "IHDR")) {
        // A declared size past what an int holds still reads as too large.
        w = int(std::min<uint32_t>(be32(buf + 16), 0x7fffffff));
        h = int(std::min<uint32_t>(be32(buf + 20), 0x7fffffff));
        ok = w > 0 && h > 0 && pngChunksWithinFile(f);
        if (ok && kind) *kind = Kind::Png;
    } else if (n >= 2 && buf[0] == 0xFF && buf[1] == 0xD8) {
        std::fseek(f, 2, SEEK_SET);
        for (;;) {
            int c = std::fgetc(f);
            while (c != EOF && c != 0xFF) c = std::fgetc(f);
            while (c == 0xFF) c = std::fgetc(f);
            if (c == EOF) break;
            unsigned char len[2];
            if (c == 0xD8 || (c >= 0xD0 && c <= 0xD7) || c == 0x01) continue;  // markers without length
            if (std::fread(len, 1, 2, f) != 2) break;
            int L = (len[0] << 8) | len[1];
            bool sof = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
            if (sof) {
                unsigned char s[5];
                if (std::fread(s, 1, 5, f) != 5) break;
                h = (s[1] << 8) | s[2];
                w = (s[3] << 8) | s[4];
                ok = w > 0 && h > 0;
                if (ok && kind) *kind = Kind::Jpeg;
                break;
            }
            if (L < 2 || std::fseek(f, L - 2, SEEK_CUR) != 0) break;
        }
    }
    std::fclose(f);
    return ok;
}

// On SDL's software renderer: what SDL_CreateTextureFromSurface makes (the
// same pixel format chosen, the pixels converted the same way), but with
// its pixels readable, so the renderer can copy from them itself. Null for
// what it does not cover (a palette, a colour key): the caller uploads
// through SDL then.
SDL_Texture* uploadReadable(SDL_Renderer* r, SDL_Surface* s, Texture* into) {
    SDL_RendererInfo info;
    if (!into || !s || !s->format || s->format->palette || SDL_HasColorKey(s) || SDL_GetRendererInfo(r, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    const bool needAlpha = s->format->Amask != 0;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats && format == SDL_PIXELFORMAT_UNKNOWN; ++i)
        if (info.texture_formats[i] == s->format->format) format = s->format->format;
    if (format == SDL_PIXELFORMAT_UNKNOWN && info.num_texture_formats > 0) {
        format = info.texture_formats[0];
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (!SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]) &&
                bool(SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i])) == needAlpha) {
                format = info.texture_formats[i];
                break;
            }
    }
    if (SDL_BYTESPERPIXEL(format) != 4) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (!t) return nullptr;
    SDL_Surface* conv = format == s->format->format ? s : SDL_ConvertSurfaceFormat(s, format, 0);
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = conv != nullptr;
    if (ok) {
        if (SDL_MUSTLOCK(conv)) SDL_LockSurface(conv);
        ok = SDL_UpdateTexture(t, nullptr, conv->pixels, conv->pitch) == 0;
        if (SDL_MUSTLOCK(conv)) SDL_UnlockSurface(conv);
    }
    if (conv && conv != s) SDL_FreeSurface(conv);
    // The software renderer hands out its own pixels and keeps them in place.
    ok = ok && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    if (ok) SDL_UnlockTexture(t);
    if (!ok || !pixels) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    into->pixels = static_cast<const uint8_t*>(pixels);
    into->pitch = pitch;
    into->format = format;
    return t;
}

long gDecoded = 0;  // image files decoded (decodedCount)

// The pixels of a PNG or JPEG file within the size limits; null for any
// other file.
SDL_Surface* decode(const std::string& file) {
    int w = 0, h = 0;
    Kind kind = Kind::Unknown;
    if (!headerSize(file, w, h, &kind) || !withinLimits(w, h)) return nullptr;
    ++gDecoded;
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) return nullptr;
    SDL_Surface* s = kind == Kind::Png ? IMG_LoadPNG_RW(in) : IMG_LoadJPG_RW(in);
    SDL_RWclose(in);
    return s;
}

// The heap keeps a large freed block as a hole at its peak size: after one
// is freed its pages go back to the system, so that what a level holds is
// what it uses, not the most its loading ever held at once.
void givePagesBack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// A decoded image is freed once it is uploaded.
void freeDecoded(SDL_Surface* s) {
    if (!s) return;
    const size_t bytes = size_t(s->h) * size_t(s->pitch);
    SDL_FreeSurface(s);
    if (bytes >= (size_t(1) << 20)) givePagesBack();
}

// The uploaded copy gone; a file-backed texture is uploaded again from its
// file on its next use.
void dropUpload(Texture& t) {
    if (t.sdl) SDL_DestroyTexture(t.sdl);
    t.sdl = nullptr;
    t.pixels = nullptr;
    t.pitch = 0;
    t.format = 0;
}

SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* s, Texture* into = nullptr) {
    if (into) into->opaque = textures::internal::allOpaque(s);
    SDL_Texture* t = uploadReadable(r, s, into);
    if (!t) t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

std::optional<std::string> findFile(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    if (name[0] == '/') {
        if (std::filesystem::is_regular_file(name, ec)) return name;
        return std::nullopt;
    }
    if (auto p = files::resourcePath(name)) return p;
    return std::nullopt;
}

}  // namespace

Texture::~Texture() {
    if (sdl) SDL_DestroyTexture(sdl);
    auto& c = cache();
    auto it = c.find(key);
    if (it != c.end() && it->second.expired()) c.erase(it);
    auto& r = requests();
    for (const auto& a : aliases) {
        auto ra = r.find(a);
        if (ra != r.end() && ra->second.expired()) r.erase(ra);
    }
}

int TextureRef::width() const { return tex ? tex->w : 0; }
int TextureRef::height() const { return tex ? tex->h : 0; }
double TextureRef::factor() const { return tex ? tex->factor : 1; }

namespace textures {

std::string variantSuffix(double contentScale) {
    if (contentScale >= 4) return "@4";
    if (contentScale >= 2) return "@2";
    return "";
}

std::string variantPath(const std::string& path, const std::string& suffix) {
    if (suffix.empty()) return path;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

void setContentScale(double scale) { gScaleOverride = scale; }

std::unordered_map<std::string, double>& maxDrawScales() {
    static auto* m = new std::unordered_map<std::string, double>;
    return *m;
}

void setMaxDrawScale(const std::string& path, double drawScale) { maxDrawScales()[path] = drawScale; }

TextureRef load(const std::string& path) {
    auto it = maxDrawScales().find(path);
    return load(path, it == maxDrawScales().end() ? 1 : it->second);
}

TextureRef load(const std::string& path, double drawScale) {
    if (!(drawScale > 0 && drawScale < 1))
        if (auto it = maxDrawScales().find(path); it != maxDrawScales().end()) drawScale = it->second;
    double scale = internal::contentScale();
    if (drawScale > 0 && drawScale < 1) {
        // The smallest variant with at least a texel for each pixel drawn (a
        // twentieth short still counts): never drawn enlarged, never kept
        // larger than that.
        const double needed = scale * drawScale;
        scale = needed <= 1.05 ? 1 : needed <= 2.1 ? 2 : 4;
    }
    std::string request = files::resourceRoot() + '\n' + path + '\n' + variantSuffix(scale);
    if (auto it = requests().find(request); it != requests().end())
        if (auto t = it->second.lock()) return TextureRef{t};
    auto remember = [&](const std::shared_ptr<Texture>& t) {
        requests()[request] = t;
        t->aliases.push_back(request);
        return TextureRef{t};
    };
    // Best variant first, then the smaller ones, then the base file.
    struct Candidate { const char* suffix; double factor; };
    static const Candidate all[] = {{"@4", 4}, {"@2", 2}, {"", 1}};
    std::vector<std::string> damaged;  // files found but not decodable
    for (const auto& cand : all) {
        if (cand.factor > 1 && scale < cand.factor) continue;
        std::string name = variantPath(path, cand.suffix);
        auto file = findFile(name);
        if (!file) continue;
        const std::string& key = *file;
        if (auto hit = internal::find(key); hit.valid()) return remember(hit.tex);
        if (failedFiles().count(key)) {
            damaged.push_back(key);
            continue;
        }
        // The size the file declares, before any pixel is decoded: a few
        // bytes can declare an image of gigabytes.
        if (int dw = 0, dh = 0; headerSize(key, dw, dh) && !withinLimits(dw, dh)) {
            log::warnOnce("image-large:" + key, "image too large (" + std::to_string(dw) + "x" + std::to_string(dh) +
                                                    " pixels), drawing a placeholder: " + key);
            failedFiles()[key] = true;
            damaged.push_back(key);
            continue;
        }

        auto t = std::make_shared<Texture>();
        t->key = key;
        t->file = *file;
        t->factor = cand.factor;
        SDL_Renderer* r = render::renderer();
        bool sized = false;
        if (r) {
            // Loading is synchronous: decode and upload now.
            if (SDL_Surface* s = decode(*file)) {
                t->w = s->w;
                t->h = s->h;
                t->sdl = upload(r, s, t.get());
                if (!t->sdl) t->uploadFailed = true;
                freeDecoded(s);
                sized = true;
            }
        } else {
            // Without drawing, the size its header declares (a file of
            // another kind is not read at all).
            sized = headerSize(*file, t->w, t->h);
        }
        if (!sized) {
            failedFiles()[key] = false;
            damaged.push_back(*file);
            continue;
        }
        // One line per damaged file, whether or not another variant stands in.
        for (const std::string& bad : damaged)
            if (!refusedForSize(bad)) log::warnOnce("image-bad:" + bad, "image cannot be decoded: " + bad);
        cache()[key] = t;
        trace::event("image.load", {{"path", path}, {"variant", cand.suffix}});
        return remember(t);
    }
    if (damaged.empty()) log::warnOnce("image-missing:" + path, "image not found, drawing a placeholder: " + path);
    for (const std::string& bad : damaged)
        if (!refusedForSize(bad)) log::warnOnce("image-bad:" + bad, "image cannot be decoded, drawing a placeholder: " + bad);
    return {};
}

size_t memoryUsed() {
    size_t sum = 0;
    for (auto& [k, w] : cache())
        if (auto t = w.lock()) sum += size_t(t->w) * size_t(t->h) * 4;
    return sum;
}

long decodedCount() { return gDecoded; }

size_t liveCount() {
    size_t n = 0;
    for (auto& [k, w] : cache())
        if (!w.expired()) ++n;
    return n;
}

namespace internal {

double contentScale() { return gScaleOverride > 0 ? gScaleOverride : app::contentScale(); }

TextureRef find(const std::string& key) {
    auto& c = cache();
    auto it = c.find(key);
    if (it == c.end()) return {};
    return TextureRef{it->second.lock()};
}

TextureRef adopt(const std::string& key, SDL_Surface* surface, double factor) {
    if (!surface) return {};
    auto t = std::make_shared<Texture>();
    t->key = key;
    t->w = surface->w;
    t->h = surface->h;
    t->factor = factor;
    if (SDL_Renderer* r = render::renderer()) {
        t->sdl = upload(r, surface);
        if (!t->sdl) t->uploadFailed = true;
    }
    cache()[key] = t;
    return TextureRef{t};
}

SDL_Texture* sdlTexture(const TextureRef& ref) {
    Texture* t = ref.tex.get();
    if (!t) return nullptr;
    if (t->sdl || t->uploadFailed) return t->sdl;
    SDL_Renderer* r = render::renderer();
    if (!r || t->file.empty()) return nullptr;
    if (SDL_Surface* s = decode(t->file)) {
        t->sdl = upload(r, s, t);
        freeDecoded(s);
    }
    if (!t->sdl) {
        t->uploadFailed = true;
        log::warnOnce("image-upload:" + t->file, "image cannot be uploaded: " + t->file);
    }
    return t->sdl;
}

bool allOpaque(SDL_Surface* s) {
    if (!s || !s->format) return false;
    const SDL_PixelFormat* f = s->format;
    if (SDL_HasColorKey(s) || SDL_ISPIXELFORMAT_INDEXED(f->format)) return false;
    if (f->Amask == 0) return true;
    if (f->BytesPerPixel != 4) return false;
    bool opaque = true;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

TextureRef scaledCopy(const TextureRef& source, int w, int h) {
    SDL_Renderer* r = render::renderer();
    const Texture* src = source.tex.get();
    if (!r || !src || src->file.empty() || w <= 0 || h <= 0 || w > 16384 || h > 16384) return {};
    const std::string key = src->key + "#" + std::to_string(w) + "x" + std::to_string(h);
    if (auto hit = find(key); hit.valid()) return hit;
    SDL_Surface* decoded = decode(src->file);
    if (!decoded) return {};
    // The pixels as the texture holds them: the format the renderer picks for
    // this image, converted as its upload converts them.
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* probe = SDL_CreateTextureFromSurface(r, decoded)) {
        SDL_QueryTexture(probe, &format, nullptr, nullptr, nullptr);
        SDL_DestroyTexture(probe);
    }
    TextureRef out;
    const bool scalable = format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(format) == 4 &&
                          format != SDL_PIXELFORMAT_ARGB2101010;
    SDL_Surface* conv = !scalable                              ? nullptr
                        : decoded->format->format == format ? decoded
                                                               : SDL_ConvertSurfaceFormat(decoded, format, 0);
    SDL_Surface* scaled = conv ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format) : nullptr;
    if (scaled && SDL_SoftStretchLinear(conv, nullptr, scaled, nullptr) == 0) {
        auto t = std::make_shared<Texture>();
        t->key = key;
        t->w = w;
        t->h = h;
        t->factor = src->factor * w / std::max(1, src->w);
        t->sdl = upload(r, scaled, t.get());
        if (t->sdl) {
            cache()[key] = t;
            out = TextureRef{t};
        }
    }
    if (scaled) SDL_FreeSurface(scaled);
    if (conv && conv != decoded) SDL_FreeSurface(conv);
    SDL_FreeSurface(decoded);
    return out;
}

void releasePixels(const TextureRef& ref) {
    Texture* t = ref.tex.get();
    if (!t || !t->sdl || t->file.empty()) return;
    dropUpload(*t);
    givePagesBack();
}

void releaseGpu() {
    for (auto& [k, w] : cache())
        if (auto t = w.lock()) {
            dropUpload(*t);
            t->uploadFailed = false;
        }
}

}  // namespace internal
}  // namespace textures
}  // namespace eng
