// The tree: order, re-parenting, removal and dangling handles, hit testing,
// counting, finding and the dump.
#include "display_fixture.h"

using namespace eng;
using displaytest::DisplayTest;

namespace {
// Lists the direct children's names from the back to the front; the last one is on top.
std::vector<std::string> names(const Group& g) {
    std::vector<std::string> out;
    for (const auto& c : g.children()) out.push_back(c->name);
    return out;
}
using V = std::vector<std::string>;
}  // namespace

TEST_F(DisplayTest, OrderInsertFrontBackAndReparenting) {
    auto layer = display::newGroup();
    auto a = display::newRect(layer, 0, 0, 1, 1);
    auto b = display::newRect(layer, 0, 0, 1, 1);
    auto c = display::newRect(layer, 0, 0, 1, 1);
    a->name = "a"; b->name = "b"; c->name = "c";
    EXPECT_EQ(names(*layer), (V{"a", "b", "c"}));
    a->toFront();
    EXPECT_EQ(names(*layer), (V{"b", "c", "a"}));
    a->toBack();
    EXPECT_EQ(names(*layer), (V{"a", "b", "c"}));
    // An object that is already a child is taken out and put at the given index, counted from 0:
    // [a, b, c] without c is [a, b], and c at 1 gives [a, c, b].
    layer->insertAt(1, c);
    EXPECT_EQ(names(*layer), (V{"a", "c", "b"}));
    layer->insert(a);  // already a child: moves to the top
    EXPECT_EQ(names(*layer), (V{"c", "b", "a"}));

    // Moving to another group keeps the local numbers, not the screen place.
    auto other = display::newGroup();
    other->x = 100;
    b->x = 7;
    b->y = 8;
    // Inserting takes the object out of its old group first, so it never has two parents. Its x
    // stays 7, and under a group at 100 it now shows at 107.
    other->insert(b);
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(names(*layer), (V{"c", "a"}));
    EXPECT_DOUBLE_EQ(b->x, 7);
    EXPECT_DOUBLE_EQ(b->localToContent(0, 0).x, 107);

    // New objects go on top of the stage; no cycles.
    auto top = display::newGroup();
    Group& st = display::stage();
    EXPECT_EQ(st.child(st.numChildren() - 1).get(), top.get());
    auto inner = display::newGroup(top);
    // Putting a group into its own descendant would close a loop and cut both off from the stage.
    // The call is refused and changes nothing: top stays on the stage and inner stays empty.
    inner->insert(top);
    EXPECT_EQ(top->parent(), &st);
    EXPECT_EQ(inner->numChildren(), 0u);
}

TEST_F(DisplayTest, RemovalDestroysTheSubtreeAndHandlesStaySafe) {
    png("sprites/tile_rm.png", 8, 8);
    auto layer = display::newGroup();
    auto sub = display::newGroup(layer);
    auto img = display::newImage(sub, "sprites/tile_rm.png", 8, 8);
    auto rect = display::newRect(sub, 0, 0, 4, 4);
    EXPECT_TRUE(img->texture().valid());
    // Taken while img holds its texture, so that the drop by one after the removal can be put down
    // to that image.
    size_t live = textures::liveCount();
    layer->removeSelf();
    EXPECT_TRUE(layer->isRemoved());
    EXPECT_TRUE(sub->isRemoved());
    EXPECT_TRUE(img->isRemoved());
    EXPECT_EQ(sub->numChildren(), 0u);
    EXPECT_EQ(rect->parent(), nullptr);
    // The texture is freed by the removal itself, although the handle img is still held here. A
    // handle keeps the object's memory, not its texture.
    EXPECT_EQ(textures::liveCount(), live - 1);
    EXPECT_EQ(display::stage().indexOf(layer.get()), -1);
    // Everything on a dead handle is harmless.
    rect->x = 5;
    // None of these calls may bring the object back or reach for its former parent, which is now
    // null.
    rect->setWidth(3);
    rect->setReferencePoint(RefPoint::TopLeft);
    rect->toFront();
    rect->removeSelf();
    // A removed group takes no children, even when the object offered is itself alive.
    sub->insert(display::newRect(nullptr, 0, 0, 1, 1));
    EXPECT_EQ(sub->numChildren(), 0u);
    display::stage().insert(rect);  // a removed object cannot come back
    EXPECT_EQ(rect->parent(), nullptr);
    (void)rect->contentBounds();

    // Dropping the last handle of a group that was never on the stage
    // leaves its children's handles safe.
    RectPtr orphan;
    {
        // This group is owned by the local handle alone, so leaving the block destroys it while
        // orphan still points at its child.
        auto loose = std::make_shared<Group>();
        orphan = display::newRect(loose, 0, 0, 1, 1);
    }
    // The parent's end must clear this pointer and mark the child removed; otherwise the calls
    // below would follow a pointer to a destroyed group.
    EXPECT_EQ(orphan->parent(), nullptr);
    EXPECT_TRUE(orphan->isRemoved());
    (void)orphan->localToContent(1, 1);

    // Group::remove and removeAt remove only their own children.
    auto g = display::newGroup();
    auto x1 = display::newRect(g, 0, 0, 1, 1);
    auto x2 = display::newRect(nullptr, 0, 0, 1, 1);
    // x2 is on the stage, not in g, so g leaves it alone.
    g->remove(x2);
    EXPECT_FALSE(x2->isRemoved());
    // Index 5 is past the only child and does nothing; x1 goes with the next call.
    g->removeAt(5);
    g->removeAt(0);
    EXPECT_TRUE(x1->isRemoved());
}

// Hits are listed from the front to the back, through nested groups, and only objects with a touch
// listener count. noListener lies on top of everything and yet is not in any result.
TEST_F(DisplayTest, HitTestOrderAndRules) {
    auto layer = display::newGroup();
    auto back = display::newRect(layer, 0, 0, 100, 100);
    auto sub = display::newGroup(layer);
    auto mid = display::newRect(sub, 20, 20, 50, 50);
    auto front = display::newRect(layer, 40, 40, 50, 50);
    auto noListener = display::newRect(layer, 0, 0, 100, 100);
    for (auto* o : {(DisplayObject*)back.get(), (DisplayObject*)mid.get(), (DisplayObject*)front.get()})
        o->addTouchListener([](const TouchEvent&) { return false; });
    EXPECT_EQ(display::hitTest(50, 50), (std::vector<DisplayObject*>{front.get(), mid.get(), back.get()}));
    // front starts at 40 and so misses 25, while mid covers 20 to 70 and back covers 0 to 100.
    EXPECT_EQ(display::hitTest(25, 25), (std::vector<DisplayObject*>{mid.get(), back.get()}));
    EXPECT_TRUE(display::hitTest(200, 200).empty());
    (void)noListener;

    // Visibility rules, one case per row.
    struct Case {
        // isHitTestable overrides the object's own hidden state and its zero alpha, but not a
        // hidden parent.
        bool visible;
        double alpha;
        bool hitTestable;
        bool parentVisible;
        bool hit;
    };
    const Case cases[] = {
        {true, 1, false, true, true},
        {true, 0, false, true, false},
        {true, 0, true, true, true},     // invisible buttons
        {false, 1, false, true, false},
        {false, 1, true, true, true},
        {true, 1, false, false, false},  // a hidden tile takes no touches
        {true, 1, true, false, false},
    };
    for (const auto& c : cases) {
        // Without clearing, the rectangles of earlier rows would lie at the same place and add to
        // the hits.
        display::clearStage();
        auto parent = display::newGroup();
        auto r = display::newRect(parent, 0, 0, 10, 10);
        r->addTouchListener([](const TouchEvent&) { return true; });
        r->isVisible = c.visible;
        r->alpha = c.alpha;
        r->isHitTestable = c.hitTestable;
        parent->isVisible = c.parentVisible;
        EXPECT_EQ(display::hitTest(5, 5).size(), c.hit ? 1u : 0u)
            << c.visible << " " << c.alpha << " " << c.hitTestable << " " << c.parentVisible;
    }

    // Tested in the object's own space: a turned, stretched box.
    display::clearStage();
    auto bar = display::newRect(nullptr, 0, 0, 100, 10);  // centre (50,5)
    bar->addTouchListener([](const TouchEvent&) { return false; });
    bar->rotation = 90;
    // Turned about its centre (50,5), the bar covers x 45 to 55 and y -45 to 55. So (50,40) is now
    // inside, and (80,5), which was inside before the turn, is not.
    EXPECT_EQ(display::hitTest(50, 40).size(), 1u);
    EXPECT_EQ(display::hitTest(80, 5).size(), 0u);
    // A scale of zero cannot be undone to bring the point into the bar's own space, so the bar
    // must count as missed, even at its centre.
    bar->yScale = 0;  // squashed flat
    EXPECT_EQ(display::hitTest(50, 5).size(), 0u);
    // Off the stage: never hit.
    auto loose = std::make_shared<Group>();
    // The rectangle covers the point tested and has a listener, but its group was never put on the
    // stage.
    auto off = display::newRect(loose, 0, 0, 500, 500);
    off->addTouchListener([](const TouchEvent&) { return false; });
    EXPECT_FALSE(off->isShown());
    EXPECT_EQ(display::hitTest(1, 1).size(), 0u);
}

TEST_F(DisplayTest, CountFindAndDump) {
    auto a = display::newGroup();
    a->name = "layerA";
    display::newRect(a, 0, 0, 1, 1);
    auto hiddenRect = display::newRect(a, 0, 0, 1, 1);
    hiddenRect->isVisible = false;
    auto sub = display::newGroup(a);
    display::newCircle(sub, 0, 0, 2)->name = "dot";
    auto hiddenSub = display::newGroup(a);
    hiddenSub->isVisible = false;
    display::newRect(hiddenSub, 0, 0, 1, 1);
    // The two are the plain rectangle in a and the circle in sub. Groups are not counted, and the
    // rectangle in hiddenSub is left out because of its parent.
    EXPECT_EQ(display::countVisibleLeaves(*a), 2);
    EXPECT_EQ(display::countVisibleLeaves(display::stage()), 2);

    DisplayObject* dot = display::findByName("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_STREQ(dot->kind(), "circle");
    EXPECT_EQ(display::findByName("nothing"), nullptr);
    // With a starting object given, only what is below it is searched, and the dot is in sub.
    EXPECT_EQ(display::findByName("dot", hiddenSub.get()), nullptr);

    auto t = display::newText(a, "Hi", 10, 20, "Insane Hours 2", 14);
    t->name = "label";
    t->setTextColor(255, 255, 0);
    std::string dump = display::dumpTree(a.get());
    EXPECT_EQ(dump.rfind("group \"layerA\" x=0 y=0", 0), 0u) << dump;
    // Each level is indented by two spaces. The position is the centre, so a 1x1 rectangle made at
    // 0,0 reads 0.5; the line breaks at both ends pin the whole line.
    EXPECT_NE(dump.find("\n  rect x=0.5 y=0.5 hidden size=1x1\n"), std::string::npos) << dump;
    // A circle of radius 2 has a 4x4 box, and being two levels down it is indented by four spaces.
    EXPECT_NE(dump.find("\n    circle \"dot\" x=0 y=0 size=4x4\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text \"label\" x=10 y=20"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"Hi\" font=\"Insane Hours 2\" fontSize=14 color=255,255,0"), std::string::npos)
        << dump;
}

TEST_F(DisplayTest, CustomNodesDrawWithTheInheritedAlphaAndMatrix) {
    auto g = display::newGroup();
    g->x = 10;
    g->alpha = 0.5;
    auto node = display::newCustom(g);
    node->x = 5;
    node->alpha = 0.5;
    // No real alpha is -1, so the value tells whether onDraw was called at all.
    double seenAlpha = -1;
    Point seenOrigin;
    node->onDraw = [&](RenderContext&, const Matrix& m, double a) {
        seenAlpha = a;
        seenOrigin = m.apply(0, 0);
    };
    struct Null : RenderContext {
        void drawImage(const TextureRef&, double, double, double, double, const Matrix&, double, double, double,
                       double, Color, double, BlendMode) override {}
        void drawTriangles(const std::vector<Point>&, const Matrix&, Color, double, BlendMode) override {}
    } rc;
    display::stage().draw(rc, display::stage().localMatrix(), 1);
    // Alpha multiplies down the tree, 0.5 * 0.5 = 0.25, and the offsets add up, 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(seenAlpha, 0.25);
    EXPECT_DOUBLE_EQ(seenOrigin.x, 15);
    // Without a box it adds nothing to its group's bounds; with one it does.
    display::newRect(g, 0, 0, 2, 2);
    // The rectangle reaches 2 in a group at 10, hence 12. The box set next reaches 20 in a node at
    // 5, hence 20 + 5 + 10 = 35.
    EXPECT_DOUBLE_EQ(g->contentBounds().xMax, 12);
    node->onBox = [] { return std::optional<Bounds>(Bounds{-1, -1, 20, 1}); };
    EXPECT_DOUBLE_EQ(g->contentBounds().xMax, 35);
    g->isVisible = false;
    // Reset so that the value from the first draw cannot hide a call made under the hidden group.
    seenAlpha = -1;
    display::stage().draw(rc, display::stage().localMatrix(), 1);
    EXPECT_DOUBLE_EQ(seenAlpha, -1);
}
