// STAND-IN for the boss form of the laser until the level's laser lands: it
// shows a turret and a beam along its angle and hurts nobody.
#include <cmath>
#include "bosses/BossLaser.h"

namespace {

// Draws a beam, a turret square and a flash circle at the centre of the map record's rectangle,
// and keeps the angle, polarity and state its caller asks about. The constructor builds the shapes
// and ends in reset(); after that update() turns towards a target and sizes the beam, while
// changeState() decides which shapes show.
class StandInBossLaser : public BossLaser {
public:
    explicit StandInBossLaser(const MapRecord& record) : record_(record) {
        group_ = eng::display::newGroup();
        double tx = record.x + record.width / 2, ty = record.y + record.height / 2;
        beam_ = eng::display::newRect(group_, -3, 0, 6, 600);
        // The beam hangs from its top edge, so turning it or changing its height leaves the turret
        // end in place.
        beam_->setReferencePoint(eng::RefPoint::TopCenter);
        beam_->x = tx;
        beam_->y = ty;
        turret_ = eng::display::newRect(group_, tx - 9, ty - 9, 18, 18);
        flash_ = eng::display::newCircle(group_, tx, ty, 12);
        reset();
    }
    eng::GroupPtr group() const override { return group_; }
    double angle() const override { return angle_; }
    const MapRecord& properties() const override { return record_; }
    std::string polarity() const override { return polarity_; }
    std::string laserState() const override { return state_; }
    void rotate(double a, bool absolute) override {
        angle_ = absolute ? a : angle_ + a;
        beam_->rotation = turret_->rotation = -angle_;
    }
    // The target is not owned: update() reads it every frame, so it must outlive its use here;
    // null ends the tracking.
    void aim(BossLaser* target) override { target_ = target; }
    void update(double dt, std::optional<double>, const std::string&, std::optional<double> length) override {
        if (target_) {
            const MapRecord& t = target_->properties();
            const MapRecord& m = record_;
            // With dx before dy, angle 0 points down the screen and a target straight to the right
            // gives 90.
            double want = std::atan2(t.x - m.x, t.y - m.y) * 180 / M_PI;
            // The remainder picks the shorter way round: from -170 to a wanted 170 it gives -20,
            // not 340, and a 1/60 s frame turns 6 degrees of that, to -176.
            double diff = std::remainder(want - angle_, 360.0);
            double step = 360 * dt;
            rotate(std::fabs(diff) <= step ? want : angle_ + (diff > 0 ? step : -step), true);
        }
        // A missing or non-positive length means the full 600; any state but "on" gives 0.
        length_ = state_ == "on" ? (length && *length > 0 ? *length : 600) : 0;
        beam_->setHeight(length_);
        if (state_ == "flash") {
            flashClock_ += dt;
            flash_->isVisible = std::fmod(flashClock_, 0.06) < 0.03;
        }
    }
    void changeState(const std::string& s) override {
        state_ = s;
        beam_->isVisible = s == "on";
        // In "flash" the circle is left to update(), which blinks it.
        if (s != "flash") flash_->isVisible = false;
    }
    void switchPolarity(std::optional<std::string> p) override {
        polarity_ = p ? *p : (polarity_ == "red" ? "blue" : "red");
        colour();
    }
    void turretToFront() override {
        turret_->toFront();
        flash_->toFront();
    }
    void flashTurret() override { turret_->setFillColor(255, 255, 255); }
    void unflashTurret() override { colour(); }
    void reset() override {
        // The polarity must be read before colour() paints with it.
        polarity_ = record_.name("polarity", "red");
        rotate(record_.number("angle"), true);
        changeState("off");
        colour();
    }
    void clean() override {
        if (group_) group_->removeSelf();
    }
    double beamLength() const override { return length_; }

private:
    void colour() {
        bool red = polarity_ == "red";
        beam_->setFillColor(red ? 255 : 60, red ? 60 : 140, red ? 60 : 255, 200);
        flash_->setFillColor(red ? 255 : 120, red ? 120 : 200, red ? 120 : 255, 160);
        turret_->setFillColor(90, 90, 100);
    }
    MapRecord record_;
    eng::GroupPtr group_;
    eng::RectPtr beam_, turret_;
    eng::CirclePtr flash_;
    double angle_ = 0, length_ = 0, flashClock_ = 0;
    std::string polarity_ = "red", state_ = "off";
    BossLaser* target_ = nullptr;
};

}  // namespace

std::unique_ptr<BossLaser> makeBossLaser(const MapRecord& record) {
    return std::make_unique<StandInBossLaser>(record);
}
