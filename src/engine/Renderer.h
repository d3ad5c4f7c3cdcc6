#pragma once
// The renderer: draws the stage through an SDL_Renderer (a window's, or the
// software renderer on an off-screen SDL_Surface when headless). Every leaf
// is drawn as quads from its full matrix, so nested transforms are exact.
//
// Engine-internal: the app wires it up, game code never includes it.
//   SDL_Renderer* r = ...;                       // window or software renderer
//   render::init(r, render::makeView(w, h, app::visibleArea()));
//   each frame: render::drawFrame();             // clear, draw, present
//   app::captureStage(p) -> render::capture(p);  // PNG or JPEG by extension
#include <optional>
#include <string>
#include <utility>
#include <SDL.h>
#include "engine/Display.h"

namespace eng::render {

// Where content units land on the output.
struct View {
    double ppu = 2;                      // pixels per content unit
    double offsetX = 0, offsetY = 0;     // pixel position of content (0,0)
    SDL_Rect clip{0, 0, 960, 640};       // the visible area in output pixels; outside stays black
};

// The visible area in content units for a device aspect (width / height):
// the aspect is clamped to [4/3, 16/9], the logical 480x320 is centred in it.
Bounds visibleAreaFor(double aspect);
// The letterbox view of `visible` (content units) on an output of
// pixelW x pixelH: uniform scale, centred, clipped to the visible area.
View makeView(int pixelW, int pixelH, const Bounds& visible);

// Starts drawing through r (not owned). Textures made before are uploaded
// on first use. Returns false when r is null. For SDL's software renderer,
// target is the surface it draws on (ARGB8888), if known: the renderer then
// does the plain copies and blends of images on it itself.
bool init(SDL_Renderer* r, const View& view, SDL_Surface* target = nullptr);
// A new view (window resized); textures are kept.
void setView(const View& view);
const View& view();
// The renderer in use, or null when drawing is off.
SDL_Renderer* renderer();
bool active();

// Clears the whole output to black, draws the stage clipped to the view,
// then presents.
void drawFrame();
// Draws the stage without presenting (benchmarks, capture).
void drawStage();
// Draws the stage and writes the whole output to a PNG or a JPEG (quality 90)
// file, chosen by the extension (".jpg"/".jpeg", anything else PNG).
bool capture(const std::string& path);

// Tests: with plain drawing on, every image is drawn blended and scaled as
// it is asked for (no copy for opaque images, no copies scaled once, nothing
// left out under opaque draws), the way to show that those give the same
// pixels.
void setPlainDrawing(bool plain);
bool plainDrawing();
// What the last frame's draw saved (tests, benchmarks).
struct DrawStats {
    int copies = 0;         // images copied, not blended: opaque at full strength
    long rowsLeftOut = 0;   // rows of large copies under later opaque draws
    double largestArea = 0; // pixels of the largest box handed to the rasteriser in one draw
    int ownBlits = 0;       // images copied or blended here rather than by SDL
    int ownScaled = 0;      // of them, scaled as SDL scales them
};
const DrawStats& lastDrawStats();

// The whole output pixels a box drawn through contentMatrix (local ->
// content units) lands on, while it stays axis-aligned and not mirrored;
// nothing without a renderer.
std::optional<std::pair<int, int>> pixelSize(const Matrix& contentMatrix, double x0, double y0, double x1, double y1);

// Releases every GPU texture and the open fonts, and forgets the renderer
// (the caller destroys it afterwards, and may shut the font library down).
// Display objects keep their sizes; fonts open again on demand.
void shutdown();

}  // namespace eng::render
