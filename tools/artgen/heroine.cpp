// The heroine. Every frame of her three sheets comes from one posable figure:
// a pose is a handful of joint angles, the sequences are functions of the
// frame number, and the figure is drawn from the joints in suit colours.
#include "heroine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "canvas.h"

#if __has_include("services/heroineSheetData.h")
#include "services/heroineSheetData.h"
// Set when the generated table header is on the include path. Without it the tool still builds,
// and committedHeroLayout hands back a layout with no frames, so the first table can be computed
// and written from a tree that has none yet.
#define ARTGEN_HAVE_HERO_TABLE 1
#endif

namespace art {

namespace {

constexpr double kGround = 145;  // sole line inside the 175 x 175 source frame
constexpr double kCenterX = 88;

// Angles in radians. For a leg, a is measured in the source frame and the torso's lean doesn't
// touch it; for an arm, solve adds the lean, so the same a means "relative to the torso". Only
// legs read f.
struct Limb {
    double a = 0;  // upper segment angle from straight down, + forward
    double b = 0;  // bend of the lower segment (knee: backwards, elbow: forwards)
    double f = 0;  // foot flex
};

// The defaults are part of the poses: each pose function starts from a default Pose and sets just
// what differs, so changing a default here shifts the poses that leave that field alone.
struct Pose {
    double x = kCenterX, y = 88;  // hip
    double lean = 0.12;           // torso, + forward
    double head = 0;              // head tilt relative to torso
    Limb legF, legB, armF, armB;
    double hairLift = 0.3;  // 0 hanging, 1 streaming straight back
    double hairWave = 0;    // phase of the ponytail's wave
    double spin = 0;        // whole-figure rotation about the middle, + clockwise
    // When true, drawPose moves the hip until the lowest sole meets the ground, so the y given
    // above has no effect on the result. Airborne poses must turn it off and choose y themselves.
    bool groundLock = true;
    double lift = 0;        // height of the soles above the ground when locked
};

// t is not clamped, so a value outside 0 to 1 extrapolates. The pose blends below pass t through
// smooth, which does clamp.
double lerp(double a, double b, double t) { return a + (b - a) * t; }
Limb lerp(const Limb& p, const Limb& q, double t) { return {lerp(p.a, q.a, t), lerp(p.b, q.b, t), lerp(p.f, q.f, t)}; }
// Blends joint angles rather than joint positions, so limb lengths stay constant through a
// transition. A new Pose field must be added here too, or the result silently keeps p's value.
Pose lerp(const Pose& p, const Pose& q, double t) {
    Pose r = p;
    r.x = lerp(p.x, q.x, t);
    r.y = lerp(p.y, q.y, t);
    r.lean = lerp(p.lean, q.lean, t);
    r.head = lerp(p.head, q.head, t);
    r.legF = lerp(p.legF, q.legF, t);
    r.legB = lerp(p.legB, q.legB, t);
    r.armF = lerp(p.armF, q.armF, t);
    r.armB = lerp(p.armB, q.armB, t);
    r.hairLift = lerp(p.hairLift, q.hairLift, t);
    r.hairWave = lerp(p.hairWave, q.hairWave, t);
    r.spin = lerp(p.spin, q.spin, t);
    r.lift = lerp(p.lift, q.lift, t);
    // A flag can't be blended, so it switches at the halfway point. The blends in this file give
    // both ends the same setting; mixing them would make the hip jump at t = 0.5.
    r.groundLock = t < 0.5 ? p.groundLock : q.groundLock;
    return r;
}
// Eases in and out with zero slope at both ends. The clamp lets callers pass expressions that
// start below 0 or run past 1, such as (k - 0.85) / 0.15, to hold a blend at one end for part of a
// sequence.
double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Body measures in source pixels.
constexpr double kThigh = 25.3, kShin = 25.3, kFoot = 10;
// drawTorso places its corners with literal offsets of up to 23 from the hip, chosen to sit below
// the shoulder at kTorso - 4 = 26. Changing kTorso means adjusting those offsets as well.
constexpr double kTorso = 30, kUpperArm = 16.5, kForearm = 15.5;
// The hair, visor and face in drawHead are drawn with literal coordinates that fit this radius;
// they do not scale with it.
constexpr double kHeadR = 9.4;

struct P2 {
    double x, y;
};
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator*(P2 a, double k) { return {a.x * k, a.y * k}; }
// Unit vector for an angle from straight down. Cairo's y grows downwards, so 0 gives (0, 1) and a
// quarter turn gives (1, 0), which is forward for a figure facing right.
P2 down(double ang) { return {std::sin(ang), std::cos(ang)}; }

struct Joints {
    P2 hip, neck, shoulder, head;
    P2 kneeF, ankleF, toeF, kneeB, ankleB, toeB;
    P2 elbowF, handF, elbowB, handB;
};

// Forward kinematics: starts at the hip and works outwards, each joint found from the one before
// it. No limits are applied to the angles, and the ground is not considered; drawPose handles that
// by solving twice.
Joints solve(const Pose& p) {
    Joints j;
    j.hip = {p.x, p.y};
    // The torso's own upward direction. A positive lean tips it towards +x, the way she faces.
    P2 up{std::sin(p.lean), -std::cos(p.lean)};
    j.neck = j.hip + up * kTorso;
    j.shoulder = j.hip + up * (kTorso - 4);
    double hl = p.lean + p.head;
    // The head centre sits its radius plus 2.5 beyond the neck joint, 11.9 in total, along the
    // combined lean and tilt. A negative head value therefore keeps the face level while the torso
    // leans.
    j.head = j.neck + P2{std::sin(hl), -std::cos(hl)} * (kHeadR + 2.5);
    auto leg = [&](const Limb& l, P2& knee, P2& ankle, P2& toe) {
        knee = j.hip + down(l.a) * kThigh;
        // Subtracting the bend folds the shin backwards. With a = 0.9 and b = 1.5 the thigh points
        // well forward and the shin ends up at -0.6, behind the vertical.
        double s = l.a - l.b;
        ankle = knee + down(s) * kShin;
        P2 d = down(s);
        double fa = l.f;
        // The shin direction turned a quarter turn, so a foot with f = 0 stands at a right angle
        // to the shin. For a vertical shin this is (1, 0), and a positive f then tips the toe
        // downwards.
        P2 fwd{d.y, -d.x};
        P2 foot{fwd.x * std::cos(fa) - fwd.y * std::sin(fa), fwd.x * std::sin(fa) + fwd.y * std::cos(fa)};
        toe = ankle + foot * kFoot;
    };
    leg(p.legF, j.kneeF, j.ankleF, j.toeF);
    leg(p.legB, j.kneeB, j.ankleB, j.toeB);
    auto arm = [&](const Limb& l, P2& elbow, P2& hand) {
        // The lean is added so the arms swing with the torso, and the elbow's bend is added where
        // the knee's is subtracted, which brings the forearm forwards.
        elbow = j.shoulder + down(l.a + p.lean) * kUpperArm;
        hand = elbow + down(l.a + p.lean + l.b) * kForearm;
    };
    arm(p.armF, j.elbowF, j.handF);
    arm(p.armB, j.elbowB, j.handB);
    return j;
}

// The margins follow from the widths drawn elsewhere: at the toe, half of 5, plus the 1.7 outline,
// plus the 1.1 offset of the rim gives 5.3. Changing the boot widths in drawLeg, kOutline or the
// rim distance in drawHeroFrame means changing these too, or the soles float or sink.
double lowestY(const Joints& j) {
    // the sole's edge: boot radius, ink outline and the light rim below the joint line
    return std::max({j.ankleF.y + 6.5, j.toeF.y + 5.3, j.ankleB.y + 6.5, j.toeB.y + 5.3});
}

// ---- drawing ---------------------------------------------------------------

struct Suit {
    RGB main, deep, light, dark, skin, hair, hairShade, glow;
    // Styles 1 and 3 suppress the tail in drawHair. Style 2 keeps the tail and adds a lock down
    // the back of the head in drawHead; style 1 adds spikes there.
    int hair_ = 0;        // 0 ponytail, 1 short, 2 long loose, 3 cropped grey
    bool emblem = true;   // the polarity mark on the chest
    // Also decides whether a face is drawn: without the visor, drawHead paints an eye, a brow and
    // a mouth instead.
    bool visor = true;
    // Picks the emblem's shape independently of the colours, so recolouring main doesn't change
    // which mark is drawn.
    bool polarRed = false;
};

Suit suitFor(bool red) {
    Suit s;
    s.main = red ? RGB{0.93, 0.13, 0.12} : RGB{0.07, 0.47, 0.95};
    s.deep = red ? RGB{0.50, 0.03, 0.06} : RGB{0.02, 0.18, 0.50};
    s.light = red ? RGB{1.0, 0.60, 0.50} : RGB{0.60, 0.88, 1.0};
    s.dark = {0.07, 0.08, 0.11};
    s.skin = {0.93, 0.70, 0.56};
    s.hair = {0.95, 0.93, 0.86};
    s.hairShade = {0.58, 0.60, 0.70};
    s.glow = red ? RGB{1.0, 0.75, 0.55} : RGB{0.70, 0.95, 1.0};
    s.polarRed = red;
    return s;
}

// Each look starts from a full suit, the blue one unless the person is TeoniRed, and overrides
// parts of it. What a case leaves out stays as in the blue suit: Mother keeps its skin, dark and
// hairShade, for example.
Suit lookFor(Person who) {
    Suit s = suitFor(who == Person::TeoniRed);
    // There is no default label, so a compiler with switch warnings enabled can point out a Person
    // added to the enum but not handled here. Such a person would be drawn in the plain blue suit.
    switch (who) {
        case Person::TeoniBlue:
        case Person::TeoniRed: break;
        case Person::TeoniCasual:
            s.main = {0.20, 0.24, 0.36};
            s.deep = {0.10, 0.12, 0.20};
            s.light = {0.55, 0.62, 0.80};
            s.glow = {0.75, 0.80, 0.95};
            s.emblem = false;
            s.visor = false;
            break;
        case Person::Dorran:
            s.main = {0.55, 0.10, 0.12};
            s.deep = {0.28, 0.04, 0.06};
            s.light = {0.95, 0.55, 0.50};
            s.glow = {1.0, 0.75, 0.6};
            s.hair = {0.16, 0.11, 0.09};
            s.hairShade = {0.05, 0.03, 0.03};
            s.skin = {0.86, 0.64, 0.50};
            s.hair_ = 1;
            s.emblem = false;
            s.visor = false;
            break;
        case Person::Scientist:
            s.main = {0.88, 0.90, 0.92};
            s.deep = {0.60, 0.64, 0.70};
            s.light = {1, 1, 1};
            s.glow = {0.7, 0.9, 1.0};
            s.dark = {0.22, 0.24, 0.30};
            s.hair = {0.55, 0.55, 0.58};
            s.hairShade = {0.35, 0.35, 0.38};
            s.hair_ = 3;
            s.emblem = false;
            s.visor = false;
            break;
        case Person::Mother:
            s.main = {0.30, 0.45, 0.55};
            s.deep = {0.15, 0.25, 0.32};
            s.light = {0.6, 0.8, 0.9};
            s.glow = {0.8, 0.9, 1.0};
            s.hair = {0.90, 0.85, 0.70};
            s.hair_ = 2;
            s.emblem = false;
            s.visor = false;
            break;
        case Person::Father:
            s.main = {0.35, 0.28, 0.22};
            s.deep = {0.18, 0.14, 0.10};
            s.light = {0.7, 0.6, 0.5};
            s.glow = {0.9, 0.8, 0.7};
            s.hair = {0.16, 0.11, 0.09};
            s.hair_ = 1;
            s.emblem = false;
            s.visor = false;
            break;
    }
    return s;
}

// The round caps extend half the width beyond both end points, which lets consecutive segments
// join without gaps. Colour, width and cap style stay set on the context afterwards.
void seg(cairo_t* cr, P2 a, P2 b, double w, RGB c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

// A limb segment that tapers from width wa at a to wb at b, with round ends.
void taper(cairo_t* cr, P2 a, P2 b, double wa, double wb, RGB c) {
    double ra = wa / 2, rb = wb / 2;
    double dx = b.x - a.x, dy = b.y - a.y, L = std::hypot(dx, dy);
    cairo_new_path(cr);
    // With the two ends on the same spot there is no direction to work from, so the larger end is
    // drawn as a plain disc.
    if (L < 1e-6) {
        cairo_arc(cr, a.x, a.y, std::max(ra, rb), 0, 2 * M_PI);
    } else {
        double th = std::atan2(dy, dx);
        // The clamp keeps asin within its domain when one end circle is so large that it swallows
        // the other. Radii of 5 and 1 only 2 apart would otherwise ask for asin(2) and put NaN
        // into the path.
        double phi = std::asin(std::clamp((ra - rb) / L, -1.0, 1.0));
        cairo_arc(cr, a.x, a.y, ra, th + M_PI / 2 + phi, th + 1.5 * M_PI - phi);
        // Cairo joins a new arc to the current point with a straight line, so this call also draws
        // one long edge of the limb. Closing the path draws the other.
        cairo_arc(cr, b.x, b.y, rb, th - M_PI / 2 - phi, th + M_PI / 2 + phi);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

constexpr double kOutline = 1.7;

P2 along(P2 a, P2 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A square-ended band across the segment a-b, from t0 to t1 along it.
void band(cairo_t* cr, P2 a, P2 b, double t0, double t1, double w, RGB c) {
    P2 p = along(a, b, t0), q = along(a, b, t1);
    // The floor on L avoids a division by zero. For a segment without length, n becomes zero and
    // the band collapses to nothing.
    double dx = b.x - a.x, dy = b.y - a.y, L = std::max(1e-6, std::hypot(dx, dy));
    P2 n{-dy / L * w / 2, dx / L * w / 2};
    cairo_new_path(cr);
    cairo_move_to(cr, p.x + n.x, p.y + n.y);
    cairo_line_to(cr, q.x + n.x, q.y + n.y);
    cairo_line_to(cr, q.x - n.x, q.y - n.y);
    cairo_line_to(cr, p.x - n.x, p.y - n.y);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

void drawLeg(cairo_t* cr, const Joints& j, bool front, const Suit& s, double dim) {
    P2 knee = front ? j.kneeF : j.kneeB, ankle = front ? j.ankleF : j.ankleB, toe = front ? j.toeF : j.toeB;
    RGB main = shade(s.main, dim), deep = shade(s.deep, dim), dark = shade(s.dark, dim), light = shade(s.light, dim);
    // ink first for the whole leg, so the joints read as one shape
    taper(cr, j.hip, knee, 13.5 + kOutline * 2, 10 + kOutline * 2, pal::ink);
    // The ink shapes are the coloured ones widened by twice kOutline, which leaves a rim of one
    // kOutline on both sides once the colour goes on top.
    taper(cr, knee, ankle, 10 + kOutline * 2, 7.5 + kOutline * 2, pal::ink);
    taper(cr, ankle, toe, 7.5 + kOutline * 2, 5 + kOutline * 2, pal::ink);
    taper(cr, j.hip, knee, 13.5, 10, main);
    taper(cr, knee, ankle, 10, 7.5, main);
    // boot from mid-shin down, with the colour's rim at its top
    P2 bootTop = along(knee, ankle, 0.42);
    taper(cr, bootTop, ankle, 9.2, 8, dark);
    taper(cr, ankle, toe, 7.5, 5, dark);
    // Drawn after the boot so the rim lies over it. On a shin of 25.3 pixels it runs from about 10
    // to 12.7 pixels below the knee.
    band(cr, knee, ankle, 0.40, 0.50, 9.0, light);
    // shading down the back of the thigh, a seam down its front
    P2 d{knee.x - j.hip.x, knee.y - j.hip.y};
    double L = std::max(1e-6, std::hypot(d.x, d.y));
    // Normal of the thigh that points forwards: for a leg hanging straight down it is (1, 0).
    // Negative multiples therefore land on the back of the thigh and positive ones on the front,
    // whichever way the leg swings.
    P2 n{d.y / L, -d.x / L};
    taper(cr, j.hip + n * -3.2, knee + n * -2.4, 4.5, 3.2, deep);
    seg(cr, j.hip + n * 3.2, along(j.hip + n * 3.2, knee + n * 2.3, 0.9), 1.4, light);
}

void drawArm(cairo_t* cr, const Joints& j, bool front, const Suit& s, double dim) {
    P2 elbow = front ? j.elbowF : j.elbowB, hand = front ? j.handF : j.handB;
    RGB main = shade(s.main, dim), dark = shade(s.dark, dim), deep = shade(s.deep, dim);
    taper(cr, j.shoulder, elbow, 8.5 + kOutline * 2, 6.8 + kOutline * 2, pal::ink);
    taper(cr, elbow, hand, 6.8 + kOutline * 2, 6 + kOutline * 2, pal::ink);
    // The hand is a disc wider than the wrist and needs its own ink, laid down before any colour
    // for the same reason as the limb's.
    cairo_set_source_rgb(cr, pal::ink.r, pal::ink.g, pal::ink.b);
    cairo_arc(cr, hand.x, hand.y, 4.2 + kOutline, 0, 2 * M_PI);
    cairo_fill(cr);
    taper(cr, j.shoulder, elbow, 8.5, 6.8, main);
    taper(cr, elbow, hand, 6.8, 6, dark);
    // glowing cuff
    band(cr, elbow, hand, 0.45, 0.58, 6.6, shade(s.glow, dim));
    cairo_set_source_rgb(cr, dark.r, dark.g, dark.b);
    cairo_arc(cr, hand.x, hand.y, 4.2, 0, 2 * M_PI);
    cairo_fill(cr);
    // shoulder plate
    cairo_set_source_rgb(cr, deep.r, deep.g, deep.b);
    // Painted last so it hides the round top of the upper arm: its radius of 5.2 exceeds the arm's
    // 4.25 there. On the far arm the torso is drawn later and goes over it.
    cairo_arc(cr, j.shoulder.x, j.shoulder.y, 5.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawHair(cairo_t* cr, const Joints& j, const Pose& p, const Suit& s) {
    if (s.hair_ == 1 || s.hair_ == 3) return;
    // A long ponytail from the back of the head; it streams back with speed.
    double hl = p.lean + p.head;
    // The point where the tail is tied: with the head upright it lies 6.5 behind and 5 above the
    // head's centre.
    P2 back = j.head + P2{-std::cos(hl) * 6.5 - std::sin(hl) * 2, -std::sin(hl) * 6.5 - std::cos(hl) * 5};
    const int n = 9;
    P2 pts[n];
    double lift = std::clamp(p.hairLift, 0.0, 1.0);
    // Radians from straight down, so roughly 9 degrees when hanging and 83 when streaming.
    double ang = lerp(0.15, 1.45, lift);  // from hanging (near down) to straight back
    P2 cur = back;
    for (int i = 0; i < n; ++i) {
        pts[i] = cur;
        double t = double(i) / (n - 1);
        // The sway grows along the tail, from 0.35 * 0.3, about 0.1 radians, at the root to 0.35 *
        // 1.3, about 0.46, at the tip. The t * 3.2 term makes the tip lag behind in phase, which
        // bends the tail into a curve instead of swinging it stiffly.
        double a = ang + std::sin(p.hairWave + t * 3.2) * 0.35 * (0.3 + t) - hl * 0.3;
        // direction: angle measured from straight down, towards the back (-x)
        cur = cur + P2{-std::sin(a), std::cos(a)} * 3.6;
    }
    // Ink, hair and shade reuse the same nine points, so they stay aligned. The complete ink pass
    // has to finish before the hair colour starts, or the ink of one segment would cut across the
    // segment before it.
    auto stroke = [&](double extra, RGB c) {
        for (int i = 0; i + 1 < n; ++i) {
            double t = double(i) / (n - 1);
            // The width falls from 6.8 at the root to about 2.3 on the last segment, where t is
            // 7/8.
            seg(cr, pts[i], pts[i + 1], 6.8 * (1 - t * 0.75) + extra, c);
        }
    };
    stroke(kOutline * 2, pal::ink);
    stroke(0, s.hair);
    for (int i = 1; i + 1 < n; ++i) {
        double t = double(i) / (n - 1);
        P2 a = pts[i], b = pts[i + 1];
        seg(cr, a + P2{0, 1.2}, b + P2{0, 1.2}, 1.6 * (1 - t * 0.6), s.hairShade);
    }
    // band
    cairo_set_source_rgb(cr, s.main.r, s.main.g, s.main.b);
    cairo_arc(cr, back.x, back.y, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
}

// red selects only the emblem's shape; the colours come from s.
void drawTorso(cairo_t* cr, const Joints& j, const Pose& p, const Suit& s, bool red) {
    P2 up{std::sin(p.lean), -std::cos(p.lean)};
    P2 side{std::cos(p.lean), std::sin(p.lean)};
    // hips wider than waist, chest a bit wider
    P2 pts[] = {
        j.hip + side * -8.5 + up * -2,  j.hip + side * 8.0 + up * -2,   j.hip + side * 6.5 + up * 12,
        j.hip + side * 9.0 + up * 23,   j.shoulder + side * 8.0 + up * 2, j.shoulder + side * -8.0 + up * 2,
        j.hip + side * -8.5 + up * 22,  j.hip + side * -6.5 + up * 12,
    };
    // Kept as a lambda because filling consumes the path, and the same outline is needed again as
    // a clip.
    auto path = [&] {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (int i = 1; i < 8; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        cairo_close_path(cr);
    };
    path();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, pal::ink.r, pal::ink.g, pal::ink.b);
    // The stroke is centred on the outline and the fill then covers its inner half, so a width of
    // twice kOutline leaves one kOutline visible.
    cairo_set_line_width(cr, kOutline * 2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, s.main.r, s.main.g, s.main.b);
    cairo_fill(cr);
    // dark side panel at the back, belt, collar
    cairo_save(cr);
    path();
    // The panel, belt and collar are thick strokes with round caps that reach beyond the body. The
    // clip cuts them at the silhouette, and the restore below lifts it again before the emblem.
    cairo_clip(cr);
    P2 b0 = j.hip + side * -9 + up * -3, b1 = j.shoulder + side * -9 + up * 3;
    seg(cr, b0, b1, 5, s.deep);
    seg(cr, j.hip + side * -9 + up * 3, j.hip + side * 9 + up * 3, 4.2, s.dark);
    seg(cr, j.hip + side * 1.5 + up * 3, j.hip + side * 4.5 + up * 3, 4.4, s.glow);
    seg(cr, j.shoulder + side * -8 + up * 1.5, j.shoulder + side * 8 + up * 1.5, 3.5, s.dark);
    cairo_restore(cr);
    // chest emblem: the polarity's own shape (chevron red, ring blue)
    P2 c = j.hip + up * 19 + side * 2.2;
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // Turning by the lean keeps the mark square to the chest; it is then drawn at the origin of
    // the moved context.
    cairo_rotate(cr, p.lean);
    if (s.emblem) {
        Canvas cv;
        cv.cr = cr;
        cv.polarMark(red, 0, 0, 7.5, s.glow);
    }
    cairo_restore(cr);
}

void drawHead(cairo_t* cr, const Joints& j, const Pose& p, const Suit& s) {
    double hl = p.lean + p.head;
    P2 h = j.head;
    // neck
    seg(cr, j.neck + P2{0, 1}, h, 5 + kOutline * 2, pal::ink);
    // The neck goes down first, in the coordinates of the frame, so the head drawn afterwards
    // covers its upper end.
    seg(cr, j.neck + P2{0, 1}, h, 5, s.skin);
    cairo_save(cr);
    cairo_translate(cr, h.x, h.y);
    // From here on the coordinates are the head's own: origin at its centre, +x towards the face,
    // +y towards the chin. The details below follow the tilt without any further maths.
    cairo_rotate(cr, hl);
    // head: slightly egg-shaped
    cairo_save(cr);
    // The scale applies only while the arc is added to the path and is undone before the fill, so
    // it stretches the circle to an oval without affecting what follows.
    cairo_scale(cr, 1.0, 1.08);
    cairo_arc(cr, 0, 0, kHeadR + kOutline, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, pal::ink.r, pal::ink.g, pal::ink.b);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 1.08);
    cairo_arc(cr, 0, 0, kHeadR, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, s.skin.r, s.skin.g, s.skin.b);
    cairo_fill(cr);
    // hair cap over the back and top, fringe swept forward
    cairo_move_to(cr, 4.5, -8.2);
    cairo_curve_to(cr, 0, -11.5, -9, -10.5, -9.8, -2);
    cairo_curve_to(cr, -10.2, 3, -8, 7.5, -5, 9.2);
    cairo_curve_to(cr, -3.5, 4, -2.5, 0, -1, -2.5);
    cairo_curve_to(cr, 2, -5.2, 6, -4.5, 9.2, -2.5);
    cairo_curve_to(cr, 9.4, -5, 7.5, -7.2, 4.5, -8.2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, s.hair.r, s.hair.g, s.hair.b);
    cairo_fill(cr);
    if (s.hair_ == 1) {  // short dark spikes
        // Angles run from -2.6 to -0.8, which with y downwards sweeps from the back of the crown
        // to the front. Each spike is 0.45 wide and the next begins where it ends, so the bases
        // form a closed row. The colour is still the hair colour set for the cap.
        for (int k = 0; k < 5; ++k) {
            double a = -2.6 + k * 0.45;
            cairo_move_to(cr, std::cos(a) * 7, std::sin(a) * 7);
            cairo_line_to(cr, std::cos(a + 0.2) * 12.5, std::sin(a + 0.2) * 12.5);
            cairo_line_to(cr, std::cos(a + 0.45) * 7, std::sin(a + 0.45) * 7);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    if (s.hair_ == 2) {  // long hair over the shoulders
        cairo_move_to(cr, -9, -3);
        cairo_curve_to(cr, -12, 6, -10, 14, -6, 18);
        cairo_line_to(cr, -2, 10);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    if (!s.visor) {
        // eyes
        cairo_set_source_rgb(cr, pal::ink.r, pal::ink.g, pal::ink.b);
        cairo_arc(cr, 5.6, -0.6, 1.25, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.9);
        cairo_move_to(cr, 3.8, -3.2);
        cairo_line_to(cr, 7.8, -3.4);
        cairo_stroke(cr);
        cairo_move_to(cr, 5.0, 4.6);
        cairo_line_to(cr, 7.8, 4.3);
        cairo_stroke(cr);
        // Matches the save made before moving to the head's coordinates. The early return must
        // restore as well, or the context would stay shifted and tilted for the near arm drawn
        // next.
        cairo_restore(cr);
        return;
    }
    // visor over the eyes, glowing in her colour
    cairo_move_to(cr, -1.5, -1.8);
    cairo_line_to(cr, 9.6, -2.2);
    cairo_line_to(cr, 9.0, 1.4);
    cairo_line_to(cr, -1.0, 1.6);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, pal::ink.r, pal::ink.g, pal::ink.b);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, s.main.r, s.main.g, s.main.b);
    cairo_fill(cr);
    cairo_move_to(cr, 1.0, -1.0);
    cairo_line_to(cr, 8.6, -1.2);
    cairo_set_source_rgb(cr, s.glow.r, s.glow.g, s.glow.b);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws the whole figure in source-frame coordinates, where the ground is at kGround. Callers
// position and scale it through the context's transform.
void drawPose(cairo_t* cr, const Pose& p0, const Suit& look) {
    Pose p = p0;
    Joints j = solve(p);
    if (p.groundLock) {
        // The first solve serves only to find the lowest sole. If that lies at 150 and lift is 2,
        // dy is 145 - 2 - 150 = -7, and the second solve moves the figure up by 7. Shifting the
        // hip moves the joints by the same amount, so one correction is exact.
        double dy = kGround - p.lift - lowestY(j);
        p.y += dy;
        j = solve(p);
    }
    const Suit& s = look;
    const bool red = s.polarRed;
    cairo_save(cr);
    if (p.spin != 0) {
        // The pivot lies 8 pixels up the torso from the hip, near the middle of a tucked body, so
        // a spinning figure turns in place rather than swinging round her feet.
        P2 c = j.hip + P2{std::sin(p.lean), -std::cos(p.lean)} * 8;
        cairo_translate(cr, c.x, c.y);
        cairo_rotate(cr, p.spin);
        cairo_translate(cr, -c.x, -c.y);
    }
    // Painted from back to front: tail, far limbs, torso, near leg, head, near arm. The near arm
    // comes last so a raised hand passes in front of the face and chest.
    drawHair(cr, j, p, s);
    drawArm(cr, j, false, s, 0.62);
    drawLeg(cr, j, false, s, 0.62);
    drawTorso(cr, j, p, s, red);
    drawLeg(cr, j, true, s, 1.0);
    drawHead(cr, j, p, s);
    drawArm(cr, j, true, s, 1.0);
    cairo_restore(cr);
}

// ---- poses and sequences ----------------------------------------------------

Pose standPose() {
    // weight on the back leg, arms loose and slightly bent
    Pose p;
    // No y is set, because the ground lock is on by default and places the hip from the soles.
    p.lean = 0.03;
    p.head = -0.04;
    p.legF = {0.16, 0.10, 0.0};
    p.legB = {-0.12, 0.04, 0.0};
    p.armF = {0.22, 0.45, 0};
    p.armB = {-0.18, 0.35, 0};
    p.hairLift = 0.05;
    return p;
}

Pose readyPose() {
    // the story's cut-outs: feet apart, a fist up, ready to run
    Pose p;
    p.lean = 0.05;
    p.head = -0.08;
    p.legF = {0.32, 0.12, 0.05};
    p.legB = {-0.30, 0.06, 0.0};
    // Together with the lean of 0.05 the forearm points at 0.05 + 0.45 + 1.35 = 1.85 radians from
    // straight down. That is past the horizontal at 1.57, so the fist is held slightly upwards.
    p.armF = {0.45, 1.35, 0};
    p.armB = {-0.35, 0.7, 0};
    p.hairLift = 0.25;
    p.hairWave = 0.8;
    return p;
}

// One full stride per turn of ph, in radians. Everything here repeats after 2 pi, which is what
// lets the run frames loop without a seam.
Pose runPose(double ph) {
    Pose p;
    auto legAt = [](double q) {
        Limb l;
        l.a = 0.12 + 0.78 * std::sin(q);
        // The cosine is positive while the thigh swings forward, so the knee folds only on that
        // half of the stride, a little ahead of the swing. For the rest of it the bend stays at
        // 0.25, as the leg carries the weight.
        double c = std::max(0.0, std::cos(q + 0.35));
        l.b = 0.25 + 1.45 * std::pow(c, 1.4);
        l.f = 0.15 * std::sin(q);
        return l;
    };
    p.legF = legAt(ph);
    // Half a turn apart, so one leg swings forward while the other pushes back.
    p.legB = legAt(ph + M_PI);
    // The arm runs against the leg on its own side, hence the minus sign; the far arm does the
    // same with the far leg, which is half a turn away.
    p.armF = {-0.85 * std::sin(ph), 1.5, 0};
    p.armB = {0.85 * std::sin(ph), 1.5, 0};
    p.lean = 0.26;
    p.head = -0.16;
    p.hairLift = 0.82;
    p.hairWave = ph * 2;
    double s2 = std::sin(ph);
    // Lifts the soles off the ground twice per stride, when the legs are furthest apart. At ph =
    // pi / 2 it gives 3 * 0.65 = 1.95 pixels; near the passing position, where the squared sine is
    // below 0.35, it is zero.
    p.lift = 3.0 * std::max(0.0, s2 * s2 - 0.35);
    return p;
}

// Built like runPose with smaller swings and a straighter knee. lift stays 0, so a foot is on the
// ground in every walk frame.
Pose walkPose(double ph) {
    Pose p;
    auto legAt = [](double q) {
        Limb l;
        l.a = 0.05 + 0.42 * std::sin(q);
        double c = std::max(0.0, std::cos(q + 0.5));
        l.b = 0.08 + 0.75 * std::pow(c, 1.6);
        l.f = 0.1 * std::sin(q);
        return l;
    };
    p.legF = legAt(ph);
    p.legB = legAt(ph + M_PI);
    p.armF = {-0.42 * std::sin(ph), 0.35, 0};
    p.armB = {0.42 * std::sin(ph), 0.35, 0};
    p.lean = 0.06;
    p.head = -0.03;
    p.hairLift = 0.2;
    p.hairWave = ph;
    return p;
}

// t runs from 0 just after the peak to 1 before landing. The jumps and the flip finish in or blend
// towards this pose, so a change here affects the end of those sequences.
Pose fallPose(double t) {
    // after the peak: legs reach down for the landing, arms balance
    Pose p;
    p.groundLock = false;
    p.y = 84;
    p.lean = 0.12;
    p.head = -0.05;
    p.legF = {0.45 - 0.2 * t, 0.55 - 0.2 * t, 0.3};
    p.legB = {-0.15, 0.65, 0.2};
    p.armF = {2.0 - 0.5 * t, 0.35, 0};
    p.armB = {-0.9 + 0.2 * t, 0.5, 0};
    p.hairLift = 0.25;
    p.hairWave = 1.2 + t * 2;
    return p;
}

Pose jumpPose(int i) {  // i from 0 to 23
    double t = i / 23.0;
    Pose p;
    p.groundLock = false;
    p.y = 86;
    if (i < 4) {  // take-off: legs push, arms swing up
        double k = i / 3.0;
        Pose a = runPose(M_PI / 2);
        a.groundLock = false;
        // The run pose arrives with the ground lock on. It is released and given a hip height here
        // so that both ends of the blend are unlocked and the hip moves evenly from 88 to 86.
        a.y = 88;
        Pose b;
        b.groundLock = false;
        b.y = 86;
        b.lean = 0.18;
        b.legF = {0.9, 1.5, 0.2};
        b.legB = {-0.35, 0.4, -0.3};
        b.armF = {2.4, 0.3, 0};
        b.armB = {1.6, 0.4, 0};
        b.hairLift = 0.5;
        return lerp(a, b, smooth(k));
    }
    if (i < 12) {  // rising, knees drawn up
        // k goes from 0 at frame 4 to 1 at frame 11. At 0 the main angles equal the end of the
        // take-off, and at 1 they equal the top pose below, so edit these numbers together or the
        // jump will jerk at the joins.
        double k = (i - 4) / 7.0;
        Pose b;
        b.groundLock = false;
        b.y = 86 - 2 * std::sin(k * M_PI);
        b.lean = 0.18 - 0.06 * k;
        b.legF = {0.9 + 0.35 * std::sin(k * M_PI), 1.5 + 0.5 * std::sin(k * M_PI), 0.2};
        b.legB = {-0.35 + 0.7 * k, 0.4 + 1.2 * k, -0.1};
        b.armF = {2.4 - 0.4 * k, 0.3, 0};
        b.armB = {1.6 - 2.5 * k, 0.4 + 0.1 * k, 0};
        b.hairLift = 0.5 - 0.3 * k;
        b.hairWave = k * 3;
        return b;
    }
    double k = (i - 12) / 11.0;
    Pose top;
    top.groundLock = false;
    top.y = 86;
    top.lean = 0.12;
    top.legF = {0.9, 1.5, 0.2};
    top.legB = {0.35, 1.6, -0.1};
    top.armF = {2.0, 0.35, 0};
    top.armB = {-0.9, 0.5, 0};
    top.hairLift = 0.2;
    top.hairWave = 3;
    (void)t;
    // The factor 1.3 makes the blend complete early: it reaches 1 at k = 0.77, so frames 21 to 23
    // are the pure fall pose, which itself keeps moving with k.
    return lerp(top, fallPose(k), smooth(k * 1.3));
}

Pose jump2Pose(int i) {  // a forward somersault in the air
    // The three jumps share the first four frames, so they look identical at take-off and differ
    // only afterwards.
    if (i < 4) return jumpPose(i);
    // Frame 20 opens with fallPose(0.4), the pose the somersault's limbs are blended towards, and
    // frame 23 ends at fallPose(1.0).
    if (i >= 20) return fallPose((i - 20) / 3.0 * 0.6 + 0.4);
    double k = (i - 4) / 16.0;
    // Rises to a full tuck and opens again. The factor 1.15 with the cap brings it back to zero at
    // k = 0.87, so the limbs are unfolded by frame 18, before the sequence ends.
    double tuck = std::sin(std::min(1.0, k * 1.15) * M_PI);
    Pose t;
    t.groundLock = false;
    t.y = 86;
    t.lean = 0.3 * tuck + 0.12;
    t.head = 0.2 * tuck;
    t.legF = {0.9 + 0.9 * tuck, 1.2 + 1.2 * tuck, 0.3};
    t.legB = {0.6 + 0.9 * tuck, 1.3 + 1.1 * tuck, 0.3};
    t.armF = {2.2 - 1.2 * tuck, 0.3 + 0.9 * tuck, 0};
    t.armB = {1.4 - 0.6 * tuck, 0.4 + 0.9 * tuck, 0};
    t.hairLift = 0.6;
    t.hairWave = k * 8;
    t.spin = 2 * M_PI * smooth(k);
    Pose end = fallPose(0.4);
    return lerp(t, end, smooth((k - 0.85) / 0.15));
}

Pose jump3Pose(int i) {  // a split leap with arms thrown wide
    if (i < 4) return jumpPose(i);
    // Blends out of the last leap frame, found by calling this function again with 17. That call
    // takes the branch below, so the recursion is one level deep.
    if (i >= 18) return lerp(jump3Pose(17), fallPose((i - 17) / 6.0), smooth((i - 17) / 6.0));
    double k = (i - 4) / 13.0;
    double sp = std::sin(k * M_PI);
    Pose p;
    p.groundLock = false;
    p.y = 86 - 3 * sp;
    p.lean = 0.1 + 0.12 * sp;
    p.head = -0.12 * sp;
    // sp is 0 at both ends and peaks midway, where the knee bend drops from 1.5 to about 0.2 and
    // the front leg is almost straight. At k = 0 the limb angles equal those at the end of the
    // take-off.
    p.legF = {0.9 + 0.6 * sp, 1.5 - 1.3 * sp, 0.4};
    p.legB = {-0.35 - 0.9 * sp, 0.4 - 0.1 * sp, -0.2};
    p.armF = {2.4 - 0.6 * sp, 0.3 - 0.2 * sp, 0};
    p.armB = {1.6 - 3.6 * sp, 0.4 - 0.3 * sp, 0};
    p.hairLift = 0.55 + 0.3 * sp;
    p.hairWave = k * 5;
    return p;
}

Pose slidePose(int i) {  // surfing her own colour's conveyor: low, arms out
    // Divided by the number of frames, 11, and not by 10: frame 11 would equal frame 0, so the
    // slide loops without showing one pose twice. The hair phase makes two whole turns for the
    // same reason.
    double ph = 2 * M_PI * i / 11.0;
    Pose p;
    p.lean = 0.32 + 0.03 * std::sin(ph);
    p.head = -0.3;
    p.legF = {0.85, 1.35 + 0.06 * std::sin(ph), 0.25};
    p.legB = {-0.55, 1.05 + 0.06 * std::cos(ph), 0.2};
    p.armF = {1.35 + 0.12 * std::sin(ph), 0.25, 0};
    p.armB = {-1.45 + 0.1 * std::cos(ph), 0.2, 0};
    p.hairLift = 0.95;
    p.hairWave = ph * 2;
    return p;
}

Pose flipPose(int i) {  // her down direction turns over: a tucked somersault
    // This sequence plays once, so dividing by 9 gives its ten frames both end points, 0 and 1.
    double k = i / 9.0;
    double tuck = std::sin(k * M_PI);
    Pose p;
    p.groundLock = false;
    p.y = 86;
    p.lean = 0.2 + 0.4 * tuck;
    p.head = 0.15 * tuck;
    p.legF = {0.5 + 1.3 * tuck, 0.6 + 1.7 * tuck, 0.3};
    p.legB = {0.1 + 1.4 * tuck, 0.8 + 1.5 * tuck, 0.2};
    p.armF = {0.6 + 0.8 * tuck, 0.4 + 0.8 * tuck, 0};
    p.armB = {-0.6 + 1.8 * tuck, 0.4 + 0.8 * tuck, 0};
    p.hairLift = 0.5 + 0.3 * tuck;
    p.hairWave = k * 6;
    p.spin = 2 * M_PI * smooth(k);
    return lerp(p, fallPose(0.5), smooth((k - 0.8) / 0.2));
}

Pose boostPose() {  // a hoop fires her forward
    Pose p;
    p.groundLock = false;
    p.y = 90;
    // About 60 degrees forward. The head is tilted back by 0.75 to keep the face up, and the arm's
    // -2.0 becomes -0.95 once the lean is added, trailing behind her. The leg angles ignore the
    // lean and are given directly.
    p.lean = 1.05;
    p.head = -0.75;
    p.legF = {-0.35, 0.55, -0.6};
    p.legB = {-0.75, 0.25, -0.8};
    p.armF = {-2.0, 0.15, 0};
    p.armB = {-2.25, 0.1, 0};
    p.hairLift = 1.0;
    p.hairWave = 0.8;
    return p;
}

// The ranges add up as 19 + 10 + 1 + 24 + 24 + 24 + 11 + 1 = 114, which heroFrameCount must match.
// The position also fixes the frame's name, so inserting a frame renames the ones after it.
Pose coloredFrame(int i) {  // 0-based frame of the blue/red sheets
    if (i < 19) return runPose(2 * M_PI * i / 19.0);
    if (i < 29) return flipPose(i - 19);
    if (i < 30) return boostPose();
    if (i < 54) return jumpPose(i - 30);
    if (i < 78) return jump2Pose(i - 54);
    if (i < 102) return jump3Pose(i - 78);
    if (i < 113) return slidePose(i - 102);
    return standPose();
}

// run2walk (47), walk2stand (30), walk (30): one continuous gait phase, so
// run2walk flows into walk frame 1 and walk2stand starts where walk starts.
Pose walkFrame(int i) {
    if (i < 47) {
        const int n = 47;
        double rates[n], total = 0;
        for (int k = 0; k < n; ++k) {
            double w = smooth(k / double(n - 1));
            // The step per frame eases from that of a 19-frame stride to that of a 30-frame one,
            // so the cadence slows down along with the change of pose.
            rates[k] = lerp(2 * M_PI / 19, 2 * M_PI / 30, w);
            total += rates[k];
        }
        // The raw steps add up to about 2.02 turns. Scaling them by 2 / 2.02 makes exactly two,
        // and starting at minus two turns means that the frame after the last one would have phase
        // 0, where the walk cycle begins.
        double turns = std::round(total / (2 * M_PI));
        double fix = turns * 2 * M_PI / total;
        double ph = -turns * 2 * M_PI;
        for (int k = 0; k < i; ++k) ph += rates[k] * fix;
        double w = smooth(i / double(n - 1));
        return lerp(runPose(ph), walkPose(ph), w);
    }
    if (i < 77) {
        int k = i - 47;
        double t = k / 29.0;
        double ph = 0;
        // The steps shrink from a full walking step to little more than a fifth of one, so the
        // legs slow down while the pose settles.
        for (int q = 0; q < k; ++q) ph += 2 * M_PI / 30 * (1 - 0.8 * (q / 29.0));
        Pose w = walkPose(ph);
        // The factor 1.1 ends the blend early, so the last three of these 30 frames hold the
        // standing pose.
        return lerp(w, standPose(), smooth(t * 1.1));
    }
    return walkPose(2 * M_PI * (i - 77) / 30.0);
}

Pose framePose(HeroSheet s, int i) { return s == HeroSheet::Walk ? walkFrame(i) : coloredFrame(i); }

// ---- layout -----------------------------------------------------------------

HeroRect trimOf(HeroSheet s, int i) {
    // An alpha-only surface is enough, since only the covered area matters. The real frame is
    // drawn, rim included, so the trim allows for what will end up in the sheet.
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_A8, 175, 175);
    cairo_t* cr = cairo_create(surf);
    drawHeroFrame(cr, s, i);
    cairo_destroy(cr);
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surf);
    const unsigned char* d = cairo_image_surface_get_data(surf);
    // Rows can be padded: cairo aligns them to four bytes, so 175 one-byte pixels occupy 176.
    // Indexing by the width would drift by a byte per row.
    int stride = cairo_image_surface_get_stride(surf);
    int x0 = 175, y0 = 175, x1 = -1, y1 = -1;
    for (int y = 0; y < 175; ++y)
        for (int x = 0; x < 175; ++x)
            if (d[y * stride + x] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    cairo_surface_destroy(surf);
    // x1 is still -1 if nothing was painted. A single pixel in the middle keeps the size positive
    // for the packer.
    if (x1 < 0) return {87, 87, 1, 1};
    // one pixel of air, so the higher-resolution variants keep their soft edges
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(174, x1 + 1);
    y1 = std::min(174, y1 + 1);
    // Both ends are inclusive, hence the + 1: columns 35 to 121 make a width of 87.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A frame whose place is fixed: frame counts from 0, color is its rectangle in the source frame
// and tex its rectangle in the sheet, with the same width and height.
struct Forced {
    int frame;
    HeroRect color, tex;
};

// Rows the game's data is known to carry; the packer honours them exactly.
std::vector<Forced> forcedRows(HeroSheet s) {
    // The rightmost of these ends at 516 + 91 = 607, which leaves room for padding within 640, the
    // narrowest sheet computeHeroLayout tries. A row reaching further would need a larger starting
    // width.
    switch (s) {
        case HeroSheet::Blue: return {{0, {26, 31, 103, 115}, {2, 359, 103, 115}}};
        case HeroSheet::Red: return {{1, {30, 32, 99, 115}, {45, 240, 99, 115}}};
        case HeroSheet::Walk: return {{0, {36, 31, 91, 115}, {516, 123, 91, 115}}};
    }
    return {};
}

// Also true for rectangles that are merely closer than pad. With a pad of 2, one ending at 100 and
// another starting at 101 count as overlapping, while a start at 102 is accepted.
bool overlaps(const HeroRect& a, const HeroRect& b, int pad) {
    return a.x < b.x + b.w + pad && b.x < a.x + a.w + pad && a.y < b.y + b.h + pad && b.y < a.y + a.h + pad;
}

}  // namespace

// Must agree with the ranges in walkFrame, 47 + 30 + 30, and coloredFrame.
int heroFrameCount(HeroSheet s) { return s == HeroSheet::Walk ? 107 : 114; }

// The walk numbers start at 39, so frame 0 is run2walk_.039.png and frame 106 is
// run2walk_.145.png. The blue and red sheets both use the blu_ prefix, counted from 1.
std::string heroFrameName(HeroSheet s, int i) {
    char buf[40];
    if (s == HeroSheet::Walk) std::snprintf(buf, sizeof buf, "run2walk_.%03d.png", i + 39);
    else std::snprintf(buf, sizeof buf, "blu_.%03d.png", i + 1);
    return buf;
}

void drawHeroFrame(cairo_t* cr, HeroSheet s, int i) {
    // A thin light rim round the ink outline keeps her readable over dark,
    // busy backgrounds.
    Suit look = suitFor(s == HeroSheet::Red);
    // The figure is drawn to a layer of its own so that its combined shape can be reused as a
    // mask. Drawing the rim per limb would put light lines inside the body.
    cairo_push_group(cr);
    drawPose(cr, framePose(s, i), look);
    cairo_pattern_t* fig = cairo_pop_group(cr);
    RGB rim = mix(look.light, pal::white, 0.3);
    // Stamps the silhouette in the rim colour at eight directions, 1.1 pixels out. Where all eight
    // overlap, the opacity builds up to 1 - 0.78^8, about 0.86, and it fades outwards where fewer
    // reach, which gives a soft edge.
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4;
        cairo_save(cr);
        cairo_translate(cr, 1.1 * std::cos(a), 1.1 * std::sin(a));
        cairo_set_source_rgba(cr, rim.r, rim.g, rim.b, 0.22);
        cairo_mask(cr, fig);
        cairo_restore(cr);
    }
    cairo_set_source(cr, fig);
    cairo_paint(cr);
    // The pattern returned by cairo_pop_group belongs to the caller and has to be released here.
    cairo_pattern_destroy(fig);
}

namespace {

// Bottom-left fill of the trimmed frames into a sheet W wide: the fixed rows
// first, then the tallest frames first, each at the lowest free corner.
HeroSheetLayout packHeroFrames(HeroSheet s, const std::vector<HeroRect>& trims, int W) {
    const int n = heroFrameCount(s);
    const int pad = 2;
    HeroSheetLayout L;
    L.width = W;
    // Sized up front and filled by frame index, so the result is in frame order whatever order the
    // packer places things in.
    L.frames.resize(n);
    std::vector<bool> placed(n, false);
    std::vector<HeroRect> used;
    for (const Forced& f : forcedRows(s)) {
        L.frames[f.frame] = {heroFrameName(s, f.frame), f.tex, f.color};
        placed[f.frame] = true;
        // Registered before the search begins, so the other frames are packed around the fixed
        // ones.
        used.push_back(f.tex);
    }
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        if (!placed[i]) order.push_back(i);
    // Equal sizes keep their frame order because the sort is stable, so the same figure gives the
    // same layout on each run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return trims[a].h != trims[b].h ? trims[a].h > trims[b].h : trims[a].w > trims[b].w;
    });
    for (int i : order) {
        const HeroRect& t = trims[i];
        // Candidate positions are the sheet's corner and, for each rectangle already placed, the
        // spots to its right, directly below it, and below it at the left edge.
        std::vector<std::pair<int, int>> cand{{pad, pad}};
        for (const HeroRect& u : used) {
            cand.push_back({u.x + u.w + pad, u.y});
            cand.push_back({u.x, u.y + u.h + pad});
            cand.push_back({pad, u.y + u.h + pad});
        }
        // Smallest y first, then smallest x, so the first candidate that fits is the one nearest
        // the top of the sheet.
        std::sort(cand.begin(), cand.end(), [](auto& a, auto& b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        for (auto [x, y] : cand) {
            HeroRect r{x, y, t.w, t.h};
            // Only the width is limited; the sheet grows downwards as needed. The left-edge spot
            // under the deepest rectangle is free, and a trim is at most 175 wide, so a place is
            // found for each frame.
            if (x + t.w + pad > W) continue;
            bool ok = true;
            for (const HeroRect& u : used)
                if (overlaps(r, u, pad)) {
                    ok = false;
                    break;
                }
            if (!ok) continue;
            L.frames[i] = {heroFrameName(s, i), r, t};
            used.push_back(r);
            break;
        }
    }
    int h = 0;
    for (const HeroRect& u : used) h = std::max(h, u.y + u.h + pad);
    L.height = h;
    return L;
}

}  // namespace

// Draws every frame once to measure it, then packs those measurements at several widths. The
// figure itself is not drawn again for the different widths.
HeroSheetLayout computeHeroLayout(HeroSheet s) {
    const int n = heroFrameCount(s);
    std::vector<HeroRect> trims(n);
    for (int i = 0; i < n; ++i) trims[i] = trimOf(s, i);
    for (const Forced& f : forcedRows(s)) {
        HeroRect t = trims[f.frame];
        t = {t.x + 1, t.y + 1, t.w - 2, t.h - 2};  // without the pixel of air
        // This only warns. The fixed rectangle is used regardless, so a figure that has outgrown
        // it needs its pose or measures changed until the message goes away.
        if (t.x < f.color.x || t.y < f.color.y || t.x + t.w > f.color.x + f.color.w || t.y + t.h > f.color.y + f.color.h)
            std::fprintf(stderr, "artgen: frame %d of sheet %d (%d,%d %dx%d) overflows its fixed rectangle\n", f.frame + 1,
                         static_cast<int>(s), t.x, t.y, t.w, t.h);
    }
    // The sheet is as small as the packing allows: every width from 640 to
    // 2048 in steps of 64 is tried and the least area kept (the sheets are
    // decoded whole, so their area is the memory they take).
    HeroSheetLayout best;
    // A negative value marks that no width has been tried yet, so the first layout is accepted.
    long bestArea = -1;
    for (int W = 640; W <= 2048; W += 64) {
        HeroSheetLayout L = packHeroFrames(s, trims, W);
        const long area = long(L.width) * L.height;
        // The strict comparison keeps the narrower sheet when two widths give the same area.
        if (bestArea < 0 || area < bestArea) bestArea = area, best = std::move(L);
    }
    return best;
}

// Reads back the layout stored in the generated header instead of computing it, so the sheets can
// be drawn to match the table the header holds.
HeroSheetLayout committedHeroLayout(HeroSheet s) {
    HeroSheetLayout L;
#ifdef ARTGEN_HAVE_HERO_TABLE
    const heroineSheetData::Sheet& sh = s == HeroSheet::Blue  ? heroineSheetData::kBlue
                                        : s == HeroSheet::Red ? heroineSheetData::kRed
                                                              : heroineSheetData::kWalk;
    L.width = sh.width;
    L.height = sh.height;
    for (int i = 0; i < sh.count; ++i) {
        const auto& f = sh.frames[i];
        // The order differs from the generated struct: here the sheet rectangle comes first and
        // the source-frame rectangle second, while heroHeaderText writes them the other way round.
        L.frames.push_back({f.name,
                            {f.textureRect.x, f.textureRect.y, f.textureRect.width, f.textureRect.height},
                            {f.spriteColorRect.x, f.spriteColorRect.y, f.spriteColorRect.width, f.spriteColorRect.height}});
    }
#else
    (void)s;
#endif
    return L;
}

// The array must hold the blue, red and walk layouts in that order, as names and image paths are
// assigned by index.
std::string heroHeaderText(const HeroSheetLayout L[3]) {
    std::ostringstream o;
    o << "// Frame tables of the heroine's packed sheets \"sprites/player-blue.png\",\n"
         "// \"sprites/player-red.png\" and \"sprites/player-walk.png\".\n"
         "// Written by tools/artgen (artgen --write-header); the generator draws the\n"
         "// sheets from this table, so edit the figure and regenerate, not by hand.\n"
         "// Rectangles are in the base image's pixels; the \"@2\" and \"@4\" sheets are\n"
         "// the same layout at twice and four times the size.\n"
         "#pragma once\n\n"
         "namespace heroineSheetData {\n\n"
         "struct Rect {\n    int x, y, width, height;\n};\n\n"
         "struct Frame {\n    const char* name;\n    Rect spriteColorRect;  // where the stored pixels sit in the source frame\n"
         "    Rect textureRect;      // where they sit in the sheet image\n    int sourceWidth, sourceHeight;\n"
         "    bool spriteTrimmed, textureRotated;\n};\n\n"
         "struct Sheet {\n    const char* image;\n    int width, height;\n    const Frame* frames;\n    int count;\n};\n\n";
    const char* names[3] = {"Blue", "Red", "Walk"};
    const char* images[3] = {"sprites/player-blue.png", "sprites/player-red.png", "sprites/player-walk.png"};
    for (int k = 0; k < 3; ++k) {
        // These names form kBlue, kRed and kWalk, which committedHeroLayout refers to. Renaming
        // them here breaks the build once the header has been regenerated.
        o << "inline constexpr Frame k" << names[k] << "Frames[] = {\n";
        for (const auto& f : L[k].frames)
            o << "    {\"" << f.name << "\", {" << f.color.x << ", " << f.color.y << ", " << f.color.w << ", " << f.color.h
              << "}, {" << f.tex.x << ", " << f.tex.y << ", " << f.tex.w << ", " << f.tex.h << "}, 175, 175, true, false},\n";
        o << "};\n";
        // The Sheet entry follows its frame array because it points to it, and the count is
        // written from the same vector, so the two agree.
        o << "inline constexpr Sheet k" << names[k] << "{\"" << images[k] << "\", " << L[k].width << ", " << L[k].height
          << ", k" << names[k] << "Frames, " << L[k].frames.size() << "};\n\n";
    }
    o << "}  // namespace heroineSheetData\n";
    return o.str();
}

// Draws through drawPose directly, so these figures have the ink outline but not the light rim of
// the sheet frames.
void drawPerson(cairo_t* cr, Person who, double x, double feetY, double height, double facing, int pose) {
    // The in-game figure stands 113 source pixels from sole to crown.
    double k = height / 113.0;
    cairo_save(cr);
    cairo_translate(cr, x, feetY);
    // A facing of -1 mirrors the figure to look left. The factor multiplies the horizontal scale,
    // so magnitudes other than 1 would also stretch her.
    cairo_scale(cr, k * facing, k);
    // Transforms apply to the drawing in reverse order: the point (88, 145) between the feet goes
    // to the origin first, is then scaled, and lands on x and feetY. A height of 226 gives a scale
    // of 2.
    cairo_translate(cr, -kCenterX, -kGround);
    Pose p;
    // Numbers without a case stand still. The jump and boost poses have no ground lock, so their
    // soles do not rest on feetY.
    switch (pose) {
        case 1: p = runPose(0.9); break;
        case 2: p = jumpPose(8); break;
        case 3: p = slidePose(2); break;
        case 4: p = boostPose(); break;
        case 5: p = jump3Pose(10); break;
        case 6: p = walkPose(0.6); break;
        case 7: p = readyPose(); break;
        default: p = standPose(); break;
    }
    drawPose(cr, p, lookFor(who));
    cairo_restore(cr);
}

void drawHeroStanding(cairo_t* cr, double x, double feetY, double height, bool red, double facing, int pose) {
    drawPerson(cr, red ? Person::TeoniRed : Person::TeoniBlue, x, feetY, height, facing, pose);
}

}  // namespace art
