#pragma once
// Files: a read-only resource folder and a writable documents folder.
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace eng::files {

enum class Root { Resource, Documents };

void setResourceRoot(const std::string& dir);
void setDocumentsRoot(const std::string& dir);
const std::string& resourceRoot();
const std::string& documentsRoot();

// Full path of an existing resource; tolerant of case when the exact path is
// missing (one engine warning per such path). Nothing when it does not exist,
// and nothing for a name that is absolute or climbs out of the folder with a
// ".." part (one engine warning per such name): names come from data files.
std::optional<std::string> resourcePath(const std::string& name);
// Full path of a documents file (it need not exist).
std::string documentsPath(const std::string& name);
std::optional<std::string> pathFor(const std::string& name, Root root);

bool exists(const std::string& name, Root root);
std::optional<std::string> readFile(const std::string& name, Root root);
// Split on "\n", a trailing "\r" stripped; a final newline gives no empty last line.
std::optional<std::vector<std::string>> readLines(const std::string& name, Root root);

// Every file the game writes is written whole the same way: a stale
// name + ".tmp" is removed, the temporary is created afresh (exclusively, so
// never through a link planted in its place), written, synced and renamed over
// the old file, and the folder is synced. On any failure the old file is left
// as it was. With `keepAside`, the file as it is now is first kept as
// name + ".corrupt" (the copies kept earlier moving on to ".corrupt.1" ..
// ".corrupt.4", the oldest dropped); when it cannot be kept, nothing is written.
constexpr int KEPT_ASIDE = 5;  // ".corrupt" and four numbered older ones
std::string asideName(const std::string& name);

// The write now, on the calling thread (after every queued write is done).
bool writeFile(const std::string& name, const std::string& data, Root root = Root::Documents, bool keepAside = false);
// The same for a full path as given (captures).
bool writePath(const std::string& path, const std::string& data);

// The write later, off the frame loop: queued writes of one file are
// coalesced (the last data wins, a keep-aside asked by any of them is kept),
// the frame loop hands what was queued to a writer thread once a frame
// (flushWrites), and `done` runs on the calling thread with the outcome once
// the write is through, at a later flush or wait. Documents files only.
void queueWrite(const std::string& name, std::string data, bool keepAside = false,
                std::function<void(bool ok)> done = {});
// Whether a write of this documents file waits in the queue (not handed over yet).
bool queued(const std::string& name);
void flushWrites();
// Blocks until everything queued is written, then runs the callbacks. Reads
// of documents files wait first, and so does the application's shutdown.
void waitWrites();
bool writesPending();

// What the writes cost where (tests and benchmarks): files written on the
// caller's thread and on the writer thread, and the batches handed over.
struct WriteStats {
    long onCallerThread = 0;
    long onWriterThread = 0;
    long batches = 0;
    // Times the caller's thread had to wait for writes not yet through (a
    // read, a write now, the exit): a frame that waits here waits for the disk.
    long waits = 0;
};
WriteStats writeStats();

// Appends one line to a documents file, never through a link; false when it
// cannot be opened (a link, a folder, or a file with other names elsewhere).
bool appendLine(const std::string& name, const std::string& line);

bool moveFile(const std::string& from, const std::string& to, Root root = Root::Documents);
bool removeFile(const std::string& name, Root root = Root::Documents);

}  // namespace eng::files

namespace eng::jsonio {

struct Limits {
    size_t maxBytes = 4 * 1024 * 1024;
    int maxDepth = 64;
};

// Decode JSON text; nothing when it cannot be decoded (never throws): bad
// syntax, too large, too deep, or a number that is not finite. With
// `droppedNumbers`, a number too large for a double does not make the text
// undecodable: it is dropped (a member goes, a list entry becomes null so the
// others keep their places) and counted there.
std::optional<nlohmann::json> decode(const std::string& text, const Limits& limits = {},
                                     int* droppedNumbers = nullptr);
std::string encode(const nlohmann::json& value);

}  // namespace eng::jsonio
