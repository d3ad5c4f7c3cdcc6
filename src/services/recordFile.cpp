#include "services/recordFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include "engine/Log.h"

using eng::files::Root;

std::optional<nlohmann::json> RecordFile::read() {
    dropped_ = 0;
    if (!eng::files::exists(name_, Root::Documents)) return std::nullopt;
    // Refuse a file far larger than any record before reading it whole.
    std::error_code ec;
    auto size = std::filesystem::file_size(eng::files::documentsPath(name_), ec);
    eng::jsonio::Limits limits;
    auto text = !ec && size <= limits.maxBytes ? eng::files::readFile(name_, Root::Documents) : std::nullopt;
    auto value = text ? eng::jsonio::decode(*text, limits, &dropped_) : std::nullopt;
    if (!value) {
        dropped_ = 0;
        keepAside_ = true;
        eng::log::print("ERROR: " + name_ + " cannot be read: the defaults are used and the file is kept as " +
                        asideName());
    }
    return value;
}

void RecordFile::lost(const std::vector<std::string>& keys, bool wholeRecord) {
    if (!wholeRecord && keys.empty() && dropped_ == 0) return;
    keepAside_ = true;
    std::string what;
    if (wholeRecord) {
        what = " holds no record the game can read: the defaults are used";
    } else {
        std::string names;
        for (const auto& k : keys) names += (names.empty() ? "" : ", ") + k;
        if (dropped_ > 0)
            names += (names.empty() ? "" : ", ") + std::to_string(dropped_) +
                     (dropped_ == 1 ? " number" : " numbers") + " out of range";
        what = ": unreadable values replaced by their defaults (" + names + ")";
    }
    dropped_ = 0;
    eng::log::print("ERROR: " + name_ + what + "; the file is kept as " + asideName());
}

std::optional<std::string> RecordFile::encodeWithin(const nlohmann::json& record, nlohmann::json* unknown) {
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
        return std::nullopt;
    }
    return text;
}

void RecordFile::queue(std::string text, std::function<void(bool)> done) {
    // Overwriting a file the game could not read whole would lose what a
    // player or a support person could still recover from it: the writer
    // keeps it aside first, and writes nothing when it cannot.
    const bool keep = keepAside_;
    keepAside_ = false;
    // Writes queued in one frame are one write: it tells its failure once.
    const bool first = !eng::files::queued(name_);
    if (first) jobKeepsAside_ = std::make_shared<bool>(false);
    *jobKeepsAside_ = *jobKeepsAside_ || keep;
    std::function<void(bool)> onDone;
    if (first || done) {
        onDone = [this, first, keeps = jobKeepsAside_, done = std::move(done)](bool ok) {
            if (first && !ok) {
                if (*keeps) keepAside_ = true;
                eng::log::print("ERROR: cannot write " + name_);
            }
            if (done) done(ok);
        };
    }
    eng::files::queueWrite(name_, std::move(text), keep, std::move(onDone));
}

bool RecordFile::write(const nlohmann::json& record, nlohmann::json* unknown) {
    auto text = encodeWithin(record, unknown);
    if (!text) return false;
    queue(std::move(*text), {});
    return true;
}

bool RecordFile::writeAndWait(const nlohmann::json& record, nlohmann::json* unknown) {
    auto text = encodeWithin(record, unknown);
    if (!text) return false;
    bool ok = false;
    queue(std::move(*text), [&ok](bool written) { ok = written; });
    eng::files::waitWrites();
    return ok;
}
