#pragma once
// The map name table, data/names.dat in the resource folder: line n
// (counting from 1) is the name with index n. "true" and "false" stand for
// the booleans. A name on several lines has the index of its last line.
#include <string>
#include "level/mapRecord.h"

namespace namesManager {

// Reads the table once for the run (later calls do nothing).
void init();
// Reads the table again (tests, or after the resource root changed).
void reload();

// The name of an index: text, true or false. An index not in the table prints
// "ERROR: <index> not found" and answers the empty text.
MapValue getName(double index);
// The index of a name; -99 with "ERROR: <name> not found" when it is not there.
int getNameIndex(const std::string& name);

int size();

}  // namespace namesManager
