// Bytes as the local platform's "gamenet.json": read, asked for the list,
// reported to and written by the game network's own calls; what it writes
// must read back with nothing replaced and give the same answers.
#include <cstdint>
#include "fuzzSupport.h"
#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/Log.h"

namespace {

eng::gamenet::AchievementStates listed() {
    eng::gamenet::AchievementStates out;
    eng::gamenet::loadAchievementStates([&](const eng::gamenet::AchievementStates& l) { out = l; });
    fuzz::harness().frame();
    return out;
}

bool same(const eng::gamenet::AchievementStates& a, const eng::gamenet::AchievementStates& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [id, s] : a) {
        auto it = b.find(id);
        if (it == b.end() || it->second.completed != s.completed || it->second.percent != s.percent) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& h = fuzz::harness();
    static const std::string docs = fuzz::scratch("achievements");
    eng::files::setDocumentsRoot(docs);
    fuzz::write(docs + "/gamenet.json", data, size);
    eng::gamenet::useBackend(eng::gamenet::Backend::Local);  // the store is read again
    const auto before = listed();
    for (const auto& [id, s] : before)
        if (!(s.percent >= 0 && s.percent <= 100)) fuzz::fail("a percentage outside 0..100");
    eng::gamenet::unlockAchievement("ID_MARATHON", 12.5, true, {});
    eng::gamenet::unlockAchievement("ID_STORY_1", std::nullopt, true, {});
    eng::gamenet::submitScore("LEADERBOARD_RANDOM", 321);
    h.frame();
    eng::files::waitWrites();
    const auto after = listed();
    const std::string first = fuzz::read(docs + "/gamenet.json");

    eng::gamenet::useBackend(eng::gamenet::Backend::Local);
    eng::log::startCapture();
    const auto again = listed();
    for (const auto& line : eng::log::stopCapture())
        if (line.rfind("ERROR: ", 0) == 0) fuzz::fail("what the platform wrote does not read back whole");
    if (!same(after, again)) fuzz::fail("the written store reads back different");
    eng::gamenet::submitScore("LEADERBOARD_RANDOM", 1);  // not a best: nothing to write
    h.frame();
    eng::files::waitWrites();
    if (fuzz::read(docs + "/gamenet.json") != first) fuzz::fail("the store was written again unchanged");
    return 0;
}
