#pragma once
// One JSON record in a documents file ("saveFile", "settings"), read once and
// written whole. A file that exists but cannot be used is never overwritten
// blind: it is moved aside to name + ".corrupt" before the first write.
#include <optional>
#include <string>
#include <nlohmann/json.hpp>

class RecordFile {
public:
    explicit RecordFile(std::string name) : name_(std::move(name)) {}

    // The decoded JSON value of the file, or nothing when it is absent or
    // cannot be decoded (too large, bad syntax, too deep, not finite).
    std::optional<nlohmann::json> read();
    // The loader found the file's content unusable: keep it aside at the next write.
    void keepAside() { keepAside_ = true; }
    bool keepAsidePending() const { return keepAside_; }
    // Writes the record (through name + ".tmp" and a rename); false when
    // nothing was written, the old file then being left as it was.
    bool write(const nlohmann::json& record);
    // Forget any pending move-aside (tests, a fresh run).
    void reset() { keepAside_ = false; }

    const std::string& name() const { return name_; }
    std::string asideName() const { return name_ + ".corrupt"; }

private:
    std::string name_;
    bool keepAside_ = false;
};
