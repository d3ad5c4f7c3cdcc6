// Files: a read-only resource folder (case-tolerant lookup) and a writable
// documents folder with atomic whole-file writes; JSON decoding that never throws.
#include "engine/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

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
    std::string exact = join(resRoot, name);
    if (isFile(exact)) return exact;
    auto found = findIgnoringCase(resRoot, name);
    if (found) log::warnOnce("case:" + name, "resource \"" + name + "\" found only as \"" + *found + "\" (case differs)");
    return found;
}

std::string documentsPath(const std::string& name) { return join(docRoot, name); }

std::optional<std::string> pathFor(const std::string& name, Root root) {
    if (root == Root::Resource) return resourcePath(name);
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

bool writeFile(const std::string& name, const std::string& data, Root root) {
    if (name.empty()) return false;
    std::string path = fullPath(name, root);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool moveFile(const std::string& from, const std::string& to, Root root) {
    return ::rename(fullPath(from, root).c_str(), fullPath(to, root).c_str()) == 0;
}

bool removeFile(const std::string& name, Root root) { return ::unlink(fullPath(name, root).c_str()) == 0; }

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
}  // namespace

std::optional<nlohmann::json> decode(const std::string& text, const Limits& limits) {
    if (text.size() > limits.maxBytes) return std::nullopt;
    if (!depthWithin(text, limits.maxDepth)) return std::nullopt;
    try {
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !allFinite(j)) return std::nullopt;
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
