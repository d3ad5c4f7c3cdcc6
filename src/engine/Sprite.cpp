// Sprite sheets, sets and sprites. Frames are set by hand; nothing plays.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace eng {

// Numbers the cells row by row from the top left; leftover pixels make no frame. A texture of 512
// by 256 with factor 2 counts as 256 by 128, so 64 by 64 frames give 4 columns and 2 rows.
std::shared_ptr<SpriteSheet> SpriteSheet::fromGrid(const std::string& path, int frameW, int frameH, double drawScale) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->path_ = path;
    sheet->texture_ = textures::load(path, drawScale);
    // Keeps the divisions below from dividing by zero.
    frameW = std::max(frameW, 1);
    frameH = std::max(frameH, 1);
    int cols = 1, rows = 1;
    if (sheet->texture_.valid()) {
        // Frames are given in base pixels; a variant is factor times larger.
        int baseW = int(std::lround(sheet->texture_.width() / sheet->texture_.factor()));
        int baseH = int(std::lround(sheet->texture_.height() / sheet->texture_.factor()));
        // An image smaller than one frame, like one that failed to load, still gets a single
        // frame, so its sprites keep a size.
        cols = std::max(1, baseW / frameW);
        rows = std::max(1, baseH / frameH);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            SheetFrame f;
            f.x = c * frameW;
            f.y = r * frameH;
            f.w = f.colorW = f.sourceW = frameW;
            f.h = f.colorH = f.sourceH = frameH;
            sheet->frames_.push_back(f);
        }
    return sheet;
}

std::shared_ptr<SpriteSheet> SpriteSheet::fromFrames(const std::string& path, std::vector<SheetFrame> frames,
                                                     double drawScale) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->path_ = path;
    sheet->texture_ = textures::load(path, drawScale);
    sheet->frames_ = std::move(frames);
    return sheet;
}

// Counts from 1 and clamps: with 8 frames, 0 gives the first and 9 the eighth. The empty case
// returns a static, so the reference stays valid after the return.
const SheetFrame& SpriteSheet::frame(int index1) const {
    static const SheetFrame none;
    if (frames_.empty()) return none;
    int i = std::clamp(index1, 1, frameCount());
    return frames_[size_t(i - 1)];
}

// The frames stay, so sprites on this sheet keep their size; Sprite::draw() tests the flag and
// draws nothing rather than a placeholder.
void SpriteSheet::dispose() {
    texture_ = {};
    disposed_ = true;
}

SpriteSet::SpriteSet(SpriteSheetPtr sheet, int firstFrame, int count)
    : sheet_(std::move(sheet)), first_(std::max(firstFrame, 1)), count_(std::max(count, 1)) {}

void SpriteSet::addSequence(const std::string& name, int first, int count, double durationMs, int loopCount) {
    SpriteSequence seq{name, std::max(first, 1), std::max(count, 1), durationMs, loopCount};
    // A known name has its sequence replaced in place, so each name occurs once.
    for (auto& s : sequences_)
        if (s.name == name) {
            s = seq;
            return;
        }
    sequences_.push_back(seq);
}

// The pointer leads into the vector, so a later addSequence() can change or invalidate what it
// points to.
const SpriteSequence* SpriteSet::sequence(const std::string& name) const {
    for (const auto& s : sequences_)
        if (s.name == name) return &s;
    return nullptr;
}

Sprite::Sprite(SpriteSetPtr set) : set_(std::move(set)) {}

void Sprite::prepare(const std::string& sequenceName) {
    if (!set_) return;
    // An unknown name is stored as empty; frames then count over the whole set, unless a sequence
    // has the empty name.
    sequence_ = set_->sequence(sequenceName) ? sequenceName : std::string();
    frame_ = 1;
}

int Sprite::numFrames() const {
    if (!set_) return 1;
    if (auto* seq = set_->sequence(sequence_)) return seq->count;
    return set_->count();
}

// With a set starting at 5, a sequence starting at 3 with 4 frames, and frame_ at 2.7, the frame
// floors to 2; 5 + 2 - 1 = 6, plus 3 - 1 gives sheet frame 8.
int Sprite::sheetFrameIndex() const {
    if (!set_) return 1;
    // Fractional frames floor; anything out of range (0 included) clamps.
    double f = std::isfinite(frame_) ? std::floor(frame_) : 1;
    int n = numFrames();
    // Clamped as a double, because converting a huge value to int first would be undefined.
    int k = int(std::clamp(f, 1.0, double(n)));
    int idx = set_->firstFrame() + k - 1;
    if (auto* seq = set_->sequence(sequence_)) idx += seq->first - 1;
    int total = set_->sheet() ? set_->sheet()->frameCount() : 1;
    // A set or sequence may reach past the sheet, since only their lower bounds are checked when
    // they are made.
    return std::clamp(idx, 1, std::max(total, 1));
}

namespace {
// The sprite's box: the untrimmed source size for trimmed frames.
void frameSize(const SheetFrame& f, double& w, double& h) {
    if (f.trimmed) {
        w = f.sourceW;
        h = f.sourceH;
    } else {
        w = f.w;
        h = f.h;
    }
}
}  // namespace

// Follows the frame being shown, so the size can change with frame_ when frames differ.
double Sprite::width() const {
    if (!set_ || !set_->sheet()) return 0;
    double w, h;
    frameSize(set_->sheet()->frame(sheetFrameIndex()), w, h);
    return w;
}

double Sprite::height() const {
    if (!set_ || !set_->sheet()) return 0;
    double w, h;
    frameSize(set_->sheet()->frame(sheetFrameIndex()), w, h);
    return h;
}

std::optional<Bounds> Sprite::localBox() const {
    double w = width(), h = height();
    return Bounds{-w / 2, -h / 2, w / 2, h / 2};
}

Point Sprite::resolvePivot(RefPoint p) const { return DisplayObject::resolvePivot(p); }

void Sprite::draw(RenderContext& rc, const Matrix& m, double parentAlpha) const {
    double a = parentAlpha * alpha;
    if (!isVisible || !(a > 0) || !set_ || !set_->sheet()) return;
    const SpriteSheet& sheet = *set_->sheet();
    if (sheet.disposed()) return;
    const SheetFrame& f = sheet.frame(sheetFrameIndex());
    double bw, bh;
    frameSize(f, bw, bh);
    // Trimmed frames sit at their colour-rect offset inside the source box.
    double x0 = -bw / 2, y0 = -bh / 2;
    // With a source of 100 by 80 and a colour offset of 10, 5, the corner moves from -50, -40 to
    // -40, -35; a frame 60 wide then ends at x = 20.
    if (f.trimmed) {
        x0 += f.colorX;
        y0 += f.colorY;
    }
    double x1 = x0 + f.w, y1 = y0 + f.h;
    const TextureRef& tex = sheet.texture();
    if (!tex.valid()) {
        drawPlaceholder(rc, m, x0, y0, x1, y1, a);
        return;
    }
    // Only the source rectangle is scaled: at factor 2, a frame at x = 64 is read from texel 128,
    // while its box on the stage stays the same.
    double k = tex.factor();
    rc.drawImage(tex, f.x * k, f.y * k, f.w * k, f.h * k, m, x0, y0, x1, y1, Color{255, 255, 255, 255}, a,
                 blendMode);
}

std::string Sprite::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, " frame=%g sheetFrame=%d", frame_, sheetFrameIndex());
    std::string s = DisplayObject::describe();
    if (!sequence_.empty()) s += " sequence=\"" + sequence_ + "\"";
    s += buf;
    if (set_ && set_->sheet()) s += " sheet=\"" + set_->sheet()->path() + "\"";
    return s;
}

// Afterwards width() and height() give 0 and draw() returns early, as they test set_ first.
void Sprite::onRemoved() {
    // The sheet (and its texture) goes with its last sprite unless someone
    // else keeps it.
    set_.reset();
}

}  // namespace eng
