#pragma once
// Engine-internal: open fonts shared by measuring and drawing texts.
#include <string>
#include <SDL_ttf.h>

namespace eng::fonts::internal {

// The pixels per unit texts are measured at (the content scale).
double measureScale();
int pixelSize(double size, double ppu);
// The face of a font file at size units drawn at ppu pixels per unit; null
// when the file cannot be opened. Kept open for the run.
TTF_Font* open(const std::string& file, double size, double ppu);
// Closes every open face (before the font library shuts down); they open
// again on demand.
void closeAll();

}  // namespace eng::fonts::internal
