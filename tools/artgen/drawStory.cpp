#include "canvas.h"
namespace art {
void registerStory(Registry&) {}
}
