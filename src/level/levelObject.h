#pragma once
// The protocol every streamed level object follows. The factory builds one
// per map record (building nothing visible); the level then drives it:
//   init    when its left edge comes within 50 units plus spawnOffset of the
//           visible right edge; may be called again after clean
//   update  every unpaused frame while it is active and not hidden
//   hide    once it has scrolled out past the left edge (it only becomes invisible)
//   clean   when it is freed: gives back everything init borrowed
// `reset` is offered by many classes but the level never calls it.
#include <optional>
#include "level/mapRecord.h"

class LevelObject {
public:
    // The centre x and width of an object's extent; when an object has one,
    // it decides when the object counts as scrolled out.
    struct Extent {
        double x = 0;
        double width = 0;
    };

    explicit LevelObject(const MapRecord& record) : properties(record) {}
    virtual ~LevelObject() = default;
    LevelObject(const LevelObject&) = delete;
    LevelObject& operator=(const LevelObject&) = delete;

    virtual void init() {}
    virtual void update(double /*dt*/) {}
    virtual void hide(bool /*hidden*/) {}
    virtual void clean() {}
    virtual void reset() {}
    // The optional body; nothing when the object has none.
    virtual std::optional<Extent> body() const { return std::nullopt; }

    MapRecord properties;     // the record it was built from (the level reads x and width)
    double spawnOffset = 0;   // units beyond the look-ahead; a constructor may set it
    bool killOnReset = false; // not brought back by a reset to a checkpoint
    bool saved = false;       // set by the level when a checkpoint is taken
    bool hidden = false;      // set by the level once hide(true) was called
};

// A ground, ceiling or floating strip: the first record of its kind builds
// it; every later record of that kind is handed to it until it is cleaned.
class RepeatStrip : public LevelObject {
public:
    using LevelObject::LevelObject;
    virtual void addGroundRepeat(const MapRecord& record) = 0;
};
