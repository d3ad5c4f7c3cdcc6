#pragma once
// A still image named by its record (the vat among them), drawn behind the
// action with its bottom centre on the record's bottom edge.
#include "engine/Display.h"
#include "level/levelObject.h"

class Prop : public LevelObject {
public:
    explicit Prop(const MapRecord& record) : LevelObject(record) {}
    ~Prop() override;

    void init() override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override { hide(false); }

    // The pool a sprite name draws from: "vat" is "vat_body", any other name
    // is its own pool key.
    static std::string poolKey(const std::string& sprite);

    eng::GroupPtr group;
    eng::DisplayObjectPtr image;

private:
    bool initialised_ = false;
};
