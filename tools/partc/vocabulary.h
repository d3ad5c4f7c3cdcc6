#pragma once
// Every name a level part may use: the map types, the keys each type reads
// and the values of the name-valued keys. The compiler checks sources against
// it and writes data/names.dat from it, in this order, so indices stay put
// while the vocabulary only grows at its end.
#include <string>
#include <vector>

namespace partc {

enum class KeyKind { Number, Flag, Name };

struct KeySpec {
    std::string name;
    KeyKind kind = KeyKind::Number;
    std::vector<std::string> values;  // the allowed names of a Name key
    bool halved = false;              // stored doubled in the map file
};

struct TypeSpec {
    std::string name;
    std::vector<std::string> keys;      // the keys this type reads
    std::vector<std::string> required;  // keys it cannot do without
};

const std::vector<KeySpec>& keys();
const std::vector<TypeSpec>& types();
// Keys the reader and the factory honour on every record.
const std::vector<std::string>& commonKeys();
// Trigger events and the keys each one needs besides triggerName.
struct EventSpec {
    std::string name;
    std::vector<std::string> required;
};
const std::vector<EventSpec>& events();

const KeySpec* findKey(const std::string& name);
const TypeSpec* findType(const std::string& name);

// The lines of data/names.dat.
std::vector<std::string> nameTable();

}  // namespace partc
