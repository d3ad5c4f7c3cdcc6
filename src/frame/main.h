#pragma once
// The game's entry: brings up the run-long services in their fixed order and
// registers the key, touch and frame callbacks with the engine.
namespace appMain {
void start();
}
