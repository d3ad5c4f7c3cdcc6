/*
 * Reads the text file of one map part, builds an object from each valid record line and moves the
 * end of the loaded level on by the part's width. loadNextMap() drives this: it takes the options
 * off the name, checks the part as a whole against the limits, then parses line by line and hands
 * the records to objectFactory. All calls share one State, whose loadedEnd decides where the next
 * part starts. Box numbers are stored in half units, the part width in cells of 16.
 */
#include "level/mapLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "level/partLimits.h"
#include "services/statsManager.h"

namespace mapLoader {
namespace {
State loaderState;

// Keys whose numbers are stored in half units in the files.
constexpr std::string_view kHalvedKeys[] = {"length", "xOffset", "yOffset", "post", "lengthRed", "lengthBlue"};
// For these keys the number in the file is looked up in namesManager; other keys keep it as a
// plain number.
constexpr std::string_view kNameKeys[] = {"direction", "polarity", "spawnType", "triggerName", "sprite"};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal number, a sign and a fraction included (an exponent is accepted
// too); nothing for anything else, hex, infinities and NaN included.
std::optional<double> parseNumber(std::string_view s) {
    s = trim(s);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Demanding a digit or a point here keeps out "inf" and "nan", which from_chars would read,
    // and a second sign as in "+-5".
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.')) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The whole text must be used up, so "12abc" is refused, as is a number too large for a
    // double.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return negative ? -v : v;
}

// A looked-up name may also be a bool, which becomes its word; any other kind of value gives an
// empty string.
std::string nameText(const MapValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return std::string();
}

// Rounds down and stays within int: "3.7" gives 3, while "-1" and "abc" give 0. The upper bound is
// tested before the cast, because casting a double that does not fit is undefined.
int maskOf(std::string_view suffix) {
    std::optional<double> v = parseNumber(suffix);
    if (!v || *v < 0) return 0;
    double f = std::floor(*v);
    if (f > static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}
// Where a part goes beyond what a part may hold (partLimits.h), the fault;
// nothing when it stays within. Only the box of each record is looked at, so
// no name is looked up for a part that is refused.
std::optional<std::string> beyondLimits(const std::vector<std::string>& lines, double width) {
    // Written as a negated range so that NaN would fail it too; a negative width is refused as
    // well.
    if (!(width >= 0 && width <= partLimits::MAX_PART_WIDTH))
        return "line 1: a part " + std::to_string(width) + " wide, wider than " +
               std::to_string(static_cast<int>(partLimits::MAX_PART_WIDTH));
    int records = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (trim(lines[i]).empty()) continue;
        if (++records > partLimits::MAX_RECORDS)
            return "holds more than " + std::to_string(partLimits::MAX_RECORDS) + " records";
        std::string_view rest = lines[i];
        double box[5] = {0, 0, 0, 0, 0};
        for (double& v : box) {
            NextValue next = getNextValue(rest);
            if (!next.value) break;  // not a record: reported when it is read
            // The limits are in units, so the stored half units are converted first: 400 in the
            // file is checked as 200.
            v = *next.value / 2;
            rest = next.rest;
        }
        const bool sizeOk = std::fabs(box[3]) <= partLimits::MAX_BLOCK_SIZE && std::fabs(box[4]) <= partLimits::MAX_BLOCK_SIZE;
        const bool placeOk = std::fabs(box[1]) <= partLimits::MAX_POSITION && std::fabs(box[2]) <= partLimits::MAX_POSITION;
        if (!sizeOk)
            return "line " + std::to_string(i + 1) + ": a block larger than " +
                   std::to_string(static_cast<int>(partLimits::MAX_BLOCK_SIZE)) + " units";
        if (!placeOk)
            return "line " + std::to_string(i + 1) + ": a record farther than " +
                   std::to_string(static_cast<int>(partLimits::MAX_POSITION)) + " units from the part";
    }
    return std::nullopt;
}

}  // namespace

State& state() { return loaderState; }

void resetState() { loaderState = State(); }

bool isNameProperty(std::string_view key) {
    for (std::string_view k : kNameKeys)
        if (k == key) return true;
    return false;
}

// Splits at the first comma: "12,5,7" gives 12 and leaves "5,7". The last field leaves an empty
// rest. A field that is no number gives no value, but the rest is still returned.
NextValue getNextValue(std::string_view text) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {parseNumber(text), std::string_view()};
    return {parseNumber(text.substr(0, comma)), text.substr(comma + 1)};
}

NextName getNextName(std::string_view text) {
    // Without a number no name is looked up.
    NextValue v = getNextValue(text);
    if (!v.value) return {std::nullopt, v.rest};
    return {namesManager::getName(*v.value), v.rest};
}

// Takes off up to two suffixes, the later one first, so their order does not matter.
// "a.dat:3:switch" loses "switch" in the first pass and "3" in the second, leaving path "a.dat",
// mask 3 and switched set.
PartName splitSuffixes(const std::string& name) {
    PartName out;
    out.path = name;
    for (int pass = 0; pass < 2; ++pass) {
        size_t first = out.path.find(':');
        if (first == std::string::npos) break;
        size_t second = out.path.find(':', first + 1);
        size_t at = second != std::string::npos ? second : first;
        std::string suffix = out.path.substr(at + 1);
        out.path.erase(at);
        if (suffix == "switch")
            out.switched = true;
        else
            out.mask = maskOf(suffix);
    }
    return out;
}

std::optional<MapRecord> parseRecord(std::string_view line) {
    // Check the whole line first, so that a bad line is skipped before any
    // name is looked up (and reported once).
    double fields[5];
    std::vector<double> pairs;
    int count = 0;
    std::string_view rest = line;
    bool more = !line.empty();
    while (more) {
        NextValue v = getNextValue(rest);
        if (!v.value) return std::nullopt;
        // Goes by the comma and not by an empty rest, so a trailing comma counts as one more,
        // empty field and the line is refused.
        more = rest.find(',') != std::string_view::npos;
        rest = v.rest;
        if (count < 5)
            fields[count] = *v.value;
        else
            pairs.push_back(*v.value);
        ++count;
    }
    // A record is five box fields plus whole key and value pairs: seven numbers are fine, six are
    // not.
    if (count < 5 || pairs.size() % 2 != 0) return std::nullopt;

    MapRecord record;
    record.type = nameText(namesManager::getName(fields[0]));
    record.x = fields[1];
    record.y = fields[2];
    record.width = fields[3];
    record.height = fields[4];
    record.keys.reserve(pairs.size() / 2);
    for (size_t i = 0; i < pairs.size(); i += 2) {
        std::string key = nameText(namesManager::getName(pairs[i]));
        MapValue value = isNameProperty(key) ? namesManager::getName(pairs[i + 1]) : MapValue(pairs[i + 1]);
        // A key that names a box field sets that field.
        if (const double* d = std::get_if<double>(&value)) {
            // The raw number is stored, because the halving further down covers it as well: a pair
            // setting x to 300 ends as 150.
            if (key == "x") { record.x = *d; continue; }
            if (key == "y") { record.y = *d; continue; }
            if (key == "width") { record.width = *d; continue; }
            if (key == "height") { record.height = *d; continue; }
        }
        record.set(key, std::move(value));
    }
    record.x /= 2;
    record.y /= 2;
    record.width /= 2;
    record.height /= 2;
    for (std::string_view k : kHalvedKeys)
        if (MapValue* v = record.find(k))
            if (double* d = std::get_if<double>(v)) *d /= 2;
    return record;
}

// Loads a part at the current end of the level. A missing, empty or refused file is logged and
// builds nothing, and the level goes on with whatever width is known, 0 if none.
void loadNextMap(const std::string& name) {
    State& s = loaderState;
    s.partName = name;
    s.loopName.reset();
    statsManager::loadMap(name);
    // Both options are cleared first, so nothing from the part before carries over.
    s.switchFlag = false;
    s.partMask = 0;

    PartName part = splitSuffixes(name);
    s.switchFlag = part.switched;
    s.partMask = part.mask;

    double width = 0;
    size_t pendingBefore = objectFactory::pending().size();
    auto lines = eng::files::readLines(part.path, eng::files::Root::Resource);
    if (!lines) {
        eng::log::print("ERROR: " + part.path + " not found");
    } else if (lines->empty()) {
        eng::log::print("ERROR: " + part.path + " is empty");
    } else {
        NextValue size = getNextValue((*lines)[0]);
        // A first line of 40 makes the part 640 units wide.
        if (size.value)
            width = *size.value * 16;
        else
            eng::log::print("ERROR: " + part.path + " line 1: no part width");
        if (std::optional<std::string> fault = beyondLimits(*lines, width)) {
            // Nothing of it is built: one bad part must not hang the level.
            eng::log::print("ERROR: " + part.path + " " + *fault);
            // A refused part still takes up room, but no more than the limit; a negative width
            // becomes 0, so loadedEnd cannot move backwards.
            width = std::clamp(width, 0.0, partLimits::MAX_PART_WIDTH);
        } else {
            for (size_t i = 1; i < lines->size(); ++i) {
                std::optional<MapRecord> record = parseRecord((*lines)[i]);
                if (!record) {
                    eng::log::print("ERROR: " + part.path + " line " + std::to_string(i + 1) + ": not a record");
                    // Only the bad line is left out; the records after it are still built.
                    continue;
                }
                objectFactory::build(std::move(*record));
            }
        }
    }

    s.switchFlag = false;
    // Moved only after building, so during the build loadedEnd is still this part's start. With
    // 1600 loaded and a width of 640, the part starts at 1600 and the new end is 2240.
    s.lastPartStart = s.loadedEnd;
    s.loadedEnd += width;
    if (eng::trace::enabled()) {
        // Counts how far the pending list has grown, which can be less than the number of records,
        // since later strip records extend an existing strip. The comparison below keeps the
        // unsigned difference from wrapping.
        size_t now = objectFactory::pending().size();
        eng::trace::event("part.load", {{"name", name},
                                        {"start", s.lastPartStart},
                                        {"width", width},
                                        {"built", now >= pendingBefore ? now - pendingBefore : 0}});
    }
}

}  // namespace mapLoader
