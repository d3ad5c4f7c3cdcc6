#pragma once
// Files: a read-only resource folder and a writable documents folder.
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
// missing (one engine warning per such path). Nothing when it does not exist.
std::optional<std::string> resourcePath(const std::string& name);
// Full path of a documents file (it need not exist).
std::string documentsPath(const std::string& name);
std::optional<std::string> pathFor(const std::string& name, Root root);

bool exists(const std::string& name, Root root);
std::optional<std::string> readFile(const std::string& name, Root root);
// Split on "\n", a trailing "\r" stripped; a final newline gives no empty last line.
std::optional<std::vector<std::string>> readLines(const std::string& name, Root root);

// Whole-file write that never leaves a half-written file: writes name + ".tmp"
// beside it, flushes and syncs, then renames over the old file. On any failure
// the old file is left as it was and false is returned.
bool writeFile(const std::string& name, const std::string& data, Root root = Root::Documents);
bool moveFile(const std::string& from, const std::string& to, Root root = Root::Documents);
bool removeFile(const std::string& name, Root root = Root::Documents);

}  // namespace eng::files

namespace eng::jsonio {

struct Limits {
    size_t maxBytes = 4 * 1024 * 1024;
    int maxDepth = 64;
};

// Decode JSON text; nothing when it cannot be decoded (never throws): bad
// syntax, too large, too deep, or a number that is not finite.
std::optional<nlohmann::json> decode(const std::string& text, const Limits& limits = {});
std::string encode(const nlohmann::json& value);

}  // namespace eng::jsonio
