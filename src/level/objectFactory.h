#pragma once
// The object factory: turns each map record into a level object of the class
// registered for its map type and appends it to the level's pending list.
//
// Registration: every class module registers its map types once, through
// registerType (or registerStripType for the three strip kinds), from
// registerBuiltInTypes() in objectTypes.cpp. A map type with no builder
// builds nothing, silently, so a part can name classes that are not there yet.
//
// Per record, in this order: the ":switch" colour swap, the part-mask test
// (offMask / onMask), the switchMask colour swap, the shift by the loaded end,
// then the build by map type ("Star" and "Orb" only when the mode shows
// collectables and the current story level was completed before).
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "level/levelObject.h"
#include "level/mapRecord.h"

namespace objectFactory {

// Builds the object of one record, or nothing (a builder may answer nullptr).
using Builder = std::function<std::unique_ptr<LevelObject>(const MapRecord& record)>;
// Builds a new strip of one kind: "ground", "ceiling" or "platform".
using StripBuilder = std::function<std::unique_ptr<RepeatStrip>(const MapRecord& record, const std::string& kind)>;

void registerType(const std::string& mapType, Builder builder);
// For "GroundRepeat", "CeilingRepeat" and "PlatformRepeat".
void registerStripType(const std::string& mapType, StripBuilder builder);
void unregisterType(const std::string& mapType);
bool isRegistered(const std::string& mapType);
// Registers every class that the game has (idempotent); see objectTypes.cpp.
void registerBuiltInTypes();

// The factory. Answers the object built (now the last pending entry), or
// nullptr when the record was dropped or built nothing.
LevelObject* build(MapRecord record);

// Built objects waiting to be initialised, in build order. The level walks it
// and moves what it initialises to its active list.
std::vector<std::unique_ptr<LevelObject>>& pending();

// The level's current strips. A strip is forgotten when it is cleaned (the
// level's removeGroundRepeat and friends), so the next record of its kind
// builds a new one.
enum class StripKind { Ground, Ceiling, Platform };
RepeatStrip* strip(StripKind kind);
void forgetStrip(StripKind kind);
// Makes a strip the level's strip of its kind again (a strip re-queued at a reset).
void claimStrip(StripKind kind, RepeatStrip* strip);
// Forgets whichever slot holds this object (a strip dropped unused).
void forgetStrip(const LevelObject* object);
void forgetStrips();

// Level start: empty pending list, no strips.
void clear();

}  // namespace objectFactory
