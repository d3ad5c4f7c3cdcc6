// Fonts: the game's font names map to open faces installed with the system;
// anything unknown or missing falls back to DejaVu Sans, and without any
// font file texts still get a size (they just draw nothing).
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>
#include <SDL_ttf.h>
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/TextFonts.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* const kDisplay = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
const char* const kTechnical = "/usr/share/fonts/opentype/play/Play-Bold.otf";

struct FontName {
    const char* name;
    const char* file;
};
const FontName kFonts[] = {
    {"Insane Hours 2", kDisplay},
    {"EurostileBold", kTechnical},
    {"Eurostile-Bold", kTechnical},
    {"Futura-Medium", kSans},
    {"Arial", kSans},
    {"Helvetica", kSans},
    {"Courier New", kMono},
};
const char* const kFallbacks[] = {
    kSans,
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};

bool isFile(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::map<std::string, std::string>& fileCache() {
    static auto* m = new std::map<std::string, std::string>;
    return *m;
}

}  // namespace

namespace fonts {

std::string fileFor(const std::string& fontName) {
    auto& cache = fileCache();
    if (auto it = cache.find(fontName); it != cache.end()) return it->second;
    std::string chosen;
    for (const auto& f : kFonts)
        if (fontName == f.name) {
            if (isFile(f.file))
                chosen = f.file;
            else
                log::warnOnce(std::string("font-missing:") + f.file,
                              std::string("font file missing, using a fallback: ") + f.file);
            break;
        }
    if (chosen.empty())
        for (const char* f : kFallbacks)
            if (isFile(f)) {
                chosen = f;
                break;
            }
    if (chosen.empty()) log::warnOnce("font-none", "no font file found: texts are not drawn");
    cache[fontName] = chosen;
    return chosen;
}

std::string safeUtf8(const std::string& text) {
    // Walk back over continuation bytes to the last lead byte; drop the
    // sequence when it is shorter than its lead byte promises.
    size_t n = text.size();
    size_t i = n;
    int cont = 0;
    while (i > 0 && cont < 4 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++cont;
    }
    if (i == 0) return cont ? std::string() : text;
    unsigned char lead = static_cast<unsigned char>(text[i - 1]);
    int need;
    if (lead < 0x80) need = 1;
    else if ((lead & 0xE0) == 0xC0) need = 2;
    else if ((lead & 0xF0) == 0xE0) need = 3;
    else if ((lead & 0xF8) == 0xF0) need = 4;
    else need = 1;  // a stray byte: leave it to the font's replacement glyph
    if (need == 1 && cont > 0 && lead < 0x80) return text.substr(0, i);  // orphan continuation bytes
    if (cont + 1 < need) return text.substr(0, i - 1);
    return text;
}

Point measure(const std::string& fontName, double size, const std::string& text) {
    std::string s = safeUtf8(text);
    double ppu = internal::measureScale();
    TTF_Font* f = internal::open(fileFor(fontName), size, ppu);
    if (!f) return {0.55 * size * double(s.size()), size * 1.2};
    int w = 0, h = 0;
    if (s.empty()) {
        h = TTF_FontHeight(f);
    } else if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) {
        return {0.55 * size * double(s.size()), size * 1.2};
    }
    return {w / ppu, h / ppu};
}

namespace internal {

double measureScale() {
    double s = textures::internal::contentScale();
    return s >= 1 ? s : 1;
}

int pixelSize(double size, double ppu) {
    long px = std::lround(size * ppu);
    return int(std::clamp(px, 1L, 2000L));
}

using FontMap = std::map<std::pair<std::string, int>, TTF_Font*>;
FontMap& openFonts() {
    static auto* m = new FontMap;
    return *m;
}

TTF_Font* open(const std::string& file, double size, double ppu) {
    if (file.empty() || !(size > 0)) return nullptr;
    auto& fonts = openFonts();
    if (!TTF_WasInit()) {
        // The font library was shut down under us: its faces are gone, so the
        // handles can be neither used nor closed. Keep them out of the way.
        static auto* abandoned = new std::vector<TTF_Font*>;
        for (auto& [k, f] : fonts)
            if (f) abandoned->push_back(f);
        fonts.clear();
        if (TTF_Init() != 0) {
            log::warnOnce("ttf-init", std::string("font library failed to start: ") + TTF_GetError());
            return nullptr;
        }
    }
    int px = pixelSize(size, ppu);
    auto key = std::make_pair(file, px);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f) log::warnOnce("font-open:" + file, "font cannot be opened: " + file);
    fonts[key] = f;
    return f;
}

void closeAll() {
    auto& fonts = openFonts();
    if (TTF_WasInit())
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
    fonts.clear();
}

}  // namespace internal
}  // namespace fonts
}  // namespace eng
