#pragma once
// The laser wheel (map type "BigWheel"): a spinning wheel whose rim is half
// red and half blue. The half in her colour only burns her, the other half
// kills her, also when she crossed it between two frames. Its alternate form,
// the double wheel, kills her in either colour once a corner of her hazard
// box lies inside its circle.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Display.h"
#include "level/levelObject.h"
#include "level/physicsManager.h"

class BigWheel : public LevelObject {
public:
    static constexpr double SPAWN_OFFSET = 88;
    static constexpr double RADIUS = 88;          // the wheel image's rim, unscaled
    static constexpr double TURN_RATE = 45;       // degrees per second at speed factor 1
    static constexpr double HALF_IMAGE_BELOW = 0.75;  // a smaller double wheel uses the half-size image
    static constexpr double UNSCALED_SIZE = 197;  // the pass box of a wheel without `scale`
    static constexpr int INSIDE_WHEEL_LEVEL = 15;
    static constexpr double RIM_MARK_RADIUS = 5;

    // A double wheel without `scale` gets scale 1, with one "ERROR: " line.
    explicit BigWheel(const MapRecord& record);
    ~BigWheel() override;

    void init() override;
    void update(double dt) override;
    void hide(bool flag) override;
    void clean() override;
    void reset() override;
    std::optional<Extent> body() const override;
    // One rim segment against her, in the colour of its half.
    void checkLine(double x1, double y1, double x2, double y2, std::string_view colour);

    bool isDouble() const { return properties.has("alternate"); }
    // The wheel's turn (degrees, clockwise on screen) and scale, as its group
    // shows them.
    double rotation = 0;
    double scale = 1;
    eng::GroupPtr group;
    eng::DisplayObjectPtr laserWheel;
    std::vector<eng::DisplayObjectPtr> lasers;  // what clean gives back
    // The rim points of each half, level coordinates, recomputed every update.
    std::array<physicsManager::Vec2, 4> redLine{}, blueLine{};
    std::array<eng::CirclePtr, 8> rimMarks{};
    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
    } bodyBox;

private:
    double centreX() const { return properties.x + properties.width / 2; }
    double centreY() const { return properties.y + properties.height / 2; }
    void computeRim();
    bool initialised_ = false;
};
