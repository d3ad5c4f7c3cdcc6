#include "services/recordFile.h"

#include <filesystem>
#include <system_error>
#include "engine/Files.h"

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

bool RecordFile::write(const nlohmann::json& record) {
    if (keepAside_) {
        // Overwriting the unreadable file would lose what a player or a
        // support person could still recover from it.
        if (eng::files::exists(name_, Root::Documents) &&
            !eng::files::moveFile(name_, asideName(), Root::Documents)) {
            return false;
        }
        keepAside_ = false;
    }
    return eng::files::writeFile(name_, eng::jsonio::encode(record), Root::Documents);
}
