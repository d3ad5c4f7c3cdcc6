/*
 * Turns map records into level objects through two tables of builders, one for ordinary types and
 * one for strips. A record passes through build, which adjusts its colours, tests its masks,
 * shifts it and then calls the builder found under its type. The pending list owns each object
 * built until the level takes it out. The strip slots only point at strips owned elsewhere, so a
 * slot must be forgotten when its strip goes away. Builders have to be registered before the first
 * record arrives, or that record builds nothing.
 */
#include "level/objectFactory.h"

#include <cmath>
#include <unordered_map>
#include "frame/global.h"
#include "level/levelManager.h"
#include "level/mapLoader.h"
#include "services/gameState.h"

namespace objectFactory {
namespace {
// The table is created on the first call, so it exists however early a registration comes.
std::unordered_map<std::string, Builder>& builders() {
    static std::unordered_map<std::string, Builder> table;
    return table;
}
std::unordered_map<std::string, StripBuilder>& stripBuilders() {
    static std::unordered_map<std::string, StripBuilder> table;
    return table;
}

std::vector<std::unique_ptr<LevelObject>> pendingList;
// One plain pointer per StripKind, indexed by the enum's value; a new kind needs another slot here
// and a row in kStripTypes.
RepeatStrip* strips[3] = {nullptr, nullptr, nullptr};

struct StripType {
    const char* mapType;
    StripKind kind;
    const char* kindName;
};
constexpr StripType kStripTypes[] = {
    {"GroundRepeat", StripKind::Ground, "ground"},
    {"CeilingRepeat", StripKind::Ceiling, "ceiling"},
    {"PlatformRepeat", StripKind::Platform, "platform"},
};

// Collectables that show only when the story level was completed before.
constexpr const char* kCollectableTypes[] = {"Star", "Orb"};

// The mask keys are whole non-negative numbers in the parts; anything else
// counts as 0 here.
long long maskNumber(const MapRecord& r, std::string_view key) {
    // The negated test also catches NaN, and the upper bound keeps the cast within long long.
    double v = r.number(key, 0);
    if (!(v >= 0) || v > 9.0e15) return 0;
    return static_cast<long long>(std::floor(v));
}
// One shared bit is enough: key 6 under part mask 2 gives 2, a hit, while key 4 gives 0. A part
// mask of 0 hits nothing.
bool maskHits(const MapRecord& r, std::string_view key, int mask) {
    return global::bitAnd(maskNumber(r, key), mask) > 0;
}

// Any value other than the text "red" becomes "red"; a record without the key stays without it.
void swapPolarity(MapRecord& r) {
    if (MapValue* p = r.find("polarity")) {
        const std::string* s = std::get_if<std::string>(p);
        *p = std::string(s && *s == "red" ? "blue" : "red");
    }
}

// Both values are copied out before either key is erased, because find answers pointers into the
// record. A record with lengthRed 3 and no lengthBlue ends with lengthBlue 3 alone.
void swapLengths(MapRecord& r) {
    if (!r.has("lengthRed")) return;
    std::optional<MapValue> red, blue;
    if (const MapValue* v = r.find("lengthRed")) red = *v;
    if (const MapValue* v = r.find("lengthBlue")) blue = *v;
    r.erase("lengthRed");
    r.erase("lengthBlue");
    if (blue) r.set("lengthRed", *blue);
    if (red) r.set("lengthBlue", *red);
}

bool collectablesShown() { return levelManager::properties().showStars && gameState::showCollectables(); }
}  // namespace

void registerType(const std::string& mapType, Builder builder) { builders()[mapType] = std::move(builder); }

void registerStripType(const std::string& mapType, StripBuilder builder) {
    stripBuilders()[mapType] = std::move(builder);
}

void unregisterType(const std::string& mapType) {
    builders().erase(mapType);
    stripBuilders().erase(mapType);
}

bool isRegistered(const std::string& mapType) {
    return builders().count(mapType) > 0 || stripBuilders().count(mapType) > 0;
}

std::vector<std::unique_ptr<LevelObject>>& pending() { return pendingList; }

RepeatStrip* strip(StripKind kind) { return strips[static_cast<int>(kind)]; }
void forgetStrip(StripKind kind) { strips[static_cast<int>(kind)] = nullptr; }
void claimStrip(StripKind kind, RepeatStrip* s) { strips[static_cast<int>(kind)] = s; }
// Compares addresses only and does nothing when no slot holds the object.
void forgetStrip(const LevelObject* object) {
    for (RepeatStrip*& s : strips)
        if (s && s == object) s = nullptr;
}
void forgetStrips() {
    for (RepeatStrip*& s : strips) s = nullptr;
}

void clear() {
    pendingList.clear();
    forgetStrips();
}

LevelObject* build(MapRecord record) {
    const mapLoader::State& loader = mapLoader::state();

    // 1. A ":switch" part exchanges the colours of every record.
    if (loader.switchFlag) {
        // The record is the caller's copy, so these changes stay local. If its switchMask matches
        // too, the polarity is swapped twice, red to blue and back, while the lengths stay
        // exchanged.
        swapPolarity(record);
        swapLengths(record);
    }
    // 2. The part mask keeps or drops masked records.
    const int mask = loader.partMask;
    // offMask comes first: when it is set, onMask is not looked at.
    if (record.isSet("offMask")) {
        if (maskHits(record, "offMask", mask)) return nullptr;
    } else if (record.isSet("onMask")) {
        if (!maskHits(record, "onMask", mask)) return nullptr;
    }
    // 3. Switch-masked records change colour under a matching mask.
    if (record.isSet("switchMask") && maskHits(record, "switchMask", mask) && record.has("polarity"))
        swapPolarity(record);
    // 4. Into level coordinates.
    record.x += loader.loadedEnd;

    // 5. Build by map type.
    std::unique_ptr<LevelObject> object;
    const StripType* stripType = nullptr;
    for (const StripType& st : kStripTypes)
        if (record.type == st.mapType) stripType = &st;
    if (stripType) {
        // A reference, so that the assignment below fills the level's slot itself.
        RepeatStrip*& slot = strips[static_cast<int>(stripType->kind)];
        if (slot) {
            // The current strip takes the record in, so nullptr here does not mean that the record
            // was lost.
            slot->addGroundRepeat(record);
            return nullptr;
        }
        auto it = stripBuilders().find(record.type);
        if (it == stripBuilders().end() || !it->second) return nullptr;
        std::unique_ptr<RepeatStrip> strip = it->second(record, stripType->kindName);
        // Taken before the move, which leaves the local pointer empty.
        slot = strip.get();
        object = std::move(strip);
    } else {
        // Tested before the builder runs, so a hidden Star does not use up a star id.
        for (const char* t : kCollectableTypes)
            if (record.type == t && !collectablesShown()) return nullptr;
        auto it = builders().find(record.type);
        if (it == builders().end() || !it->second) return nullptr;
        object = it->second(record);
    }
    if (!object) return nullptr;

    // 6. Marks the level reads.
    if (record.isSet("looped") || record.isSet("killOnReset")) object->killOnReset = true;
    object->saved = false;
    pendingList.push_back(std::move(object));
    // Growth of the list moves only the owning pointers, so this address holds for as long as the
    // object lives.
    return pendingList.back().get();
}

}  // namespace objectFactory
