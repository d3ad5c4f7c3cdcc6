/*
 * Converts screen arguments to JSON and command-line words to typed arguments.
 */
#include "frame/screenModule.h"
#include <cerrno>
#include <cstdlib>

nlohmann::json argToJson(const ScreenArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* n = std::get_if<int>(&a)) return *n;
    return nullptr;
}

ScreenArg argFromWord(const std::string& word) {
    if (!word.empty()) {
        const char* begin = word.c_str();
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(begin, &end, 10);
        // The whole word must parse, so "12a" stays a name, and so does 1000001, which is out of
        // range.
        if (errno == 0 && end && *end == '\0' && v >= -1000000 && v <= 1000000) return static_cast<int>(v);
    }
    return word;
}
