#pragma once
// Engine-internal: the --input script. One event per line, "F verb args...",
// delivered before frame F (a "shot" is taken after frame F):
//   12 touch began 360 160 1
//   20 key back up
//   22 key space down / 25 pad a up
//   30 suspend / 31 resume
//   40 shot out/title.png
// Blank lines and lines starting with '#' are skipped; a malformed line is
// reported and skipped. Verbs other than the built-in ones are kept for the
// handlers that services register (app::addScriptVerb).
#include <string>
#include <vector>

namespace eng::script {

struct Line {
    long frame = 0;
    std::string verb;
    std::vector<std::string> args;  // whitespace-separated words after the verb
    std::string rest;               // everything after the verb, trimmed (a shot's path)
    int lineNo = 0;
};

struct Parsed {
    std::vector<Line> lines;          // in file order
    std::vector<std::string> errors;  // "input:LINE: message"
};

Parsed parse(const std::string& text, const std::string& sourceName = "input");

}  // namespace eng::script
