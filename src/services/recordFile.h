#pragma once
// One JSON record in a documents file ("saveFile", "settings"), read once and
// written whole. A file that exists but cannot be used is never overwritten
// blind: it is moved aside to name + ".corrupt" before the first write, the
// copies kept aside earlier moving on to ".corrupt.1" .. ".corrupt.4" (the
// oldest is dropped). What is written always stays within what read() takes.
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
    // nothing was written, the old file then being left as it was, with one
    // "ERROR: " line. `unknown` holds the record's keys the game does not know
    // (also present in `record`): when the file would grow past what read()
    // takes, the largest of them are dropped from both, with one line.
    bool write(const nlohmann::json& record, nlohmann::json* unknown = nullptr);
    // Forget any pending move-aside (tests, a fresh run).
    void reset() { keepAside_ = false; }

    const std::string& name() const { return name_; }
    std::string asideName() const { return name_ + ".corrupt"; }
    static constexpr int KEPT_ASIDE = 5;  // ".corrupt" and four numbered older ones

private:
    bool moveAside();

    std::string name_;
    bool keepAside_ = false;
};
