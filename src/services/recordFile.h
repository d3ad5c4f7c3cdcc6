#pragma once
// One JSON record in a documents file ("saveFile", "settings"), read once and
// written whole. A file whose content the game cannot use whole is never
// overwritten blind: before the next write replaces it, the file as it was is
// kept as name + ".corrupt", the copies kept aside earlier moving on to
// ".corrupt.1" .. ".corrupt.4" (the oldest is dropped), and the loss is told
// in one "ERROR: " line at load. What is written always stays within what
// read() takes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/Files.h"

class RecordFile {
public:
    explicit RecordFile(std::string name) : name_(std::move(name)) {}

    // The decoded JSON value of the file, or nothing when it is absent or
    // cannot be decoded (too large, bad syntax, too deep); an undecodable
    // file is kept aside with its line. A number too large for a double is
    // dropped from the value (not the file) and counts as lost.
    std::optional<nlohmann::json> read();
    // The loader replaced or dropped what it read under these keys (none: it
    // could use nothing of the record): the file is kept aside at the next
    // write, and one "ERROR: " line says so, with the numbers read() dropped.
    // Nothing when nothing was lost.
    void lost(const std::vector<std::string>& keys, bool wholeRecord = false);
    bool keepAsidePending() const { return keepAside_; }

    // Queues the record for the files' writer (through name + ".tmp" and a
    // rename, off the frame loop); a failed write prints "ERROR: cannot write
    // NAME" when it is through and the record waits for the next write. False
    // when it cannot be written at all (too large), with one line. `unknown`
    // holds the record's keys the game does not know (also present in
    // `record`): when the file would grow past what read() takes, the largest
    // of them are dropped from both, with one line.
    bool write(const nlohmann::json& record, nlohmann::json* unknown = nullptr);
    // The same, and waits until it is on the disk: whether it was written.
    bool writeAndWait(const nlohmann::json& record, nlohmann::json* unknown = nullptr);
    // Forget any pending move-aside (tests, a fresh run).
    void reset() {
        keepAside_ = false;
        dropped_ = 0;
    }

    const std::string& name() const { return name_; }
    std::string asideName() const { return eng::files::asideName(name_); }
    static constexpr int KEPT_ASIDE = eng::files::KEPT_ASIDE;

private:
    std::optional<std::string> encodeWithin(const nlohmann::json& record, nlohmann::json* unknown);
    void queue(std::string text, std::function<void(bool)> done);

    std::string name_;
    bool keepAside_ = false;
    int dropped_ = 0;  // numbers the last read() dropped
    std::shared_ptr<bool> jobKeepsAside_ = std::make_shared<bool>(false);  // of the write queued now
};
