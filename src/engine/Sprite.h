#pragma once
// Sprite sheets, sprite sets and sprites. Frames are numbered from 1.
// Nothing plays by itself: the game sets every frame by hand.
#include <memory>
#include <string>
#include <vector>
#include "engine/Display.h"

namespace eng {

// One frame of a sheet, in pixels of the base (1x) image.
struct SheetFrame {
    int x = 0, y = 0, w = 0, h = 0;              // textureRect: where the frame lies in the image
    int colorX = 0, colorY = 0;                  // spriteColorRect: offset of the trimmed frame
    int colorW = 0, colorH = 0;                  //   inside its source box
    int sourceW = 0, sourceH = 0;                // spriteSourceSize: the untrimmed box
    bool trimmed = false;
    bool rotated = false;                        // always false here
    std::string name;
};

class SpriteSheet {
public:
    // Frames of frameW x frameH base pixels, left to right, top to bottom.
    // drawScale: the largest scale its sprites are drawn at, when below 1
    // (the image variant is chosen for it, see textures::load).
    static std::shared_ptr<SpriteSheet> fromGrid(const std::string& path, int frameW, int frameH,
                                                 double drawScale = 1);
    // Frames listed by hand (packed sheets). Trimmed frames are drawn at their
    // colour-rect offset inside a source box centred on the sprite origin.
    static std::shared_ptr<SpriteSheet> fromFrames(const std::string& path, std::vector<SheetFrame> frames,
                                                   double drawScale = 1);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    const SheetFrame& frame(int index1) const;  // clamped to 1..frameCount
    const TextureRef& texture() const { return texture_; }
    const std::string& path() const { return path_; }
    // Releases the texture now (sprites made from it draw nothing afterwards).
    void dispose();
    bool disposed() const { return disposed_; }

private:
    std::string path_;
    TextureRef texture_;
    std::vector<SheetFrame> frames_;
    bool disposed_ = false;
};
using SpriteSheetPtr = std::shared_ptr<SpriteSheet>;

struct SpriteSequence {
    std::string name;
    int first = 1;        // within the set, from 1
    int count = 1;
    double durationMs = 0;
    int loopCount = 0;    // 0 repeats for ever, 1 plays once
};

class SpriteSet {
public:
    // count frames of the sheet starting at firstFrame (1-based).
    SpriteSet(SpriteSheetPtr sheet, int firstFrame, int count);
    void addSequence(const std::string& name, int first, int count, double durationMs = 0, int loopCount = 0);
    const SpriteSequence* sequence(const std::string& name) const;
    const SpriteSheetPtr& sheet() const { return sheet_; }
    int firstFrame() const { return first_; }
    int count() const { return count_; }
private:
    SpriteSheetPtr sheet_;
    int first_ = 1, count_ = 0;
    std::vector<SpriteSequence> sequences_;
};
using SpriteSetPtr = std::shared_ptr<SpriteSet>;

class Sprite : public DisplayObject {
public:
    explicit Sprite(SpriteSetPtr set);
    // Select a sequence and show its frame 1 (an unknown name keeps the whole set).
    void prepare(const std::string& sequenceName);
    const std::string& sequence() const { return sequence_; }
    // 1-based within the current sequence (or the set when none was prepared).
    // Fractional frames are floored; out-of-range frames are clamped.
    double currentFrame() const { return frame_; }
    void setCurrentFrame(double f) { frame_ = f; }
    int numFrames() const;        // of the current sequence (or set)
    int sheetFrameIndex() const;  // the sheet frame now shown (1-based)
    const SpriteSetPtr& spriteSet() const { return set_; }

    double width() const override;   // the frame's source size
    double height() const override;
    std::optional<Bounds> localBox() const override;
    void draw(RenderContext& rc, const Matrix& m, double parentAlpha) const override;
    const char* kind() const override { return "sprite"; }
    std::string describe() const override;

protected:
    void onRemoved() override;
    Point resolvePivot(RefPoint p) const override;
    SpriteSetPtr set_;
    std::string sequence_;
    double frame_ = 1;
};
using SpritePtr = std::shared_ptr<Sprite>;

namespace display {
SpritePtr newSprite(Parent parent, const SpriteSetPtr& set);
}

}  // namespace eng
