// The executable: parse the options, start the engine, hand over to the game.
#include <cstdio>
#include "engine/App.h"
#include "frame/main.h"

int main(int argc, char** argv) {
    eng::Config config;
    std::string error;
    if (!eng::parseArgs(argc, argv, config, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), eng::usage().c_str());
        return 2;
    }
    if (!eng::app::init(config)) return 1;
    appMain::start();
    int rc = eng::app::run();
    eng::app::shutdown();
    return rc;
}
