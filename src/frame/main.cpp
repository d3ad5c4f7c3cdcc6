// Start-up.
//
// TEMPORARY DEMO STAGE: until the real frame loop lands, start() shows a few
// images, texts, a sprite and tweens so that the window, the headless run
// and the capture can be seen working. The frame loop replaces all of it.
#include "frame/main.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string>

#include "engine/App.h"
#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"

namespace appMain {
namespace {
// Demo art drawn by code into the documents folder (no art files exist yet).
std::string makeDemoArt(const std::string& name, int w, int h, int kind) {
    std::string path = eng::files::documentsPath(name);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return path;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 255;
            if (kind == 0) {  // a red and blue disc
                double dx = x - w / 2.0 + 0.5, dy = y - h / 2.0 + 0.5, d = std::sqrt(dx * dx + dy * dy);
                if (d > w / 2.0) a = 0;
                r = dx < 0 ? 230 : 30;
                b = dx < 0 ? 40 : 230;
                g = static_cast<Uint8>(std::max(0.0, 120 - d * 3));
            } else {  // a strip of four coloured frames
                int f = x / h;
                static const Uint8 cols[4][3] = {{250, 60, 60}, {250, 200, 40}, {60, 220, 90}, {60, 120, 250}};
                r = cols[f % 4][0];
                g = cols[f % 4][1];
                b = cols[f % 4][2];
                int lx = x % h;
                if (lx < 2 || lx >= h - 2 || y < 2 || y >= h - 2) r = g = b = 255;
            }
            px[y * w + x] = SDL_MapRGBA(s->format, r, g, b, a);
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}
}  // namespace

void start() {
    using namespace eng;
    auto bg = display::newRect(nullptr, -45, -20, 570, 360);
    bg->setFillColor(20, 24, 48);
    auto area = display::newRect(nullptr, 0, 0, 480, 320);
    area->setFillColor(36, 44, 84);

    display::newText(nullptr, "Kivexe", 240, 50, "Insane Hours 2", 28);
    auto note = display::newText(nullptr, "engine demo (temporary)", 240, 300, "Helvetica", 12);
    note->setTextColor(200, 200, 200);

    std::string disc = makeDemoArt("demo_disc.png", 64, 64, 0);
    std::string strip = makeDemoArt("demo_strip.png", 128, 32, 1);

    auto left = display::newImage(nullptr, disc, 48, 48);
    left->x = 100;
    left->y = 160;
    left->name = "demoDisc";
    auto right = display::newImage(nullptr, disc);
    right->x = 380;
    right->y = 160;
    right->rotation = 30;

    auto sheet = SpriteSheet::fromGrid(strip, 32, 32);
    auto set = std::make_shared<SpriteSet>(sheet, 1, 4);
    auto sprite = display::newSprite(nullptr, set);
    sprite->x = 240;
    sprite->y = 160;
    sprite->xScale = sprite->yScale = 2;
    sprite->name = "demoSprite";

    // A tween back and forth for ever, and a frame counter driving the sprite.
    static std::function<void()> swing;
    static bool out = true;
    swing = [left] {
        tween::Options o;
        o.time = 1000;
        o.easing = tween::Easing::InOutQuad;
        o.delta = true;
        o.onComplete = swing;
        tween::to(left, {.x = out ? 80.0 : -80.0}, o);
        out = !out;
    };
    swing();
    events::addFrameListener([sprite] {
        sprite->setCurrentFrame(1 + (app::frameNumber() / 15) % 4);
        sprite->rotation += 1;
    });

    // A tap on the disc on the right turns it round; back quits.
    right->addTouchListener([right](const TouchEvent& e) {
        if (e.phase == "began") right->rotation += 45;
        return true;
    });
    events::addKeyListener([](const events::KeyEvent& k) -> std::optional<bool> {
        if (k.keyName == "back" && k.phase == "up") {
            app::requestQuit();
            return true;
        }
        return std::nullopt;
    });
}
}  // namespace appMain
