// Files: a read-only resource folder (case-tolerant lookup) and a writable
// documents folder with atomic whole-file writes; JSON decoding that never throws.
#include "engine/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>
#include <thread>

#include "engine/Log.h"

namespace eng::files {
namespace {
std::string resRoot = ".";
std::string docRoot = ".";
// Directory listings for the case-insensitive fallback, by directory path.
std::map<std::string, std::vector<std::string>> dirCache;

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (!name.empty() && name[0] == '/') return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const std::vector<std::string>& listDir(const std::string& dir) {
    auto it = dirCache.find(dir);
    if (it != dirCache.end()) return it->second;
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    return dirCache.emplace(dir, std::move(names)).first->second;
}

std::vector<std::string> splitPath(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (slash > start) parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Resolve each path component, exact match first, then ignoring case.
std::optional<std::string> findIgnoringCase(const std::string& root, const std::string& name) {
    std::string cur = root;
    auto parts = splitPath(name);
    if (parts.empty()) return std::nullopt;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        bool last = i + 1 == parts.size();
        std::string exact = join(cur, part);
        if (last ? isFile(exact) : isDir(exact)) {
            cur = exact;
            continue;
        }
        if (part == "." || part == "..") return std::nullopt;
        std::optional<std::string> found;
        for (const auto& entry : listDir(cur)) {
            if (::strcasecmp(entry.c_str(), part.c_str()) != 0) continue;
            std::string cand = join(cur, entry);
            if (last ? isFile(cand) : isDir(cand)) {
                found = cand;
                break;
            }
        }
        if (!found) return std::nullopt;
        cur = *found;
    }
    return cur;
}

// An absolute name, or one with a ".." part, could reach past the folder.
bool climbsOut(const std::string& name) {
    if (!name.empty() && name[0] == '/') return true;
    for (const auto& part : splitPath(name))
        if (part == "..") return true;
    return false;
}

std::string fullPath(const std::string& name, Root root) {
    return join(root == Root::Resource ? resRoot : docRoot, name);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool existsNoFollow(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes a new file at `path` that nothing else can have opened or linked:
// a stale temporary goes first, the new one is created exclusively.
bool writeFresh(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    ::unlink(tmp.c_str());  // a stale one (or a link left in its place); a folder stays and fails the open
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data.data(), data.size());
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; failing here does not undo the write.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Keeps the file at `path` as it is now under its aside name, every earlier
// copy moving one name on so none is overwritten. True when there is nothing
// to keep. The file stays in place (a second name for it, or a copy), so a
// crash before the new file is renamed over it loses nothing.
bool keepAsideNow(const std::string& path) {
    if (!existsNoFollow(path)) return true;
    const std::string aside = path + ".corrupt";
    auto numbered = [&](int k) { return aside + "." + std::to_string(k); };
    ::unlink(numbered(KEPT_ASIDE - 1).c_str());
    for (int k = KEPT_ASIDE - 2; k >= 1; --k) {
        if (existsNoFollow(numbered(k))) ::rename(numbered(k).c_str(), numbered(k + 1).c_str());
    }
    if (existsNoFollow(aside) && ::rename(aside.c_str(), numbered(1).c_str()) != 0) return false;
    if (::link(path.c_str(), aside.c_str()) == 0) return true;
    // A folder that has no second names for a file: copy it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::string copy;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) copy.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return n == 0 && writeFresh(aside, copy);
}

bool writeNow(const std::string& path, const std::string& data, bool keepAside) {
    if (keepAside && !keepAsideNow(path)) return false;
    return writeFresh(path, data);
}

// The writer: what the frame queued waits in `queued` (the caller's thread
// only); a flush hands it to a thread of its own for the batch, which is
// joined at the next flush that finds it done, or by a wait. A batch's
// thread starts from the thread that flushes, with its rights.
struct Job {
    std::string path;
    std::string data;
    bool keepAside = false;
    std::vector<std::function<void(bool)>> done;
    bool ok = false;
};

struct Writer {
    std::vector<Job> queued;
    std::vector<Job> running;
    std::thread thread;
    std::atomic<bool> finished{false};
    std::atomic<long> onWriter{0};
    long onCaller = 0;
    long batches = 0;
    long waits = 0;
    ~Writer() {
        if (thread.joinable()) thread.join();
    }
};

Writer& writer() {
    static Writer w;
    return w;
}

void runBatch(std::vector<Job>& jobs, bool onWriterThread) {
    for (Job& j : jobs) {
        j.ok = writeNow(j.path, j.data, j.keepAside);
        if (onWriterThread) ++writer().onWriter;
        else ++writer().onCaller;
    }
}

// The finished batch's outcomes, on the caller's thread.
void deliver(std::vector<Job>& jobs) {
    std::vector<Job> done = std::move(jobs);
    jobs.clear();
    for (Job& j : done)
        for (auto& f : j.done)
            if (f) f(j.ok);
}

void joinRunning() {
    Writer& w = writer();
    if (!w.thread.joinable()) return;
    w.thread.join();
    deliver(w.running);
}
}  // namespace

void setResourceRoot(const std::string& dir) {
    resRoot = dir.empty() ? "." : dir;
    dirCache.clear();
}

void setDocumentsRoot(const std::string& dir) { docRoot = dir.empty() ? "." : dir; }
const std::string& resourceRoot() { return resRoot; }
const std::string& documentsRoot() { return docRoot; }

std::optional<std::string> resourcePath(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (climbsOut(name)) {
        log::warnOnce("outside:" + name, "resource \"" + name + "\" refused: it names a place outside the resources");
        return std::nullopt;
    }
    std::string exact = join(resRoot, name);
    if (isFile(exact)) return exact;
    auto found = findIgnoringCase(resRoot, name);
    if (found) log::warnOnce("case:" + name, "resource \"" + name + "\" found only as \"" + *found + "\" (case differs)");
    return found;
}

std::string documentsPath(const std::string& name) { return join(docRoot, name); }

std::optional<std::string> pathFor(const std::string& name, Root root) {
    if (root == Root::Resource) return resourcePath(name);
    waitWrites();
    std::string p = documentsPath(name);
    if (!isFile(p)) return std::nullopt;
    return p;
}

bool exists(const std::string& name, Root root) { return pathFor(name, root).has_value(); }

std::optional<std::string> readFile(const std::string& name, Root root) {
    auto path = pathFor(name, root);
    if (!path) return std::nullopt;
    FILE* f = std::fopen(path->c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

std::optional<std::vector<std::string>> readLines(const std::string& name, Root root) {
    auto text = readFile(name, root);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    const std::string& s = *text;
    size_t start = 0;
    // A UTF-8 byte-order mark would stick to the first field of the first line.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < s.size()) {
        size_t nl = s.find('\n', start);
        size_t end = nl == std::string::npos ? s.size() : nl;
        size_t len = end - start;
        if (len > 0 && s[end - 1] == '\r') --len;
        lines.push_back(s.substr(start, len));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string asideName(const std::string& name) { return name + ".corrupt"; }

bool writeFile(const std::string& name, const std::string& data, Root root, bool keepAside) {
    if (name.empty()) return false;
    waitWrites();
    bool ok = writeNow(fullPath(name, root), data, keepAside);
    ++writer().onCaller;
    return ok;
}

bool writePath(const std::string& path, const std::string& data) {
    if (path.empty()) return false;
    waitWrites();
    bool ok = writeNow(path, data, false);
    ++writer().onCaller;
    return ok;
}

void queueWrite(const std::string& name, std::string data, bool keepAside, std::function<void(bool)> done) {
    if (name.empty()) {
        if (done) done(false);
        return;
    }
    Writer& w = writer();
    std::string path = documentsPath(name);
    auto it = std::find_if(w.queued.begin(), w.queued.end(), [&](const Job& j) { return j.path == path; });
    if (it == w.queued.end()) {
        w.queued.push_back(Job{std::move(path), {}, false, {}, false});
        it = w.queued.end() - 1;
    }
    it->data = std::move(data);
    it->keepAside = it->keepAside || keepAside;
    if (done) it->done.push_back(std::move(done));
}

bool queued(const std::string& name) {
    const std::string path = documentsPath(name);
    const auto& q = writer().queued;
    return std::any_of(q.begin(), q.end(), [&](const Job& j) { return j.path == path; });
}

void flushWrites() {
    Writer& w = writer();
    if (w.thread.joinable()) {
        if (!w.finished.load()) return;  // still writing: what is queued waits for the next frame
        joinRunning();
    }
    if (w.queued.empty()) return;
    w.running = std::move(w.queued);
    w.queued.clear();
    w.finished = false;
    ++w.batches;
    try {
        w.thread = std::thread([&w] {
            runBatch(w.running, true);
            w.finished = true;
        });
    } catch (...) {
        // No thread to be had: write now rather than not at all.
        runBatch(w.running, false);
        deliver(w.running);
    }
}

void waitWrites() {
    Writer& w = writer();
    if (w.thread.joinable() || !w.queued.empty()) ++w.waits;
    joinRunning();
    while (!w.queued.empty()) {
        std::vector<Job> jobs = std::move(w.queued);
        w.queued.clear();
        ++w.batches;
        runBatch(jobs, false);
        deliver(jobs);
    }
}

bool writesPending() {
    const Writer& w = writer();
    return w.thread.joinable() || !w.queued.empty();
}

WriteStats writeStats() {
    const Writer& w = writer();
    return {w.onCaller, w.onWriter.load(), w.batches, w.waits};
}

bool appendLine(const std::string& name, const std::string& line) {
    if (name.empty()) return false;
    int fd = ::open(documentsPath(name).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A second name elsewhere (a hard link) would carry the line out of the folder.
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    if (ok) {
        std::string text = line + "\n";
        ok = writeAll(fd, text.data(), text.size());
    }
    ::close(fd);
    return ok;
}

bool moveFile(const std::string& from, const std::string& to, Root root) {
    if (root == Root::Documents) waitWrites();
    return ::rename(fullPath(from, root).c_str(), fullPath(to, root).c_str()) == 0;
}

bool removeFile(const std::string& name, Root root) {
    if (root == Root::Documents) waitWrites();
    return ::unlink(fullPath(name, root).c_str()) == 0;
}

}  // namespace eng::files

namespace eng::jsonio {
namespace {
// Nesting depth outside strings, without building anything.
bool depthWithin(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false, escape = false;
    for (char ch : text) {
        if (inString) {
            if (escape) escape = false;
            else if (ch == '\\') escape = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') {
            if (++depth > maxDepth) return false;
        } else if (ch == ']' || ch == '}') --depth;
    }
    return true;
}

bool allFinite(const nlohmann::json& j) {
    if (j.is_number_float()) return std::isfinite(j.get<double>());
    if (j.is_array() || j.is_object()) {
        for (const auto& v : j) {
            if (!allFinite(v)) return false;
        }
    }
    return true;
}

// What stands for a number too large to hold while the text is parsed (as
// written in the text, and as decoded); no file of the game holds it.
const char* const kDroppedText = "\"\\u0001kivexe:dropped-number\\u0001\"";
const char* const kDroppedNumber = "\x01kivexe:dropped-number\x01";

// The text with every number token that overflows a double replaced by the
// stand-in string; nothing when there is none.
std::optional<std::string> replaceHugeNumbers(const std::string& text, int& count) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    std::string out;
    size_t copied = 0;
    bool inString = false, escape = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            if (escape) escape = false;
            else if (ch == '\\') escape = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
            continue;
        }
        if (ch != '-' && !(ch >= '0' && ch <= '9')) continue;
        size_t end = i + 1;
        while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0') ++end;
        const std::string token = text.substr(i, end - i);
        errno = 0;
        double v = cLocale ? ::strtod_l(token.c_str(), nullptr, cLocale) : std::strtod(token.c_str(), nullptr);
        if (errno == ERANGE && std::isinf(v)) {
            out.append(text, copied, i - copied);
            out += kDroppedText;
            copied = end;
            ++count;
        }
        i = end - 1;
    }
    if (count == 0) return std::nullopt;
    out.append(text, copied, std::string::npos);
    return out;
}

bool isDropped(const nlohmann::json& j) { return j.is_string() && j.get_ref<const std::string&>() == kDroppedNumber; }

// Members holding the stand-in go; list entries become null.
void removeDropped(nlohmann::json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end();) {
            if (isDropped(it.value())) {
                it = j.erase(it);
            } else {
                removeDropped(it.value());
                ++it;
            }
        }
    } else if (j.is_array()) {
        for (auto& v : j) {
            if (isDropped(v)) v = nullptr;
            else removeDropped(v);
        }
    }
}
}  // namespace

std::optional<nlohmann::json> decode(const std::string& text, const Limits& limits, int* droppedNumbers) {
    if (droppedNumbers) *droppedNumbers = 0;
    if (text.size() > limits.maxBytes) return std::nullopt;
    if (!depthWithin(text, limits.maxDepth)) return std::nullopt;
    try {
        int count = 0;
        std::optional<std::string> replaced = droppedNumbers ? replaceHugeNumbers(text, count) : std::nullopt;
        auto j = nlohmann::json::parse(replaced ? *replaced : text, nullptr, false);
        if (j.is_discarded() || !allFinite(j)) return std::nullopt;
        if (replaced) {
            if (isDropped(j)) return std::nullopt;  // the whole text was the number
            removeDropped(j);
            *droppedNumbers = count;
        }
        return j;
    } catch (...) {
        return std::nullopt;
    }
}

std::string encode(const nlohmann::json& value) {
    try {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (...) {
        return "null";
    }
}

}  // namespace eng::jsonio
