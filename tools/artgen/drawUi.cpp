#include "canvas.h"
namespace art {
void registerUi(Registry&) {}
}
