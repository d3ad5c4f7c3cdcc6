#pragma once
// The reader of level parts. A part is a text file under maps/: a first line
// "width,height" in cells of 16 units, then one record per line:
//   typeIndex,x,y,width,height[,keyIndex,value]...
// Indices are lines of the map name table; x, y, width and height are in half
// units. The name a mode hands out may carry suffixes, in either order:
// ":switch" (swap every record's colours) and ":<mask>" (the part mask).
#include <optional>
#include <string>
#include <string_view>
#include "level/mapRecord.h"

namespace mapLoader {

// What the level keeps about the parts it has read.
struct State {
    std::string partName;                 // the part read last, suffixes included
    std::optional<std::string> loopName;  // the part to read again while a loop holds
    bool switchFlag = false;              // on only while a ":switch" part is read
    int partMask = 0;                     // mask of the part read last (or under way)
    double loadedEnd = 0;                 // level x at which what is loaded ends
    double lastPartStart = 0;             // loaded end before the last part read
};
State& state();
// Level start and full reset: everything back to nothing and 0.
void resetState();

// Reads the named part and hands each record to the object factory. A missing
// file loads as an empty part of width 0 with one "ERROR: " line; a line that
// does not follow the grammar is skipped with one "ERROR: " line.
void loadNextMap(const std::string& name);

// The path without its suffixes, the switch flag and the mask they give.
struct PartName {
    std::string path;
    bool switched = false;
    int mask = 0;
};
PartName splitSuffixes(const std::string& name);

// The number before the first comma and the text after it (with no comma,
// the whole text and the empty text). value is nothing when the field is not
// a decimal number.
struct NextValue {
    std::optional<double> value;
    std::string_view rest;
};
NextValue getNextValue(std::string_view text);
// The same, the number looked up in the name table.
struct NextName {
    std::optional<MapValue> name;
    std::string_view rest;
};
NextName getNextName(std::string_view text);
// direction, polarity, spawnType, triggerName and sprite carry name indices.
bool isNameProperty(std::string_view key);

// One record line parsed and halved, not yet shifted or handed on; nothing
// when the line does not follow the grammar.
std::optional<MapRecord> parseRecord(std::string_view line);

}  // namespace mapLoader
