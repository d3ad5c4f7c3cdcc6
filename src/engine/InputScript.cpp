// Parsing of the --input script.
#include "engine/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Input.h"

namespace eng::script {
namespace {
// strtol stops at the first character it cannot use, so a non-zero *end refuses "12x". errno is
// cleared first because strtol sets it on overflow but does not reset it. out is written on
// success only; negative numbers pass, and the callers check the range.
bool toLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end) return false;
    out = v;
    return true;
}

bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod also reads "inf" and "nan", which are no use as positions.
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string trim(const std::string& s) {
    // The carriage return is included so that lines ending in CRLF parse like the others.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Empty when the line is well formed.
std::string check(const Line& l) {
    // Argument counts are tested before any index is used. A verb with no branch here falls
    // through as well formed.
    const auto& a = l.args;
    if (l.verb == "touch") {
        if (a.size() != 4) return "touch needs PHASE X Y ID";
        if (a[0] != "began" && a[0] != "moved" && a[0] != "ended" && a[0] != "cancelled")
            return "unknown touch phase \"" + a[0] + "\"";
        double d;
        long id;
        if (!toDouble(a[1], d) || !toDouble(a[2], d)) return "touch position is not a number";
        if (!toLong(a[3], id) || id < 1) return "touch id must be a whole number from 1";
    } else if (l.verb == "key") {
        if (a.size() != 2) return "key needs NAME PHASE";
        if (!input::isKeyName(a[0])) return "unknown key \"" + a[0] + "\"";
        if (a[1] != "down" && a[1] != "up") return "unknown key phase \"" + a[1] + "\"";
    } else if (l.verb == "pad") {
        if (a.size() != 2) return "pad needs BUTTON PHASE";
        if (!input::isPadButtonName(a[0])) return "unknown pad button \"" + a[0] + "\"";
        if (a[1] != "down" && a[1] != "up") return "unknown pad phase \"" + a[1] + "\"";
    } else if (l.verb == "suspend" || l.verb == "resume") {
        if (!a.empty()) return l.verb + " takes no arguments";
    } else if (l.verb == "shot") {
        // Tests rest and not args, since a path may contain spaces.
        if (l.rest.empty()) return "shot needs a PATH";
    }
    return {};
}
}  // namespace

Parsed parse(const std::string& text, const std::string& sourceName) {
    Parsed out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so reported numbers match the file.
        ++lineNo;
        std::string s = trim(raw);
        if (s.empty() || s[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            out.errors.push_back(sourceName + ":" + std::to_string(lineNo) + ": " + why + ": " + s);
        };
        std::istringstream words(s);
        std::string frameWord, verb;
        words >> frameWord >> verb;
        Line l;
        l.lineNo = lineNo;
        // l.frame is set by the first test before the second reads it. Frame 0 is refused.
        if (!toLong(frameWord, l.frame) || l.frame < 1) {
            fail("the frame must be a whole number from 1");
            continue;
        }
        if (verb.empty()) {
            fail("missing verb");
            continue;
        }
        l.verb = verb;
        std::string w;
        while (words >> w) l.args.push_back(w);
        // The search for the verb starts after the frame word. For "40 shot out/my title.png" it
        // ends just past "shot", so rest is "out/my title.png" while args holds two words.
        size_t at = s.find(verb, s.find(frameWord) + frameWord.size()) + verb.size();
        l.rest = trim(s.substr(at));
        std::string why = check(l);
        if (!why.empty()) {
            fail(why);
            continue;
        }
        out.lines.push_back(std::move(l));
    }
    return out;
}

}  // namespace eng::script
