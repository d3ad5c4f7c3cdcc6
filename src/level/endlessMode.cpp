/*
 * Builds the part lists of the endless modes and picks the parts of a run from them. expandPool
 * turns compact text entries into map paths, which a mode keeps as its pool. Each restart sets a
 * flag that makes the first getNextPart give the fixed start part; after that RandomPartsMode
 * draws from the pool with the content random generator. saveResults stores coins or distance
 * under the mode's name.
 */
#include "level/endlessMode.h"

#include <cstdlib>
#include <string_view>
#include "engine/Random.h"
#include "level/modeLinks.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// "b3" -> prefix "b", number 3; false when it does not end in digits.
bool splitNumbered(std::string_view s, std::string_view& prefix, int& number) {
    size_t i = s.size();
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
    // A string without trailing digits, the empty one included, leaves both outputs untouched.
    if (i == s.size()) return false;
    prefix = s.substr(0, i);
    number = std::atoi(std::string(s.substr(i)).c_str());
    return true;
}

void expandEntry(const std::string& folder, std::string_view entry, std::vector<std::string>& out) {
    int repeat = 1;
    // The repeat is cut off before the range is read, so "b1-b3*2" is a range of three names, each
    // standing twice in a row: b1, b1, b2, b2, b3, b3.
    if (size_t star = entry.find('*'); star != std::string_view::npos) {
        repeat = std::atoi(std::string(entry.substr(star + 1)).c_str());
        entry = entry.substr(0, star);
    }
    std::vector<std::string> names;
    std::string_view fromPrefix, toPrefix;
    int from = 0, to = 0;
    size_t dash = entry.find('-');
    // Both ends must have a number and the same prefix; otherwise the dash is part of a plain
    // name. A range whose start is above its end gives no names.
    if (dash != std::string_view::npos && splitNumbered(entry.substr(0, dash), fromPrefix, from) &&
        splitNumbered(entry.substr(dash + 1), toPrefix, to) && fromPrefix == toPrefix) {
        for (int n = from; n <= to; ++n) names.push_back(std::string(fromPrefix) + std::to_string(n));
    } else {
        names.emplace_back(entry);
    }
    for (const std::string& name : names)
        for (int r = 0; r < repeat; ++r) out.push_back("maps/" + folder + "/" + name + ".map");
}
}  // namespace

std::vector<std::string> expandPool(std::initializer_list<PoolGroup> groups) {
    std::vector<std::string> out;
    for (const PoolGroup& g : groups) {
        std::string_view rest = g.entries;
        while (true) {
            size_t comma = rest.find(',');
            // With no comma left the count is npos, which takes the whole rest, so the last entry
            // is handled before the loop ends. Empty entries are skipped.
            std::string_view entry = trim(rest.substr(0, comma));
            if (!entry.empty()) expandEntry(g.folder, entry, out);
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    return out;
}

EndlessMode::EndlessMode(Config config, std::vector<std::string> pool)
    : pool_(std::move(pool)), config_(std::move(config)) {
    props_.oneLife = true;
    props_.noCheckpoint = true;
    props_.showResults = true;
    props_.showDistance = config_.showDistance;
    props_.showCoins = config_.showCoins;
}

void EndlessMode::saveResults() {
    double score = config_.score == Score::Coins ? gameStatsManager::getStat_CurrentLevel("coins")
                                                 : modeLinks::playerDistance();
    gameState::setHighScore(config_.name, score);
}

RandomPartsMode::RandomPartsMode(Config config, std::vector<std::string> pool, bool gravityRule)
    : EndlessMode(std::move(config), std::move(pool)), gravityRule_(gravityRule) {}

std::optional<std::string> RandomPartsMode::getNextPart() {
    if (takeStartPart()) return config().startPart;
    // Coin, mask and index are drawn in this order for each random part, even when the coin is
    // dropped below. Changing the order or number of draws changes the parts a given random
    // sequence leads to.
    int coin = eng::rng::content().random(0, 1);
    int mask = eng::rng::content().random(0, 31);
    // The result counts from 1, hence the - 1 below. Repeated pool entries are separate places, so
    // they raise a part's chance.
    int index = eng::rng::content().random(static_cast<int>(pool_.size()));
    const std::string& path = pool_[static_cast<size_t>(index) - 1];
    // Gravity parts always keep their own colours.
    if (gravityRule_ && path.find("gravity") != std::string::npos) coin = 0;
    // A path "maps/a/b3.map" with mask 5 and coin 1 becomes "maps/a/b3.map:5:switch".
    std::string part = path + ":" + std::to_string(mask);
    if (coin == 1) part += ":switch";
    return part;
}
