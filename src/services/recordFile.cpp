#include "services/recordFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>
#include "engine/Files.h"
#include "engine/Log.h"

using eng::files::Root;

std::optional<nlohmann::json> RecordFile::read() {
    if (!eng::files::exists(name_, Root::Documents)) return std::nullopt;
    // Refuse a file far larger than any record before reading it whole.
    std::error_code ec;
    auto size = std::filesystem::file_size(eng::files::documentsPath(name_), ec);
    eng::jsonio::Limits limits;
    if (ec || size > limits.maxBytes) {
        keepAside_ = true;
        return std::nullopt;
    }
    auto text = eng::files::readFile(name_, Root::Documents);
    auto value = text ? eng::jsonio::decode(*text, limits) : std::nullopt;
    if (!value) keepAside_ = true;
    return value;
}

bool RecordFile::moveAside() {
    if (!eng::files::exists(name_, Root::Documents)) return true;
    // Every earlier copy moves one name on, so none is overwritten.
    auto numbered = [this](int k) { return asideName() + "." + std::to_string(k); };
    eng::files::removeFile(numbered(KEPT_ASIDE - 1), Root::Documents);
    for (int k = KEPT_ASIDE - 2; k >= 1; --k) {
        if (eng::files::exists(numbered(k), Root::Documents)) {
            eng::files::moveFile(numbered(k), numbered(k + 1), Root::Documents);
        }
    }
    if (eng::files::exists(asideName(), Root::Documents)) {
        eng::files::moveFile(asideName(), numbered(1), Root::Documents);
    }
    return eng::files::moveFile(name_, asideName(), Root::Documents);
}

bool RecordFile::write(const nlohmann::json& record, nlohmann::json* unknown) {
    const size_t bound = eng::jsonio::Limits{}.maxBytes;
    std::string text = eng::jsonio::encode(record);
    if (text.size() > bound && unknown && unknown->is_object() && record.is_object()) {
        // Numbers can grow when written again ("1e9" as "1000000000.0"): a
        // file the reader refuses would cost the player everything, so the
        // keys the game does not know go first, the largest first.
        std::vector<std::pair<size_t, std::string>> sizes;
        for (auto it = unknown->begin(); it != unknown->end(); ++it) {
            sizes.emplace_back(eng::jsonio::encode(it.value()).size(), it.key());
        }
        std::sort(sizes.begin(), sizes.end(), std::greater<>());
        nlohmann::json trimmed = record;
        std::string dropped;
        for (const auto& [size, key] : sizes) {
            if (text.size() <= bound) break;
            trimmed.erase(key);
            unknown->erase(key);
            dropped += (dropped.empty() ? "\"" : ", \"") + key + "\"";
            text = eng::jsonio::encode(trimmed);
        }
        eng::log::print("ERROR: " + name_ + ": unknown keys dropped to keep the file readable: " + dropped);
    }
    if (text.size() > bound) {
        eng::log::print("ERROR: cannot write " + name_ + " (too large)");
        return false;
    }
    if (keepAside_) {
        // Overwriting the unreadable file would lose what a player or a
        // support person could still recover from it.
        if (!moveAside()) {
            eng::log::print("ERROR: cannot write " + name_);
            return false;
        }
        keepAside_ = false;
    }
    if (!eng::files::writeFile(name_, text, Root::Documents)) {
        eng::log::print("ERROR: cannot write " + name_);
        return false;
    }
    return true;
}
