#pragma once
// The retained display list: a stage of nested groups and leaves (images,
// rectangles, circles, texts, sprites and custom-drawn nodes), drawn in child
// order. Coordinates are logical content units (480x320 screen), y down,
// rotation in degrees clockwise on screen.
//
// Ownership: a parent holds its children; handles (shared_ptr) may outlive
// removal, and changing a removed object is harmless.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct Point {
    double x = 0, y = 0;
};

struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    double centerX() const { return (xMin + xMax) * 0.5; }
    double centerY() const { return (yMin + yMax) * 0.5; }
    bool contains(double px, double py) const { return px >= xMin && px <= xMax && py >= yMin && py <= yMax; }
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }
    Matrix operator*(const Matrix& o) const;  // (this * o)(p) = this(o(p))
    Matrix inverse() const;
    static Matrix translate(double x, double y);
    static Matrix rotate(double degrees);
    static Matrix scale(double sx, double sy);
};

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class RefPoint {
    TopLeft, TopCenter, TopRight,
    CenterLeft, Center, CenterRight,
    BottomLeft, BottomCenter, BottomRight
};

enum class BlendMode { Normal, Additive };

class DisplayObject;
class Group;

struct TouchEvent {
    std::string phase;          // "began", "moved", "ended", "cancelled"
    double x = 0, y = 0;        // content units
    double xStart = 0, yStart = 0;  // where this touch began
    int id = 0;                 // one per finger; the mouse is 1
    DisplayObject* target = nullptr;  // the object whose listener is called
};
// Answer true to consume the event (it goes no further).
using TouchHandler = std::function<bool(const TouchEvent&)>;

// What a node draws with. Implemented by the renderer; custom nodes
// (particles, overlays) use it in draw().
class RenderContext {
public:
    virtual ~RenderContext() = default;
    // A textured quad: the texture's source rect (pixels of the loaded file)
    // mapped onto the local box [x0,x1]x[y0,y1] through m.
    virtual void drawImage(const struct TextureRef& tex, double sx, double sy, double sw, double sh,
                           const Matrix& m, double x0, double y0, double x1, double y1,
                           Color tint, double alpha, BlendMode blend) = 0;
    // Coloured triangles in local coordinates (xy pairs, three points each).
    virtual void drawTriangles(const std::vector<Point>& pts, const Matrix& m, Color color, double alpha,
                               BlendMode blend) = 0;
    // Whether the whole texture drawn onto the local box through m lands on
    // exactly its own pixels (a plain copy). No by default.
    virtual bool drawsOneToOne(const struct TextureRef&, const Matrix&, double, double, double, double) const {
        return false;
    }
    // The size in output pixels that the box through m is drawn at, when it
    // stays axis-aligned; nothing otherwise or when nothing is drawn.
    virtual std::optional<std::pair<int, int>> pixelSize(const Matrix&, double, double, double, double) const {
        return std::nullopt;
    }
};

// A loaded texture, shared by every object that shows it. The cache frees it
// when the last holder goes away.
struct Texture;
struct TextureRef {
    std::shared_ptr<Texture> tex;
    int width() const;   // pixels of the loaded file
    int height() const;
    double factor() const;  // 1, 2 or 4: which variant was loaded
    bool valid() const { return tex != nullptr; }
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    virtual ~DisplayObject();

    // Plain properties: read and written directly (tweens write them too).
    double x = 0, y = 0;           // where the reference point lies, in parent coordinates
    double xScale = 1, yScale = 1; // negative mirrors
    double rotation = 0;           // degrees, clockwise on screen
    double alpha = 1;              // multiplies down the tree
    bool isVisible = true;
    bool isHitTestable = false;    // receives touches even when invisible (alpha 0 / hidden self)
    BlendMode blendMode = BlendMode::Normal;
    std::string name;              // free label for tests and the tree dump

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    // Detach from the parent and destroy the subtree (textures released).
    void removeSelf();
    void toFront();   // on top of its siblings
    void toBack();    // below its siblings

    // Unscaled size. Leaves: their box; groups: their content bounds.
    virtual double width() const;
    virtual double height() const;
    // Leaves stretch to the new size (0 allowed); groups ignore it.
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Reference point: where x,y lie and what scaling and rotation act about.
    // Changing it does not move the object on screen.
    // Leaves keep named points symbolic (re-resolved when the size or text
    // changes); groups resolve them against their current content bounds once.
    void setReferencePoint(RefPoint p);
    // An offset from the centre (leaves) or a point in the group's own
    // coordinates (groups).
    void setReferenceOffset(double dx, double dy);
    Point pivot() const;  // current pivot in local coordinates

    // Local coordinates: leaves have their box centred on (0,0); a group's
    // local coordinates are its children's parent coordinates.
    Matrix localMatrix() const;    // local -> parent
    Matrix contentMatrix() const;  // local -> stage (content units)
    Point localToContent(double lx, double ly) const;
    Point contentToLocal(double cx, double cy) const;
    // Axis-aligned box of the object (and, for groups, every child, hidden
    // ones included) in content units.
    virtual Bounds contentBounds() const;
    // The object's own box in local coordinates (leaves); groups: none.
    virtual std::optional<Bounds> localBox() const;

    // Touch areas: listeners are called front-most object first.
    void addTouchListener(TouchHandler handler);
    void clearTouchListeners();
    bool hasTouchListeners() const { return !touchHandlers_.empty(); }
    const std::vector<TouchHandler>& touchListeners() const { return touchHandlers_; }

    // Visible on screen: itself and every ancestor visible, and attached to the stage.
    bool isShown() const;

    // Draw this object with the given matrix (local -> content) and inherited alpha.
    virtual void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const;
    // For the tree dump.
    virtual const char* kind() const = 0;
    virtual std::string describe() const;

protected:
    friend class Group;
    virtual void onRemoved();           // release textures and the like
    void destroyTree();                 // mark removed (with the subtree) and release
    virtual Point resolvePivot(RefPoint p) const;  // in local coordinates
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::optional<RefPoint> namedPivot_;  // symbolic (leaves)
    Point pivot_{0, 0};                   // numeric pivot
    std::vector<TouchHandler> touchHandlers_;
};
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
public:
    ~Group() override;
    // Append on top (or at index, 0 = bottom). Re-parenting keeps the child's
    // local x and y numbers.
    void insert(const DisplayObjectPtr& child);
    void insertAt(size_t index, const DisplayObjectPtr& child);
    // Detach and destroy one child.
    void remove(const DisplayObjectPtr& child);
    void removeAt(size_t index);
    size_t numChildren() const { return children_.size(); }
    const DisplayObjectPtr& child(size_t i) const { return children_.at(i); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    // Index of a child, or -1.
    int indexOf(const DisplayObject* child) const;

    double width() const override;
    double height() const override;
    Bounds contentBounds() const override;
    std::optional<Bounds> localBox() const override { return std::nullopt; }
    // Union of the children's bounds in this group's local coordinates.
    std::optional<Bounds> localContentBounds() const;

    void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const override;
    const char* kind() const override { return "group"; }

protected:
    friend class DisplayObject;
    void onRemoved() override;
    Point resolvePivot(RefPoint p) const override;
    void detach(DisplayObject* child);  // without destroying
    std::vector<DisplayObjectPtr> children_;
};
using GroupPtr = std::shared_ptr<Group>;

// Leaves with a box of width x height centred on their local origin.
class BoxObject : public DisplayObject {
public:
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double w) override { w_ = w; }
    void setHeight(double h) override { h_ = h; }
    std::optional<Bounds> localBox() const override;
protected:
    Point resolvePivot(RefPoint p) const override;
    double w_ = 0, h_ = 0;
};

class Rect : public BoxObject {
public:
    Color fill{255, 255, 255, 255};
    // r, g, b, a in 0..255.
    void setFillColor(int r, int g, int b, int a = 255);
    void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const override;
    const char* kind() const override { return "rect"; }
    friend struct DisplayFactory;
};
using RectPtr = std::shared_ptr<Rect>;

class Circle : public DisplayObject {
public:
    double radius = 1;
    Color fill{255, 255, 255, 255};
    void setFillColor(int r, int g, int b, int a = 255);
    double width() const override { return radius * 2; }
    double height() const override { return radius * 2; }
    std::optional<Bounds> localBox() const override;
    void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const override;
    const char* kind() const override { return "circle"; }
};
using CirclePtr = std::shared_ptr<Circle>;

class Image : public BoxObject {
public:
    const std::string& path() const { return path_; }
    // The texture drawn: after scaleOnce(), the copy at the drawn size.
    const TextureRef& texture() const { return texture_; }
    bool isPlaceholder() const { return !texture_.valid(); }
    // For an image always drawn at its present size on screen (a backdrop, a
    // cloud layer): its pixels are scaled once, now, to that size with the
    // renderer's own filter and drawn 1:1 from then on; the image at its own
    // size is not kept. Should it ever be drawn at another size (a resized
    // window), the file is read again and scaled as it is drawn. Answers
    // whether a scaled copy was made (not for rotated or 1:1 images, nor
    // without a renderer).
    bool scaleOnce();
    bool isScaledOnce() const { return scaledOnce_; }
    void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const override;
    const char* kind() const override { return "image"; }
    std::string describe() const override;
protected:
    friend struct DisplayFactory;
    void onRemoved() override;
    std::string path_;
    TextureRef texture_;
    bool scaledOnce_ = false;
    mutable TextureRef original_;  // read again only to draw at another size
};
using ImagePtr = std::shared_ptr<Image>;

// A single line of text (never wrapped). UTF-8; a string cut inside a
// multi-byte character shows without its incomplete tail.
class Text : public DisplayObject {
public:
    const std::string& text() const { return text_; }
    void setText(const std::string& s);
    void setTextColor(int r, int g, int b);
    Color color() const { return color_; }
    // A dark rim round the letters, `width` units wide, drawn under them in its
    // own colour (0 for none); the measured size and the layout do not change.
    void setOutline(double width, int r, int g, int b);
    double outlineWidth() const { return outlineW_; }
    const std::string& font() const { return font_; }
    double size() const { return size_; }
    double width() const override;   // measured
    double height() const override;
    std::optional<Bounds> localBox() const override;
    void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const override;
    const char* kind() const override { return "text"; }
    std::string describe() const override;
protected:
    friend struct DisplayFactory;
    void onRemoved() override;
    Point resolvePivot(RefPoint p) const override;
    void remeasure();
    void drawOutline(RenderContext& rc, const Matrix& m, double a, const std::string& file, int px, double ppu,
                     const std::string& s) const;
    std::string text_, font_;
    double size_ = 12;
    Color color_{255, 255, 255, 255};
    double outlineW_ = 0;
    Color outlineColor_{0, 0, 0, 255};
    double measuredW_ = 0, measuredH_ = 0;
    mutable TextureRef cache_;   // rendered text
    mutable std::string cacheKey_;
    mutable TextureRef outlineCache_;  // its rim, when it has one
    mutable std::string outlineKey_;
};
using TextPtr = std::shared_ptr<Text>;

// A node that draws itself (particle layers, engine overlays).
class CustomNode : public DisplayObject {
public:
    std::function<void(RenderContext&, const Matrix&, double alpha)> onDraw;
    std::function<std::optional<Bounds>()> onBox;
    std::optional<Bounds> localBox() const override { return onBox ? onBox() : std::nullopt; }
    void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const override;
    const char* kind() const override { return "custom"; }
};
using CustomNodePtr = std::shared_ptr<CustomNode>;

// Where a new object goes: a group, or (nothing) the top of the stage.
struct Parent {
    Group* group = nullptr;
    Parent() = default;
    Parent(std::nullptr_t) {}
    Parent(Group* g) : group(g) {}
    Parent(Group& g) : group(&g) {}
    template <class G>
    Parent(const std::shared_ptr<G>& g) : group(g.get()) {}
};

namespace display {

Group& stage();
// Removes everything from the stage (between tests).
void clearStage();

GroupPtr newGroup(Parent parent = {});
// A rectangle with its top-left corner at (left, top); its reference point is
// its centre, so x = left + w/2.
RectPtr newRect(Parent parent, double left, double top, double w, double h);
// A circle centred on (cx, cy).
CirclePtr newCircle(Parent parent, double cx, double cy, double r);
// An image drawn at w x h units, centred on (0,0); picks the "@2"/"@4"
// variant for the content scale. A missing file gives a visible placeholder.
ImagePtr newImage(Parent parent, const std::string& path, double w, double h);
// An image at its own size (base pixels = units).
ImagePtr newImage(Parent parent, const std::string& path);
// A text centred on (x, y) in the named font and size (units).
TextPtr newText(Parent parent, const std::string& text, double x, double y, const std::string& font, double size);
CustomNodePtr newCustom(Parent parent);

// Front-most first: every shown (or hit-testable) object with a touch
// listener whose box contains the content point.
std::vector<DisplayObject*> hitTest(double x, double y);

// Number of visible non-group objects under g, counted through visible sub-groups.
int countVisibleLeaves(const Group& g);

// Tests: find by name (depth-first from the stage), dump the tree as text.
DisplayObject* findByName(const std::string& name, const Group* root = nullptr);
std::string dumpTree(const Group* root = nullptr);

}  // namespace display

// Textures and images.
namespace textures {

// The variant suffix for a content scale: "" below 2, "@2" from 2, "@4" from 4.
std::string variantSuffix(double contentScale);
// "dir/name.png" + "@2" -> "dir/name@2.png".
std::string variantPath(const std::string& path, const std::string& suffix);
// Load (or share) a texture, best variant first, falling back to the base file.
// Invalid when no file exists (one engine warning per path).
TextureRef load(const std::string& path);
// The same for an image only ever drawn at drawScale times its own size or
// less (a sprite sheet shown at half size): the variant is chosen for the
// pixels it is drawn at, so no larger one is kept than is seen.
TextureRef load(const std::string& path, double drawScale);
// Declares that the image at path is only ever drawn at drawScale times its
// own size or less: every load of it (a preload as much as the sheet that
// shows it) then takes the variant for that scale.
void setMaxDrawScale(const std::string& path, double drawScale);
// Sum of width*height*4 over every live texture (text textures included).
size_t memoryUsed();
size_t liveCount();
// Image files decoded so far in this run (benchmarks: what a frame loads).
long decodedCount();
// Overrides the content scale used for variant choice (0 = follow
// app::contentScale()). For tests and tools.
void setContentScale(double scale);

}  // namespace textures

// Fonts: the game's font names map to files found at run time.
namespace fonts {

// The file used for a font name (a fallback for unknown names).
std::string fileFor(const std::string& fontName);
// Measured size of a single line in content units.
Point measure(const std::string& fontName, double size, const std::string& text);
// The text without an incomplete UTF-8 sequence at its end (a string cut
// by bytes).
std::string safeUtf8(const std::string& text);

}  // namespace fonts

}  // namespace eng
