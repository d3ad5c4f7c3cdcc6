/*
 * Keeps one solid body and one row of tiles in step while the strip grows. init builds both from
 * the current width, addGroundRepeat lengthens both, and clean takes them down but leaves the
 * added width for a later init. After a reset, requeued has to restore the checkpoint's width
 * before that init reads it.
 */
#include "level/GroundRepeat.h"

#include "level/level.h"
#include "level/objectFactory.h"
#include "level/physicsManager.h"

namespace {

// A kind that is neither ceiling nor platform counts as ground, here and in poolFor.
objectFactory::StripKind stripKind(const std::string& kind) {
    if (kind == "ceiling") return objectFactory::StripKind::Ceiling;
    if (kind == "platform") return objectFactory::StripKind::Platform;
    return objectFactory::StripKind::Ground;
}

const char* poolFor(const std::string& kind) {
    if (kind == "ceiling") return "ceiling";
    if (kind == "platform") return "float_section";
    return "ground";
}

}  // namespace

GroundRepeat::GroundRepeat(const MapRecord& record, std::string kind)
    : RepeatStrip(record), groundType(std::move(kind)) {}

GroundRepeat::~GroundRepeat() {
    if (initialised_) clean();
}

void GroundRepeat::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    // A record of this kind that arrived before init keeps its width.
    const double w = currentWidth();
    bodyRecord = PhysicsBody{};
    bodyRecord.x = r.x + w / 2;
    bodyRecord.y = r.y + r.height / 2;
    bodyRecord.width = w;
    bodyRecord.height = r.height;
    physicsManager::addBody(&bodyRecord);

    repeatTiles = std::make_unique<RepeatTile>(poolFor(groundType), 64, w, false);
    repeatGroup = repeatTiles->getDisplayObject();
    level::addObject(repeatGroup, 2);
    // A ceiling is placed by its lower edge and the others by their upper edge, to match the
    // body's bottom or top.
    if (groundType == "ceiling") {
        repeatGroup->setReferencePoint(eng::RefPoint::BottomLeft);
        repeatGroup->x = r.x;
        repeatGroup->y = r.y + r.height;
    } else {
        repeatGroup->setReferencePoint(eng::RefPoint::TopLeft);
        repeatGroup->x = r.x;
        repeatGroup->y = r.y;
    }
}

void GroundRepeat::addGroundRepeat(const MapRecord& record) {
    addedWidth_ += record.width;
    if (!initialised_) return;  // applied at init
    bodyRecord.width += record.width;
    // The centre moves by half the gain, so the left edge stays: from 0, width 640 has its centre
    // at 320, and adding 128 gives 768 and 384.
    bodyRecord.x += record.width / 2;
    physicsManager::getBounds(bodyRecord.bounds, bodyRecord);
    repeatTiles->increaseWidth(record.width);
}

void GroundRepeat::update(double) {
    if (repeatTiles) repeatTiles->update(properties.x - level::getScroll());
}

std::optional<LevelObject::Extent> GroundRepeat::body() const {
    if (!initialised_) return std::nullopt;
    return Extent{bodyRecord.x, bodyRecord.width};
}

void GroundRepeat::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (repeatTiles) repeatTiles->clean();
    repeatTiles.reset();
    repeatGroup.reset();
    physicsManager::removeBody(&bodyRecord);
    // Only this strip's own slot: a newer strip of the kind keeps its place.
    const auto kind = stripKind(groundType);
    if (objectFactory::strip(kind) == this) objectFactory::forgetStrip(kind);
}

void GroundRepeat::requeued() {
    // A record 640 wide with 1024 stored gives 384 added; with no checkpoint taken, the added
    // width stays as it is.
    if (checkpointWidth_) addedWidth_ = *checkpointWidth_ - properties.width;
    objectFactory::claimStrip(stripKind(groundType), this);
}
