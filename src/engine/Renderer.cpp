// The renderer (first cut: geometry of the view; drawing comes with the display list).
#include "engine/Renderer.h"
#include <algorithm>
#include <cmath>

namespace eng::render {
namespace {
SDL_Renderer* gRenderer = nullptr;
View gView;
}  // namespace

Bounds visibleAreaFor(double aspect) {
    if (!(aspect > 0)) aspect = 1.5;
    aspect = std::clamp(aspect, 4.0 / 3.0, 16.0 / 9.0);
    if (aspect >= 1.5) {
        double w = 320.0 * aspect;
        return {240.0 - w / 2, 0, 240.0 + w / 2, 320};
    }
    double h = 480.0 / aspect;
    return {0, 160.0 - h / 2, 480, 160.0 + h / 2};
}

View makeView(int pixelW, int pixelH, const Bounds& visible) {
    View v;
    double vw = std::max(visible.width(), 1e-6), vh = std::max(visible.height(), 1e-6);
    v.ppu = std::min(pixelW / vw, pixelH / vh);
    v.offsetX = pixelW / 2.0 - visible.centerX() * v.ppu;
    v.offsetY = pixelH / 2.0 - visible.centerY() * v.ppu;
    int x0 = int(std::lround(v.offsetX + visible.xMin * v.ppu));
    int y0 = int(std::lround(v.offsetY + visible.yMin * v.ppu));
    int x1 = int(std::lround(v.offsetX + visible.xMax * v.ppu));
    int y1 = int(std::lround(v.offsetY + visible.yMax * v.ppu));
    x0 = std::max(x0, 0); y0 = std::max(y0, 0);
    x1 = std::min(x1, pixelW); y1 = std::min(y1, pixelH);
    v.clip = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return v;
}

bool init(SDL_Renderer* r, const View& view) {
    gRenderer = r;
    gView = view;
    return r != nullptr;
}
void setView(const View& view) { gView = view; }
const View& view() { return gView; }
SDL_Renderer* renderer() { return gRenderer; }
bool active() { return gRenderer != nullptr; }

void drawStage() {
    if (!gRenderer) return;
    SDL_RenderSetClipRect(gRenderer, nullptr);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
}
void drawFrame() {
    if (!gRenderer) return;
    drawStage();
    SDL_RenderPresent(gRenderer);
}
bool capture(const std::string&) { return false; }
void shutdown() { gRenderer = nullptr; }

}  // namespace eng::render
