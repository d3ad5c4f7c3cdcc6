/*
 * Slides layered pieces against the heroine's run and reuses them: one that has gone off to the
 * left is shifted right by its layer's wrap width. begin() comes first, since pieces take their
 * place from its layers and hang in its group. store_ owns the pieces, while pieces_, incoming_
 * and retired_ hold plain pointers into it. step() moves the pieces, then shows or jumps them.
 * Scrolling changes x but not worldX, while a jump changes both, so the snapshots save the two
 * together.
 */
#include "backgrounds/Parallax.h"

#include <algorithm>

#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "services/menuDebug.h"

namespace parallax {
namespace {
std::optional<double> testHeroX;
}
std::optional<double> heroX() {
    if (testHeroX) return testHeroX;
    if (Character* hero = level::getPlayer()) return hero->getBody().x;
    return std::nullopt;
}
void setHeroXForTests(std::optional<double> x) { testHeroX = x; }
}  // namespace parallax

void Parallax::begin(Rules rules, std::vector<ParallaxLayer> layers) {
    clean();
    rules_ = rules;
    // Switched off for each new background, so a caller that wants it sets it after begin().
    addAdvanceToWrap = false;
    layers_ = std::move(layers);
    lastHeroX_.reset();
    group_ = eng::display::newGroup();
    group_->name = "background";
}

eng::ImagePtr Parallax::makeBackdrop(const std::string& path) {
    backdrop_ = eng::display::newImage(group_, path, global::MAX_WIDTH, global::MAX_HEIGHT);
    backdrop_->x = global::SCREEN_WIDTH / 2;
    backdrop_->y = global::SCREEN_HEIGHT / 2;
    backdrop_->toBack();
    // Drawn at this one size for the whole level: scaled now, copied 1:1 each frame.
    backdrop_->scaleOnce();
    return backdrop_;
}

eng::ImagePtr Parallax::makeBackdrop(const std::string& path, double top, double bottom) {
    backdrop_ = eng::display::newImage(group_, path, global::MAX_WIDTH, bottom - top);
    backdrop_->x = global::SCREEN_WIDTH / 2;
    backdrop_->y = (top + bottom) / 2;
    backdrop_->toBack();
    // Scaled once and copied 1:1, its rows under the ground (and the pieces)
    // are left out of a frame that covers them.
    backdrop_->scaleOnce();
    return backdrop_;
}

// Places the piece, then moves the cursor: from 100, an advance of 50 leaves this piece at 100 and
// puts the next at 150. The view must already be set. The returned reference stays valid as store_
// grows, because the piece itself lives on the heap.
BackgroundPiece& Parallax::add(std::unique_ptr<BackgroundPiece> p, int layerNum, std::optional<double> advance) {
    ParallaxLayer& l = layer(layerNum);
    p->layer = layerNum;
    p->x = p->worldX = l.cursor;
    p->y = l.baseline;
    p->view->x = p->x;
    p->view->y = p->y;
    p->view->isVisible = false;
    if (advance) {
        l.cursor += *advance;
        if (addAdvanceToWrap) l.wrapWidth += *advance;
    }
    BackgroundPiece& ref = *p;
    pieces_.push_back(&ref);
    if (!rules_.singleWalk) incoming_.push_back(&ref);
    store_.push_back(std::move(p));
    return ref;
}

BackgroundPiece& Parallax::createObject(const std::string& path, double w, double h, int layerNum,
                                        std::optional<double> advance, bool previousToFront) {
    // Taken before add() puts the new piece at the back of the list.
    BackgroundPiece* previous = pieces_.empty() ? nullptr : pieces_.back();
    auto p = std::make_unique<BackgroundPiece>();
    p->width = w;
    p->height = h;
    auto img = eng::display::newImage(group_, path, w, h);
    img->setReferencePoint(eng::RefPoint::BottomLeft);
    p->view = img;
    BackgroundPiece& made = add(std::move(p), layerNum, advance);
    // A piece keeps its size while it moves: one not drawn at its image's own
    // size (the clouds) is scaled once, here.
    img->scaleOnce();
    if (previousToFront && previous) previous->view->toFront();
    return made;
}

void Parallax::createObjects(std::span<const PieceRow> rows) {
    for (const PieceRow& r : rows) createObject(r.path, r.w, r.h, r.layer, r.advance);
}

BackgroundPiece& Parallax::createObject2(const std::string& path1, const std::string& path2, double w, double h,
                                         int layerNum, std::optional<double> advance) {
    auto p = std::make_unique<BackgroundPiece>();
    p->width = w;
    p->height = h;
    auto g = eng::display::newGroup(group_);
    for (auto* slot : {&p->bg1, &p->bg2}) {
        *slot = eng::display::newImage(g, slot == &p->bg1 ? path1 : path2, w, h);
        (*slot)->setReferencePoint(eng::RefPoint::BottomLeft);
        (*slot)->x = 0;
        (*slot)->y = 0;
    }
    p->view = g;
    BackgroundPiece& made = add(std::move(p), layerNum, advance);
    made.bg1->scaleOnce();
    made.bg2->scaleOnce();
    return made;
}

// The limit is compared in worldX, which scrolling leaves alone: at worldX 900, width 100 and wrap
// 500, a limit of 1,500 allows the jump and 1,499 does not.
bool Parallax::mayJump(const BackgroundPiece& p) const {
    const ParallaxLayer& l = layer(p.layer);
    if (!(l.wrapWidth > 0)) return false;
    return l.endLimit < 0 || p.worldX + p.width + l.wrapWidth <= l.endLimit;
}

void Parallax::jump(BackgroundPiece& p, double times) const {
    const double w = layer(p.layer).wrapWidth * times;
    p.setX(p.x + w);
    p.worldX += w;
}

double Parallax::jumpsToReturn(const BackgroundPiece& p) const {
    const ParallaxLayer& l = layer(p.layer);
    if (!(l.wrapWidth > 0) || !(p.right() < global::FAR_LEFT)) return 0;
    // As many as bring its right edge to the visible left edge or past it...
    double n = std::ceil((global::FAR_LEFT - p.right()) / l.wrapWidth);
    // Rounding can leave the edge a hair short; one more jump covers that.
    if (p.right() + n * l.wrapWidth < global::FAR_LEFT) n += 1;
    // ...and no more than its end limit allows.
    if (l.endLimit >= 0) n = std::min(n, std::floor((l.endLimit - p.worldX - p.width) / l.wrapWidth));
    return std::isfinite(n) ? std::max(n, 0.0) : 0;
}

void Parallax::jumpBack(BackgroundPiece& p) const {
    if (const double n = jumpsToReturn(p); n > 0) jump(p, n);
}

double Parallax::move() {
    const std::optional<double> at = parallax::heroX();
    if (!at) return 0;
    const double px = *at;
    // The first x is just a baseline; taken as movement, it would throw the pieces by her whole
    // position in the level.
    if (!lastHeroX_) {
        lastHeroX_ = px;
        return 0;
    }
    const double d = px - *lastHeroX_;
    lastHeroX_ = px;
    const bool capture = menuDebug::isCaptureMode();
    // Her run from 100 to 110 at factor 0.5 moves a piece left by 5, or by 10 in capture mode.
    for (BackgroundPiece* p : pieces_) p->setX(p->x - (capture ? d : d * layer(p->layer).factor));
    return d;
}

void Parallax::shiftLayer(int layerNum, double dx) {
    for (BackgroundPiece* p : pieces_)
        if (p->layer == layerNum) p->setX(p->x + dx);
}

double Parallax::step() {
    const double d = move();
    if (rules_.singleWalk) {
        for (BackgroundPiece* p : pieces_) {
            if (p->x <= global::FAR_RIGHT) p->setVisible(true);
            if (p->right() < global::FAR_LEFT && mayJump(*p)) {
                jump(*p);
                p->setVisible(false);
            }
        }
        return d;
    }
    // In this order a piece that jumps waits in incoming_ until the next step at the earliest. It
    // also prevents duplicates: what incomingWalk() leaves in the list is still right of
    // FAR_RIGHT, so wrapWalk() does not add it again.
    incomingWalk();
    wrapWalk();
    return d;
}

void Parallax::incomingWalk() {
    // Backwards, so erasing an entry does not shift one still to be looked at.
    for (size_t i = incoming_.size(); i-- > 0;) {
        BackgroundPiece* p = incoming_[i];
        if (p->x <= global::FAR_RIGHT) {
            p->setVisible(true);
            incoming_.erase(incoming_.begin() + static_cast<long>(i));
        }
    }
}

void Parallax::wrapWalk() {
    for (BackgroundPiece* p : pieces_) {
        if (!(p->right() < global::FAR_LEFT)) continue;
        if (rules_.multiJump) {
            // A piece left far behind comes round as often as it needs, within
            // its end limit, in one step however far it was left.
            const double n = jumpsToReturn(*p);
            const bool jumped = n > 0;
            if (jumped) jump(*p, n);
            // Hidden either way: one that may not jump stays behind, out of sight.
            p->setVisible(false);
            // A piece that stayed behind is kept out of the list: its x is left of FAR_RIGHT, so
            // incomingWalk() would show it again.
            if (jumped) incoming_.push_back(p);
        } else if (mayJump(*p)) {
            jump(*p);
            p->setVisible(false);
            incoming_.push_back(p);
        } else {
            // A layer that never repeats: the piece stays behind, out of sight.
            p->setVisible(false);
        }
    }
}

void Parallax::snapshotStart() {
    for (BackgroundPiece* p : pieces_) {
        p->startX = p->x;
        p->startWorldX = p->worldX;
    }
}

void Parallax::snapshotCheckpoint() {
    for (size_t i = pieces_.size(); i-- > 0;) {
        BackgroundPiece* p = pieces_[i];
        p->checkpoint = p->x;
        p->checkpointWorldX = p->worldX;
        if (rules_.retires && p->right() < global::FAR_LEFT && !mayJump(*p)) {
            // Passed for good: it no longer moves, takes no snapshot and is not restored.
            pieces_.erase(pieces_.begin() + static_cast<long>(i));
            // Left in the list, it would be shown by incomingWalk() and dangle after
            // destroyRetired().
            dropFromIncoming(p);
            retired_.push_back(p);
        }
    }
}

// Recomputes the visibility, which the snapshots leave out. Callers empty incoming_ first,
// otherwise a waiting piece would be listed twice.
void Parallax::placeAfterRestore() {
    for (BackgroundPiece* p : pieces_) {
        p->setVisible(false);
        if (p->x <= global::FAR_RIGHT)
            p->setVisible(true);
        else if (!rules_.singleWalk)
            incoming_.push_back(p);
    }
}

// Needs an earlier snapshotCheckpoint(): without one the saved positions are 0 and the pieces
// would pile up there.
void Parallax::restoreCheckpoint() {
    incoming_.clear();
    // Otherwise her way back to the checkpoint would count as movement in the next move().
    lastHeroX_.reset();
    for (BackgroundPiece* p : pieces_) {
        p->setX(p->checkpoint);
        p->worldX = p->checkpointWorldX;
    }
    placeAfterRestore();
}

void Parallax::restoreStart() {
    incoming_.clear();
    // Merged before the loop, so the returning pieces get their start positions too. They join at
    // the end, which can change the list's order.
    pieces_.insert(pieces_.end(), retired_.begin(), retired_.end());
    retired_.clear();
    for (BackgroundPiece* p : pieces_) {
        p->setX(p->startX);
        p->worldX = p->startWorldX;
    }
    placeAfterRestore();
}

// Afterwards restoreStart() can no longer bring these pieces back. The remaining ones keep their
// addresses, since remove_if moves the owning pointers and not the pieces.
void Parallax::destroyRetired() {
    for (BackgroundPiece* p : retired_) {
        if (p->view) p->view->removeSelf();
        store_.erase(std::remove_if(store_.begin(), store_.end(), [p](const auto& s) { return s.get() == p; }),
                     store_.end());
    }
    retired_.clear();
}

void Parallax::dropFromIncoming(const BackgroundPiece* p) {
    incoming_.erase(std::remove(incoming_.begin(), incoming_.end(), p), incoming_.end());
}

// Also works before the first begin(), which calls it on an empty object. The pieces are hidden
// while store_ still holds them; references from createObject() are invalid afterwards.
void Parallax::clean() {
    if (backdrop_) backdrop_->isVisible = false;
    for (BackgroundPiece* p : pieces_) p->setVisible(false);
    if (group_) group_->removeSelf();
    group_.reset();
    backdrop_.reset();
    pieces_.clear();
    incoming_.clear();
    retired_.clear();
    store_.clear();
    layers_.clear();
    lastHeroX_.reset();
}
