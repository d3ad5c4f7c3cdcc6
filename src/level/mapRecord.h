#pragma once
// One parsed line of a level part: its map type, its box and its other keys.
// The object built from a record keeps it as its `properties`.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A value of the map name table or of a record key: a number, a name, or one
// of the booleans that the name table's "true" and "false" lines stand for.
using MapValue = std::variant<double, std::string, bool>;

struct MapRecord {
    std::string type;                   // the map type ("Laser", "Body", ...)
    double x = 0, y = 0;                // top-left corner, game units
    double width = 0, height = 0;       // size, game units
    std::vector<std::pair<std::string, MapValue>> keys;  // every other key, in file order

    // A key counts as set whenever it is present, 0 included; only a name
    // key whose name is false counts as not set.
    bool has(std::string_view key) const { return find(key) != nullptr; }
    bool isSet(std::string_view key) const {
        const MapValue* v = find(key);
        if (!v) return false;
        if (const bool* b = std::get_if<bool>(v)) return *b;
        return true;
    }
    // The number of a key (fallback when absent or not a number).
    double number(std::string_view key, double fallback = 0) const {
        const MapValue* v = find(key);
        if (!v) return fallback;
        if (const double* d = std::get_if<double>(v)) return *d;
        return fallback;
    }
    // The number of a key as a whole number (toward zero), held within the
    // range of int: a record may carry any finite number.
    int whole(std::string_view key, int fallback = 0) const {
        const double v = number(key, fallback);
        if (v >= 2147483647.0) return 2147483647;
        if (v <= -2147483648.0) return -2147483647 - 1;
        return static_cast<int>(v);
    }
    // The name of a key (fallback when absent or not a text name).
    std::string name(std::string_view key, const std::string& fallback = "") const {
        const MapValue* v = find(key);
        if (!v) return fallback;
        if (const std::string* s = std::get_if<std::string>(v)) return *s;
        return fallback;
    }
    const MapValue* find(std::string_view key) const {
        for (const auto& kv : keys)
            if (kv.first == key) return &kv.second;
        return nullptr;
    }
    MapValue* find(std::string_view key) {
        for (auto& kv : keys)
            if (kv.first == key) return &kv.second;
        return nullptr;
    }
    // Sets a key (replacing an earlier value of the same key).
    void set(std::string_view key, MapValue value) {
        if (MapValue* v = find(key)) {
            *v = std::move(value);
            return;
        }
        keys.emplace_back(std::string(key), std::move(value));
    }
    void erase(std::string_view key) {
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (it->first == key) {
                keys.erase(it);
                return;
            }
    }
};
