// partc: compiles the level part sources into the game's map files and writes
// the tables the game reads beside them.
//
//   partc --src DIR --out RESOURCE_DIR
//
// DIR holds parts/**/*.part (one part each, compiled to maps/<same path>.map),
// and story.list; see content/README.md for the formats. Every
// fault is reported as "FILE:LINE: message" and fails the run, so a broken
// source never reaches the build's resource folder.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level/partLimits.h"
#include "vocabulary.h"

namespace fs = std::filesystem;
using namespace partc;

namespace {

struct Errors {
    int count = 0;
    void at(const std::string& file, int line, const std::string& msg) {
        std::cerr << file << ":" << line << ": " << msg << "\n";
        ++count;
    }
    // A part beyond what a part may hold: one line for the part, its first fault.
    void limit(const std::string& file, int line, const std::string& msg) {
        ++count;
        if (limited.insert(file).second) std::cerr << "ERROR: " << file << ":" << line << ": " << msg << "\n";
    }
    std::set<std::string> limited;
};

std::string trimComment(const std::string& line) {
    std::string s = line.substr(0, line.find('#'));
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t b = 0;
    while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out, std::chars_format::fixed);
    return ec == std::errc() && p == e && std::isfinite(out);
}

std::string fmt(double v) {
    if (v == 0) return "0";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    (void)ec;
    return std::string(buf, p);
}

int nameIndex(const std::vector<std::string>& table, const std::string& name) {
    auto it = std::find(table.begin(), table.end(), name);
    return it == table.end() ? -1 : static_cast<int>(it - table.begin()) + 1;
}

struct Part {
    int widthCells = 0;
    int heightCells = 20;
    std::vector<std::string> lines;  // compiled records
};

// One source file into its map lines; false (with errors reported) on any fault.
bool compilePart(const std::string& file, const std::vector<std::string>& table, Part& part, Errors& err) {
    std::ifstream in(file);
    if (!in) {
        err.at(file, 0, "cannot read");
        return false;
    }
    const int before = err.count;
    bool haveWidth = false;
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        std::string line = trimComment(raw);
        if (line.empty()) continue;
        std::vector<std::string> w = words(line);
        if (w[0] == "width" || w[0] == "height") {
            double v = 0;
            if (w.size() != 2 || !parseNumber(w[1], v) || v < 0 || v != std::floor(v)) {
                err.at(file, lineNo, w[0] + " needs one whole number of cells");
                continue;
            }
            // Whole cells within the part limits, before anything is cast.
            const double cells = (w[0] == "width" ? partLimits::MAX_PART_WIDTH : partLimits::MAX_BLOCK_SIZE) / 16;
            if (v > cells) {
                err.limit(file, lineNo, "a part " + std::string(w[0] == "width" ? "wider" : "higher") + " than " +
                                            std::to_string(static_cast<int>(cells)) + " cells");
                if (w[0] == "width") haveWidth = true;  // given, only too large
                continue;
            }
            if (w[0] == "width") {
                if (haveWidth) err.at(file, lineNo, "width given twice");
                part.widthCells = static_cast<int>(v);
                haveWidth = true;
            } else {
                part.heightCells = static_cast<int>(v);
            }
            continue;
        }
        const TypeSpec* type = findType(w[0]);
        if (!type) {
            err.at(file, lineNo, "unknown map type '" + w[0] + "'");
            continue;
        }
        if (w.size() < 5) {
            err.at(file, lineNo, type->name + " needs x y width height");
            continue;
        }
        std::string out = std::to_string(nameIndex(table, type->name));
        bool boxOk = true;
        static const char* boxNames[] = {"x", "y", "width", "height"};
        for (int i = 1; i <= 4; ++i) {
            double v = 0;
            if (!parseNumber(w[i], v)) {
                err.at(file, lineNo, std::string(boxNames[i - 1]) + " '" + w[i] + "' is not a number");
                boxOk = false;
                continue;
            }
            if (i >= 3 && v < 0) {
                err.at(file, lineNo, std::string(boxNames[i - 1]) + " is negative");
                boxOk = false;
            }
            const double limit = i >= 3 ? partLimits::MAX_BLOCK_SIZE : partLimits::MAX_POSITION;
            if (std::fabs(v) > limit) {
                err.limit(file, lineNo, std::string(boxNames[i - 1]) + " beyond " +
                                         std::to_string(static_cast<int>(limit)) + " units");
                boxOk = false;
            }
            out += "," + fmt(v * 2);
        }
        if (!boxOk) continue;
        std::set<std::string> seen;
        std::string trigger;
        for (size_t i = 5; i < w.size(); ++i) {
            size_t eq = w[i].find('=');
            std::string key = w[i].substr(0, eq);
            const KeySpec* spec = findKey(key);
            bool allowed = spec && (std::find(type->keys.begin(), type->keys.end(), key) != type->keys.end() ||
                                    std::find(commonKeys().begin(), commonKeys().end(), key) != commonKeys().end());
            if (!allowed) {
                err.at(file, lineNo, "unknown key '" + key + "' for " + type->name);
                continue;
            }
            if (!seen.insert(key).second) {
                err.at(file, lineNo, "key '" + key + "' given twice");
                continue;
            }
            std::string value = eq == std::string::npos ? std::string() : w[i].substr(eq + 1);
            std::string written;
            if (spec->kind == KeyKind::Flag) {
                if (eq != std::string::npos) {
                    err.at(file, lineNo, "'" + key + "' is a flag and takes no value");
                    continue;
                }
                written = "1";
            } else if (eq == std::string::npos || value.empty()) {
                err.at(file, lineNo, "'" + key + "' needs a value");
                continue;
            } else if (spec->kind == KeyKind::Name) {
                if (std::find(spec->values.begin(), spec->values.end(), value) == spec->values.end()) {
                    std::string list;
                    for (const std::string& v : spec->values) list += (list.empty() ? "" : ", ") + v;
                    err.at(file, lineNo, "'" + value + "' is no " + key + " (one of: " + list + ")");
                    continue;
                }
                if (key == "triggerName") trigger = value;
                written = std::to_string(nameIndex(table, value));
            } else {
                double v = 0;
                if (!parseNumber(value, v)) {
                    err.at(file, lineNo, "'" + key + "' needs a number, not '" + value + "'");
                    continue;
                }
                written = fmt(spec->halved ? v * 2 : v);
            }
            out += "," + std::to_string(nameIndex(table, key)) + "," + written;
        }
        for (const std::string& req : type->required)
            if (!seen.count(req)) err.at(file, lineNo, type->name + " needs '" + req + "'");
        for (const EventSpec& e : events())
            if (e.name == trigger)
                for (const std::string& req : e.required)
                    if (!seen.count(req)) err.at(file, lineNo, "trigger " + trigger + " needs '" + req + "'");
        part.lines.push_back(out);
        if (part.lines.size() == static_cast<size_t>(partLimits::MAX_RECORDS) + 1)
            err.limit(file, lineNo, "more than " + std::to_string(partLimits::MAX_RECORDS) + " records in one part");
    }
    if (!haveWidth) err.at(file, 1, "no 'width' line");
    return err.count == before;
}

bool writeFile(const fs::path& path, const std::vector<std::string>& lines) {
    fs::create_directories(path.parent_path());
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    // Leave an unchanged file alone, so its time stamp means something.
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::stringstream ss;
            ss << old.rdbuf();
            if (ss.str() == text) return true;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::vector<std::string> mapLines(const Part& p) {
    std::vector<std::string> lines = {std::to_string(p.widthCells) + "," + std::to_string(p.heightCells)};
    lines.insert(lines.end(), p.lines.begin(), p.lines.end());
    return lines;
}

// "level: a, b, c" lines.
struct StoryLine {
    int level;
    std::vector<std::string> parts;
    int lineNo;
};

}  // namespace

int main(int argc, char** argv) {
    std::string src, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--src") src = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
    }
    if (src.empty() || out.empty()) {
        std::cerr << "usage: partc --src CONTENT_DIR --out RESOURCE_DIR\n";
        return 2;
    }
    Errors err;
    const std::vector<std::string> table = nameTable();
    std::map<std::string, Part> parts;  // "terrain/1" -> compiled

    const fs::path partsDir = fs::path(src) / "parts";
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(partsDir))
        if (e.is_regular_file() && e.path().extension() == ".part") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string rel = fs::relative(f, partsDir).replace_extension("").generic_string();
        Part p;
        if (compilePart(f.string(), table, p, err)) parts[rel] = p;
    }


    // The story list: levels 1 to 50, each with its own parts in order.
    const std::string storyFile = (fs::path(src) / "story.list").string();
    std::vector<StoryLine> story;
    {
        std::ifstream in(storyFile);
        if (!in) err.at(storyFile, 0, "cannot read");
        std::string raw;
        for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
            std::string line = trimComment(raw);
            if (line.empty()) continue;
            size_t colon = line.find(':');
            double lv = 0;
            if (colon == std::string::npos || !parseNumber(trimComment(line.substr(0, colon)), lv) || lv < 1 ||
                lv > 50 || lv != std::floor(lv)) {
                err.at(storyFile, lineNo, "expected 'level: part, part, ...' with a level from 1 to 50");
                continue;
            }
            StoryLine sl{static_cast<int>(lv), {}, lineNo};
            std::string rest = line.substr(colon + 1);
            std::replace(rest.begin(), rest.end(), ',', ' ');
            for (const std::string& p : words(rest)) {
                // A second use of a part may read it with a part mask: "spring/1:31".
                size_t colon = p.find(':');
                const std::string base = p.substr(0, colon);
                if (colon != std::string::npos) {
                    double m = -1;
                    if (!parseNumber(p.substr(colon + 1), m) || m < 0 || m > 31 || m != std::floor(m)) {
                        err.at(storyFile, lineNo, "bad part mask in " + p + " (a whole number from 0 to 31)");
                        continue;
                    }
                }
                if (!parts.count(base)) err.at(storyFile, lineNo, "no part " + base);
                sl.parts.push_back(p);
            }
            story.push_back(sl);
        }
    }
    std::map<int, std::vector<std::string>> byLevel;
    for (const StoryLine& sl : story)
        byLevel[sl.level].insert(byLevel[sl.level].end(), sl.parts.begin(), sl.parts.end());
    for (int lv = 1; lv <= 50; ++lv)
        if (byLevel[lv].empty()) err.at(storyFile, 0, "level " + std::to_string(lv) + " has no parts");

    // The parts the flows name themselves.
    static const char* kSpecial[] = {"startLevel",   "start",          "mode_gravity/start", "nextLevelStart",
                                     "nextLevelLoop", "nextLevelEnd",  "nextLevel",          "end",
                                     "intro/tutorial1", "intro/tutorial2", "intro/endTutorial"};
    for (const char* s : kSpecial)
        if (!parts.count(s)) err.at(partsDir.string(), 0, std::string("missing special part ") + s);

    if (err.count) {
        std::cerr << "partc: " << err.count << " error(s); nothing written\n";
        return 1;
    }

    const fs::path res(out);
    bool ok = writeFile(res / "data/names.dat", table);
    for (const auto& [path, p] : parts) ok = writeFile(res / "maps" / (path + ".map"), mapLines(p)) && ok;

    // Widths of every part the story mode streams, so it can skip any level.
    std::vector<std::string> widths;
    std::set<std::string> listed;
    // The story mode looks an entry up as it is written, so a masked entry
    // ("maps/spring/1.map:31") gets a line of its own besides the bare path.
    auto addWidth = [&](const std::string& entry) {
        size_t colon = entry.find(':');
        const std::string base = entry.substr(0, colon);
        const std::string cells = std::to_string(parts.at(base).widthCells);
        if (listed.insert(base).second) widths.push_back("maps/" + base + ".map|" + cells);
        if (colon != std::string::npos && listed.insert(entry).second)
            widths.push_back("maps/" + base + ".map" + entry.substr(colon) + "|" + cells);
    };
    for (const char* s : kSpecial) addWidth(s);
    for (const auto& [lv, list] : byLevel)
        for (const std::string& p : list) addWidth(p);
    ok = writeFile(res / "maps/width.dat", widths) && ok;

    // The game lists levels 1 to 5 and the first ten parts of level 6 itself;
    // the data file carries the rest.
    std::vector<std::string> data = {
        "# Own parts of the story levels the game does not list itself: level 6",
        "# after its first ten parts, and levels 7 to 50. Written by partc from",
        "# content/story.list; edit that file, not this one.",
        "# One line per level: the level number, \":\", then its parts in order,",
        "# each its path under maps/ without \".map\"."};
    for (const auto& [lv, list] : byLevel) {
        if (lv < 6) continue;
        size_t from = lv == 6 ? 10 : 0;
        if (list.size() <= from) continue;
        std::string line = std::to_string(lv) + ":";
        for (size_t i = from; i < list.size(); ++i) line += (i == from ? " " : ", ") + list[i];
        data.push_back(line);
    }
    ok = writeFile(res / "data/storyParts.txt", data) && ok;

    // For the prover and the viewer: every compiled part with its source.
    std::vector<std::string> manifest;
    for (const auto& [path, p] : parts) {
        manifest.push_back("maps/" + path + ".map " + path);
    }
    ok = writeFile(res / "maps/parts.list", manifest) && ok;
    if (!ok) {
        std::cerr << "partc: cannot write into " << out << "\n";
        return 1;
    }
    std::cout << "partc: " << parts.size() << " parts, " << table.size()
              << " names, " << widths.size() << " widths\n";
    return 0;
}
