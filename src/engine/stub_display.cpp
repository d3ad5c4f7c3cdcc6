// TEMPORARY link stubs for Display.h / Sprite.h; replaced by the real display list.
#include "engine/Display.h"
#include "engine/Sprite.h"

namespace eng {
// Answers the left operand whatever o is, so a chain of products yields its first matrix.
Matrix Matrix::operator*(const Matrix& o) const { (void)o; return *this; }
Matrix Matrix::inverse() const { return *this; }
Matrix Matrix::translate(double, double) { return {}; }
Matrix Matrix::rotate(double) { return {}; }
Matrix Matrix::scale(double, double) { return {}; }
int TextureRef::width() const { return 0; }
int TextureRef::height() const { return 0; }
// One rather than zero, so scaling by it or dividing by it leaves a size unchanged.
double TextureRef::factor() const { return 1; }

DisplayObject::~DisplayObject() = default;
// Sets the flag and nothing else: a group that holds the object keeps it in its children, and
// onRemoved() is not called.
void DisplayObject::removeSelf() { removed_ = true; }
void DisplayObject::toFront() {}
void DisplayObject::toBack() {}
double DisplayObject::width() const { return 0; }
double DisplayObject::height() const { return 0; }
void DisplayObject::setWidth(double) {}
void DisplayObject::setHeight(double) {}
void DisplayObject::setReferencePoint(RefPoint p) { namedPivot_ = p; }
// Kept apart from the named point: pivot() reads this offset alone, and setting one does not clear
// the other.
void DisplayObject::setReferenceOffset(double dx, double dy) { pivot_ = {dx, dy}; }
Point DisplayObject::pivot() const { return pivot_; }
Matrix DisplayObject::localMatrix() const { return {}; }
Matrix DisplayObject::contentMatrix() const { return {}; }
// Local and content coordinates coincide, so (10, 20) maps to (10, 20) here and back again in
// contentToLocal().
Point DisplayObject::localToContent(double lx, double ly) const { return {lx, ly}; }
Point DisplayObject::contentToLocal(double cx, double cy) const { return {cx, cy}; }
Bounds DisplayObject::contentBounds() const { return {}; }
// No value means the object has no box of its own; BoxObject and Circle answer with a real one.
std::optional<Bounds> DisplayObject::localBox() const { return std::nullopt; }
// Handlers are kept in the order added, and adding the same one twice keeps it twice.
void DisplayObject::addTouchListener(TouchHandler h) { touchHandlers_.push_back(std::move(h)); }
void DisplayObject::clearTouchListeners() { touchHandlers_.clear(); }
// Looks at the object's own flag only, not at its parents or its alpha.
bool DisplayObject::isShown() const { return isVisible; }
void DisplayObject::draw(RenderContext&, const Matrix&, double) const {}
std::string DisplayObject::describe() const { return kind(); }
void DisplayObject::onRemoved() {}
Point DisplayObject::resolvePivot(RefPoint) const { return {}; }

// Appends without looking for the child first, so a second insert lists it twice.
void Group::insert(const DisplayObjectPtr& c) { children_.push_back(c); }
// The index is not used: inserting at 0 into a group of three puts the child fourth, just as
// insert() would.
void Group::insertAt(size_t, const DisplayObjectPtr& c) { children_.push_back(c); }
void Group::remove(const DisplayObjectPtr&) {}
void Group::removeAt(size_t) {}
// The answer is -1 even for a child that was just inserted, so it cannot be used to test
// membership.
int Group::indexOf(const DisplayObject*) const { return -1; }
double Group::width() const { return 0; }
double Group::height() const { return 0; }
Bounds Group::contentBounds() const { return {}; }
std::optional<Bounds> Group::localContentBounds() const { return std::nullopt; }
void Group::draw(RenderContext&, const Matrix&, double) const {}
void Group::onRemoved() {}
Point Group::resolvePivot(RefPoint) const { return {}; }
void Group::detach(DisplayObject*) {}

// The box is centred on the local origin: w_ 100 and h_ 40 give -50, -20, 50, 20.
std::optional<Bounds> BoxObject::localBox() const { return Bounds{-w_ / 2, -h_ / 2, w_ / 2, h_ / 2}; }
Point BoxObject::resolvePivot(RefPoint) const { return {}; }
// Channels belong in 0..255. The cast keeps the low eight bits and does not clamp, so 256 becomes
// 0 and -1 becomes 255.
void Rect::setFillColor(int r, int g, int b, int a) { fill = Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)}; }
void Rect::draw(RenderContext&, const Matrix&, double) const {}
void Circle::setFillColor(int r, int g, int b, int a) { fill = Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)}; }
// The centre is the local origin, so radius 10 gives a box from -10 to 10 on both axes.
std::optional<Bounds> Circle::localBox() const { return Bounds{-radius, -radius, radius, radius}; }
void Circle::draw(RenderContext&, const Matrix&, double) const {}
void Image::draw(RenderContext&, const Matrix&, double) const {}
std::string Image::describe() const { return "image"; }
void Image::onRemoved() {}
// Stores the string without calling remeasure(); width() and height() stay 0 for any text.
void Text::setText(const std::string& s) { text_ = s; }
// Takes no alpha, so setting a colour makes the text fully opaque.
void Text::setTextColor(int r, int g, int b) { color_ = Color{uint8_t(r), uint8_t(g), uint8_t(b), 255}; }
double Text::width() const { return 0; }
double Text::height() const { return 0; }
std::optional<Bounds> Text::localBox() const { return std::nullopt; }
void Text::draw(RenderContext&, const Matrix&, double) const {}
std::string Text::describe() const { return "text"; }
void Text::onRemoved() {}
Point Text::resolvePivot(RefPoint) const { return {}; }
void Text::remeasure() {}
void CustomNode::draw(RenderContext&, const Matrix&, double) const {}

namespace display {
// Made on the first call and kept until the program ends, so every caller gets the same group.
Group& stage() { static auto s = std::make_shared<Group>(); return *s; }
void clearStage() {}
// The factories do not use the parent: the new object is on no stage, and the returned pointer is
// its only owner.
GroupPtr newGroup(Parent) { return std::make_shared<Group>(); }
RectPtr newRect(Parent, double, double, double, double) { return std::make_shared<Rect>(); }
CirclePtr newCircle(Parent, double, double, double) { return std::make_shared<Circle>(); }
// The path is not opened and the result is never null, so a missing image does not show up here.
ImagePtr newImage(Parent, const std::string&, double, double) { return std::make_shared<Image>(); }
ImagePtr newImage(Parent, const std::string&) { return std::make_shared<Image>(); }
TextPtr newText(Parent, const std::string&, double, double, const std::string&, double) { return std::make_shared<Text>(); }
CustomNodePtr newCustom(Parent) { return std::make_shared<CustomNode>(); }
std::vector<DisplayObject*> hitTest(double, double) { return {}; }
int countVisibleLeaves(const Group&) { return 0; }
DisplayObject* findByName(const std::string&, const Group*) { return nullptr; }
std::string dumpTree(const Group*) { return {}; }
// The one factory that passes an argument on: the sprite shares ownership of the set.
SpritePtr newSprite(Parent, const SpriteSetPtr& set) { return std::make_shared<Sprite>(set); }
}  // namespace display

namespace textures {
std::string variantSuffix(double) { return ""; }
// The suffix is ignored, so every pixel density resolves to the same path.
std::string variantPath(const std::string& p, const std::string&) { return p; }
TextureRef load(const std::string&) { return {}; }
size_t memoryUsed() { return 0; }
size_t liveCount() { return 0; }
}  // namespace textures
namespace fonts {
std::string fileFor(const std::string&) { return {}; }
Point measure(const std::string&, double, const std::string&) { return {}; }
}  // namespace fonts

std::shared_ptr<SpriteSheet> SpriteSheet::fromGrid(const std::string&, int, int) { return std::make_shared<SpriteSheet>(); }
std::shared_ptr<SpriteSheet> SpriteSheet::fromFrames(const std::string&, std::vector<SheetFrame>) { return std::make_shared<SpriteSheet>(); }
// Every index gives the same default frame; it is static so that the returned reference outlives
// the call.
const SheetFrame& SpriteSheet::frame(int) const { static SheetFrame f; return f; }
void SpriteSheet::dispose() { disposed_ = true; }
// The range is stored as given and not checked against the sheet.
SpriteSet::SpriteSet(SpriteSheetPtr sheet, int firstFrame, int count) : sheet_(std::move(sheet)), first_(firstFrame), count_(count) {}
// Filled by position, so the argument order must match the member order of SpriteSequence.
void SpriteSet::addSequence(const std::string& n, int f, int c, double d, int l) { sequences_.push_back({n, f, c, d, l}); }
// Null for every name, including those added with addSequence(), so callers must check before they
// use it.
const SpriteSequence* SpriteSet::sequence(const std::string&) const { return nullptr; }
Sprite::Sprite(SpriteSetPtr set) : set_(std::move(set)) {}
// Frames count from 1, which agrees with numFrames() answering 1.
void Sprite::prepare(const std::string& s) { sequence_ = s; frame_ = 1; }
int Sprite::numFrames() const { return 1; }
int Sprite::sheetFrameIndex() const { return 1; }
double Sprite::width() const { return 0; }
double Sprite::height() const { return 0; }
std::optional<Bounds> Sprite::localBox() const { return std::nullopt; }
void Sprite::draw(RenderContext&, const Matrix&, double) const {}
std::string Sprite::describe() const { return "sprite"; }
void Sprite::onRemoved() {}
Point Sprite::resolvePivot(RefPoint) const { return {}; }
}  // namespace eng
