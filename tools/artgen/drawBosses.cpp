#include "canvas.h"
namespace art {
void registerBosses(Registry&) {}
}
