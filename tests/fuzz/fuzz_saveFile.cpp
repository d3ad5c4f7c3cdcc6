// Bytes as "saveFile": loaded, saved, and the written file must load whole
// (nothing replaced) to the same record and be written again byte for byte,
// within the reader's bound.
#include <cstdint>
#include "fuzzSupport.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/gameState.h"
#include "services/saveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::harness();
    static const std::string docs = fuzz::scratch("save");
    eng::files::setDocumentsRoot(docs);
    fuzz::write(docs + "/saveFile", data, size);
    gameState::resetModule();
    gameState::loadGame();
    const bool saved = gameState::saveGame();
    if (!saved) return 0;  // nothing written (the file could not be kept aside)
    const std::string first = fuzz::read(docs + "/saveFile");
    if (first.size() > eng::jsonio::Limits{}.maxBytes) fuzz::fail("written past the reader's bound");
    const nlohmann::json record = saveData::toJson(gameState::data());
    gameState::resetModule();
    eng::log::startCapture();
    gameState::loadGame();
    for (const auto& line : eng::log::stopCapture())
        if (line.rfind("ERROR: ", 0) == 0) fuzz::fail("the written save does not read back whole");
    if (saveData::toJson(gameState::data()) != record) fuzz::fail("the written save reads back different");
    if (!gameState::saveGame() || fuzz::read(docs + "/saveFile") != first) fuzz::fail("the save is not written the same again");
    return 0;
}
