// The stage and the ways objects are made, found, hit and listed.
#include <cmath>
#include "engine/Display.h"
#include "engine/Sprite.h"

namespace eng {

// Sets the protected state of new objects.
struct DisplayFactory {
    // Fills the fields the factories below cannot set through public calls. The texture handle is
    // moved in, so the caller's copy must not be used afterwards.
    static void image(Image& img, const std::string& path, TextureRef tex) {
        img.path_ = path;
        img.texture_ = std::move(tex);
    }
    static void text(Text& t, const std::string& s, const std::string& font, double size) {
        t.text_ = s;
        t.font_ = font;
        t.size_ = size;
        // Runs last, once text, font and size are all in place.
        t.remeasure();
    }
};

namespace display {
namespace {

// A Parent without a group means the stage, so every factory below works with or without an
// explicit group.
Group& target(const Parent& p) { return p.group ? *p.group : stage(); }

// m must map the object's own space to content space. The point is taken back through its inverse
// and compared with the untransformed box, so rotated and scaled objects are tested exactly
// instead of by their outer bounds.
bool hitSelf(const DisplayObject& o, const Matrix& m, double x, double y) {
    bool shown = o.isVisible && o.alpha > 0;
    // isHitTestable lets a hidden or fully transparent object still receive touches.
    if (!shown && !o.isHitTestable) return false;
    std::optional<Bounds> box;
    // A group is hit anywhere inside the box around its children, including the gaps between them.
    if (auto* g = dynamic_cast<const Group*>(&o))
        box = g->localContentBounds();
    else
        box = o.localBox();
    if (!box) return false;
    double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;  // squashed flat: no area to touch
    Point p = m.inverse().apply(x, y);
    return box->contains(p.x, p.y);
}

// Front-most first: later children before earlier ones, a group's children
// before the group itself. A hidden group hides its whole subtree.
void hitWalk(const Group& g, const Matrix& gm, double x, double y, std::vector<DisplayObject*>& out) {
    const auto& kids = g.children();
    // The decrement sits in the test because size_t cannot go below zero; an empty list ends at
    // once.
    for (size_t i = kids.size(); i-- > 0;) {
        DisplayObject* c = kids[i].get();
        Matrix cm = gm * c->localMatrix();
        if (auto* cg = dynamic_cast<const Group*>(c); cg && cg->isVisible) hitWalk(*cg, cm, x, y, out);
        if (c->hasTouchListeners() && hitSelf(*c, cm, x, y)) out.push_back(c);
    }
}

void dumpWalk(const DisplayObject& o, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out += o.describe();
    out += '\n';
    if (auto* g = dynamic_cast<const Group*>(&o))
        for (const auto& c : g->children()) dumpWalk(*c, depth + 1, out);
}

// Depth-first in child order: a child is tested before its descendants, and the first match wins
// when names repeat.
DisplayObject* findWalk(const Group& g, const std::string& name) {
    for (const auto& c : g.children()) {
        if (c->name == name) return c.get();
        if (auto* cg = dynamic_cast<const Group*>(c.get()))
            if (auto* f = findWalk(*cg, name)) return f;
    }
    return nullptr;
}

}  // namespace

Group& stage() {
    // Never destroyed: handles and textures may outlive static destruction order.
    static auto* s = new std::shared_ptr<Group>(std::make_shared<Group>());
    return **s;
}

// Empties the stage but keeps the stage object itself. Going from the last child down means no
// remaining siblings have to shift.
void clearStage() {
    Group& s = stage();
    while (s.numChildren() > 0) s.removeAt(s.numChildren() - 1);
}

GroupPtr newGroup(Parent parent) {
    auto g = std::make_shared<Group>();
    // insert ignores a removed parent group with a warning; the caller then still gets a valid
    // object, but one with no parent.
    target(parent).insert(g);
    return g;
}

RectPtr newRect(Parent parent, double left, double top, double w, double h) {
    auto r = std::make_shared<Rect>();
    r->setWidth(w);
    r->setHeight(h);
    // Callers pass the top-left corner while x and y hold the middle: left 10 with width 100 gives
    // x = 60.
    r->x = left + w / 2;
    r->y = top + h / 2;
    target(parent).insert(r);
    return r;
}

CirclePtr newCircle(Parent parent, double cx, double cy, double r) {
    auto c = std::make_shared<Circle>();
    c->radius = r;
    c->x = cx;
    c->y = cy;
    target(parent).insert(c);
    return c;
}

ImagePtr newImage(Parent parent, const std::string& path, double w, double h) {
    auto img = std::make_shared<Image>();
    DisplayFactory::image(*img, path, textures::load(path));
    img->setWidth(w);
    img->setHeight(h);
    target(parent).insert(img);
    return img;
}

ImagePtr newImage(Parent parent, const std::string& path) {
    auto img = std::make_shared<Image>();
    TextureRef tex = textures::load(path);
    // Own size: base pixels, whatever variant was loaded. A missing file has
    // no size of its own; its placeholder gets a small square.
    double w = tex.valid() ? tex.width() / tex.factor() : 32;
    double h = tex.valid() ? tex.height() / tex.factor() : 32;
    // The size has to be read before this line, because the move gives up tex.
    DisplayFactory::image(*img, path, std::move(tex));
    img->setWidth(w);
    img->setHeight(h);
    target(parent).insert(img);
    return img;
}

TextPtr newText(Parent parent, const std::string& text, double x, double y, const std::string& font, double size) {
    auto t = std::make_shared<Text>();
    DisplayFactory::text(*t, text, font, size);
    t->x = x;
    t->y = y;
    target(parent).insert(t);
    return t;
}

CustomNodePtr newCustom(Parent parent) {
    auto c = std::make_shared<CustomNode>();
    target(parent).insert(c);
    return c;
}

SpritePtr newSprite(Parent parent, const SpriteSetPtr& set) {
    auto s = std::make_shared<Sprite>(set);
    target(parent).insert(s);
    return s;
}

// Lists the objects under a content point that have touch listeners, front-most first, with the
// stage last. The pointers own nothing and hold only while the objects stay alive.
std::vector<DisplayObject*> hitTest(double x, double y) {
    std::vector<DisplayObject*> out;
    Group& s = stage();
    Matrix m = s.localMatrix();
    if (s.isVisible) hitWalk(s, m, x, y, out);
    if (s.hasTouchListeners() && hitSelf(s, m, x, y)) out.push_back(&s);
    return out;
}

// Counts visible non-group objects below g. A hidden group drops its whole subtree, an empty one
// adds nothing, and g's own visibility is not checked. A group with one shown and one hidden rect
// next to a shown text gives 2.
int countVisibleLeaves(const Group& g) {
    int n = 0;
    for (const auto& c : g.children()) {
        if (!c->isVisible) continue;
        if (auto* cg = dynamic_cast<const Group*>(c.get()))
            n += countVisibleLeaves(*cg);
        else
            ++n;
    }
    return n;
}

// Tests the root itself before its descendants; a null root searches from the stage.
DisplayObject* findByName(const std::string& name, const Group* root) {
    const Group& r = root ? *root : stage();
    if (r.name == name && !name.empty()) return const_cast<Group*>(&r);
    return findWalk(r, name);
}

std::string dumpTree(const Group* root) {
    std::string out;
    dumpWalk(root ? *root : stage(), 0, out);
    return out;
}

}  // namespace display
}  // namespace eng
