#pragma once
// A conveyor: a heroine of its colour running on it is pushed forwards
// (direction "right") or held back ("left", the default).
#include "objects/GimmickBlock.h"

class Conveyor : public GimmickBlock {
public:
    explicit Conveyor(const MapRecord& record) : GimmickBlock(record) {}
    void init() override;
    void update(double dt) override;

    std::string direction;
};
