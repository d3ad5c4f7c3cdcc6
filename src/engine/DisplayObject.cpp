// Display objects and groups: the tree, transforms, reference points, bounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "engine/Display.h"
#include "engine/Log.h"

namespace eng {
namespace {

// Relies on RefPoint running row by row from the top left, three per row, with values 0 to 8.
// Value 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, the middle of the right edge.
Point pointOf(const Bounds& b, RefPoint p) {
    double xs[3] = {b.xMin, b.centerX(), b.xMax};
    double ys[3] = {b.yMin, b.centerY(), b.yMax};
    int i = static_cast<int>(p);
    return {xs[i % 3], ys[i / 3]};
}

// Grows acc by the object's extent under m (its local -> target matrix).
void extent(const DisplayObject& o, const Matrix& m, Bounds& acc, bool& any) {
    if (auto* g = dynamic_cast<const Group*>(&o)) {
        // Groups add no area of their own, only that of their children. Visibility is not checked,
        // so hidden children count too.
        for (const auto& c : g->children()) extent(*c, m * c->localMatrix(), acc, any);
        return;
    }
    auto box = o.localBox();
    if (!box) return;
    // All four corners are needed because rotation can make any of them the outermost. A 100x50
    // box after a quarter turn measures 50x100.
    const Point corners[4] = {m.apply(box->xMin, box->yMin), m.apply(box->xMax, box->yMin),
                              m.apply(box->xMax, box->yMax), m.apply(box->xMin, box->yMax)};
    for (const auto& p : corners) {
        // The first corner replaces acc outright; otherwise the starting value of acc would be
        // counted as part of the extent.
        if (!any) {
            acc = {p.x, p.y, p.x, p.y};
            any = true;
        } else {
            acc.xMin = std::min(acc.xMin, p.x);
            acc.yMin = std::min(acc.yMin, p.y);
            acc.xMax = std::max(acc.xMax, p.x);
            acc.yMax = std::max(acc.yMax, p.y);
        }
    }
}

std::string num(double v) {
    char buf[32];
    // Rounding noise from matrix math, and negative zero, print as a plain 0.
    std::snprintf(buf, sizeof buf, "%g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

}  // namespace

// ---- DisplayObject ----

DisplayObject::~DisplayObject() = default;

// Marks the object as removed for good and, through onRemoved, does the same to a group's
// children. It does not unlink the object from its parent; callers do that first.
void DisplayObject::destroyTree() {
    if (removed_) return;
    // Set before anything is released, so a nested call on the same object returns at once.
    removed_ = true;
    // Listeners often hold handles of their own objects; drop them to break cycles.
    touchHandlers_.clear();
    onRemoved();
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // The stage is never marked as removed; removing it only empties it.
    if (this == &display::stage()) {
        display::clearStage();
        return;
    }
    auto keep = weak_from_this().lock();  // the parent may hold the last reference
    // Detaching erases the parent's reference, so without keep the object could be deleted before
    // destroyTree runs on it.
    if (parent_) parent_->detach(this);
    destroyTree();
}

// Later children are drawn last, so the end of the list is the front. The object keeps its parent
// and is not marked as removed.
void DisplayObject::toFront() {
    Group* p = parent_;
    if (!p) return;
    int i = p->indexOf(this);
    if (i < 0) return;
    // Holds a reference across the erase, which could otherwise delete this object in the middle
    // of its own method.
    auto keep = p->children_[size_t(i)];
    p->children_.erase(p->children_.begin() + i);
    p->children_.push_back(std::move(keep));
}

void DisplayObject::toBack() {
    Group* p = parent_;
    if (!p) return;
    int i = p->indexOf(this);
    if (i < 0) return;
    auto keep = p->children_[size_t(i)];
    p->children_.erase(p->children_.begin() + i);
    p->children_.insert(p->children_.begin(), std::move(keep));
}

double DisplayObject::width() const {
    auto b = localBox();
    return b ? b->width() : 0;
}
double DisplayObject::height() const {
    auto b = localBox();
    return b ? b->height() : 0;
}
void DisplayObject::setWidth(double) {}
void DisplayObject::setHeight(double) {}

void DisplayObject::setReferencePoint(RefPoint p) {
    // Must be read before the pivot changes, since the shift is worked out from the difference.
    Point before = pivot();
    if (dynamic_cast<Group*>(this)) {
        // Groups: resolved against what they hold now, then kept as a number.
        pivot_ = resolvePivot(p);
        namedPivot_.reset();
    } else {
        // Kept as a name, so pivot() resolves it against the current box each time and it follows
        // later size changes.
        namedPivot_ = p;
    }
    Point after = pivot();
    // Keep the object where it is on screen: move x,y by the pivot shift as
    // the object's own rotation and scale map it.
    Matrix rs = Matrix::rotate(rotation) * Matrix::scale(xScale, yScale);
    // Example: the pivot goes from (0,0) to (-50,-25) at scale 2 with no rotation. The shift is
    // (-100,-50), and adding it to x and y leaves the picture where it was.
    Point d = rs.apply(after.x - before.x, after.y - before.y);
    x += d.x;
    y += d.y;
}

void DisplayObject::setReferenceOffset(double dx, double dy) {
    Point before = pivot();
    // pivot() prefers a named point, so the name has to go for the numeric offset to take effect.
    namedPivot_.reset();
    pivot_ = {dx, dy};
    Matrix rs = Matrix::rotate(rotation) * Matrix::scale(xScale, yScale);
    Point d = rs.apply(dx - before.x, dy - before.y);
    x += d.x;
    y += d.y;
}

Point DisplayObject::pivot() const { return namedPivot_ ? resolvePivot(*namedPivot_) : pivot_; }

Point DisplayObject::resolvePivot(RefPoint p) const {
    auto b = localBox();
    return b ? pointOf(*b, p) : Point{0, 0};
}

// Read from right to left: move the pivot to the origin, scale, rotate, then move to x,y. The
// pivot therefore always lands exactly on x,y. With pivot (-50,-25), position (10,20) and scale 1,
// local (0,0) lands on (60,45).
Matrix DisplayObject::localMatrix() const {
    Point pv = pivot();
    return Matrix::translate(x, y) * Matrix::rotate(rotation) * Matrix::scale(xScale, yScale) *
           Matrix::translate(-pv.x, -pv.y);
}

Matrix DisplayObject::contentMatrix() const {
    Matrix m = localMatrix();
    // Each ancestor is multiplied on the left, so a point passes through the object's own
    // transform first and the root's last.
    for (const Group* g = parent_; g; g = g->parent_) m = g->localMatrix() * m;
    return m;
}

Point DisplayObject::localToContent(double lx, double ly) const { return contentMatrix().apply(lx, ly); }
Point DisplayObject::contentToLocal(double cx, double cy) const { return contentMatrix().inverse().apply(cx, cy); }

Bounds DisplayObject::contentBounds() const {
    Matrix m = contentMatrix();
    Bounds b;
    bool any = false;
    extent(*this, m, b, any);
    if (!any) {
        // Nothing with an extent: the bounds shrink to the local origin.
        Point o = m.apply(0, 0);
        b = {o.x, o.y, o.x, o.y};
    }
    return b;
}

std::optional<Bounds> DisplayObject::localBox() const { return std::nullopt; }

// Refused after removal, because destroyTree clears the handlers only once; a handler added later
// that holds its own object would keep it alive.
void DisplayObject::addTouchListener(TouchHandler handler) {
    if (removed_ || !handler) return;
    touchHandlers_.push_back(std::move(handler));
}
void DisplayObject::clearTouchListeners() { touchHandlers_.clear(); }

// True only if the object and all its ancestors are visible and the topmost one is the stage. A
// detached subtree is not shown, and alpha plays no part.
bool DisplayObject::isShown() const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->isVisible) return false;
        if (!o->parent_) return o == &display::stage();
    }
    return false;
}

void DisplayObject::draw(RenderContext&, const Matrix&, double) const {}

// Beyond kind and position, prints only what differs from the plain state, to keep tree dumps
// short.
std::string DisplayObject::describe() const {
    std::string s = kind();
    if (!name.empty()) s += " \"" + name + "\"";
    s += " x=" + num(x) + " y=" + num(y);
    if (xScale != 1 || yScale != 1) s += " scale=" + num(xScale) + "," + num(yScale);
    if (rotation != 0) s += " rot=" + num(rotation);
    if (alpha != 1) s += " alpha=" + num(alpha);
    if (!isVisible) s += " hidden";
    if (isHitTestable) s += " hittable";
    if (blendMode == BlendMode::Additive) s += " additive";
    if (namedPivot_ || pivot_.x != 0 || pivot_.y != 0) {
        Point p = pivot();
        s += " pivot=" + num(p.x) + "," + num(p.y);
    }
    if (localBox()) s += " size=" + num(width()) + "x" + num(height());
    return s;
}

void DisplayObject::onRemoved() {}

// ---- Group ----

Group::~Group() {
    // Handles may outlive the group: they must not point back at it.
    auto kids = std::move(children_);
    for (auto& c : kids) {
        c->parent_ = nullptr;
        c->destroyTree();
    }
}

// The largest index is clamped to the child count by insertAt, which makes this an append.
void Group::insert(const DisplayObjectPtr& child) { insertAt(static_cast<size_t>(-1), child); }

void Group::insertAt(size_t index, const DisplayObjectPtr& child) {
    if (!child) return;
    if (removed_ || child->removed_) {
        log::warnOnce("insert-removed", "insert of a removed display object ignored");
        return;
    }
    // Walks from this group up to the root; meeting the child there means the insert would close a
    // loop and the recursive walks would never end.
    for (const DisplayObject* g = this; g; g = g->parent_)
        if (g == child.get()) {
            log::warnOnce("insert-cycle", "a group cannot be inserted into itself or its own children");
            return;
        }
    // The argument may refer to an entry in the old parent's list, which detach erases, so a
    // separate reference is needed.
    DisplayObjectPtr keep = child;
    if (keep->parent_) keep->parent_->detach(keep.get());
    // Clamped after detaching, since a move within the same group has just shortened the list.
    // With three children, moving the first to index 3 ends up at index 2, the last place.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), keep);
    keep->parent_ = this;
}

// Acts on direct children only; null, or an object held by another group, is ignored.
void Group::remove(const DisplayObjectPtr& child) {
    if (child && child->parent_ == this) child->removeSelf();
}

void Group::removeAt(size_t index) {
    if (index < children_.size()) {
        auto keep = children_[index];
        keep->removeSelf();
    }
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// Measured in the group's own space, so its own position, scale and rotation are left out. Empty
// when no descendant has a box.
std::optional<Bounds> Group::localContentBounds() const {
    Bounds b;
    bool any = false;
    for (const auto& c : children_) extent(*c, c->localMatrix(), b, any);
    if (!any) return std::nullopt;
    return b;
}

double Group::width() const {
    auto b = localContentBounds();
    return b ? b->width() : 0;
}
double Group::height() const {
    auto b = localContentBounds();
    return b ? b->height() : 0;
}

Bounds Group::contentBounds() const { return DisplayObject::contentBounds(); }

// m already includes this group's transform, while parentAlpha does not yet include its alpha.
// Alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25.
void Group::draw(RenderContext& rc, const Matrix& m, double parentAlpha) const {
    if (!isVisible) return;
    double a = parentAlpha * alpha;
    // Written as a negation so that a NaN alpha is skipped as well.
    if (!(a > 0)) return;
    for (const auto& c : children_) {
        if (!c->isVisible || !(c->alpha > 0)) continue;
        // Passes this group's alpha without the child's, which the child has to apply itself, as
        // this method does.
        c->draw(rc, m * c->localMatrix(), a);
    }
}

void Group::onRemoved() {
    auto kids = std::move(children_);
    children_.clear();
    for (auto& c : kids) {
        // Cleared first so that a child kept alive by an outside handle does not point back at
        // this group.
        c->parent_ = nullptr;
        c->destroyTree();
    }
}

Point Group::resolvePivot(RefPoint p) const {
    auto b = localContentBounds();
    return b ? pointOf(*b, p) : Point{0, 0};
}

// Only unlinks and leaves removed_ alone, which lets insertAt use it to move a live child. Callers
// must hold their own reference, as the erase may drop the last one.
void Group::detach(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    children_[size_t(i)]->parent_ = nullptr;
    children_.erase(children_.begin() + i);
}

// ---- BoxObject ----

std::optional<Bounds> BoxObject::localBox() const { return Bounds{-w_ / 2, -h_ / 2, w_ / 2, h_ / 2}; }
Point BoxObject::resolvePivot(RefPoint p) const { return DisplayObject::resolvePivot(p); }

}  // namespace eng
