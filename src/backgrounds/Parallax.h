#pragma once
// The parallax mechanism the backgrounds share: numbered layers that move by
// a share of the heroine's run, pieces placed by their bottom-left corner in
// screen units, and the three walks of a frame (move, reveal the incoming
// pieces, jump the passed ones right by their layer's wrap width). Nothing is
// made after the background's init: a passed piece comes back by jumping.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Display.h"

struct ParallaxLayer {
    double factor = 0;     // share of her x movement the pieces move left by
    double wrapWidth = 0;  // how far a passed piece jumps right; 0: it never comes back
    double cursor = 0;     // x of the layer's next piece
    double baseline = 0;   // y of the pieces' bottom edges
    double endLimit = -1;  // a layer-space x no jumped piece may end beyond; -1: none
};

struct BackgroundPiece {
    int layer = 0;
    double x = 0, y = 0, width = 0, height = 0;  // left and bottom edges, screen units
    double startX = 0, checkpoint = 0;
    // Its x in the layer's own unscrolled space: creation x plus every jump.
    double worldX = 0, startWorldX = 0, checkpointWorldX = 0;
    eng::DisplayObjectPtr view;  // the image, or the group of a two-image piece
    eng::ImagePtr bg1, bg2;      // a two-image piece's lower and upper image

    double right() const { return x + width; }
    // Moves the piece and its view.
    void setX(double nx) {
        x = nx;
        if (view) view->x = nx;
    }
    bool visible() const { return view && view->isVisible; }
    void setVisible(bool on) const {
        if (view) view->isVisible = on;
    }
};

// One row of a background's piece table: image, size, layer and the cursor's
// advance after the piece (none: the layer's next piece starts at the same x).
struct PieceRow {
    const char* path;
    double w, h;
    int layer;
    std::optional<double> advance;
};

namespace parallax {
// The heroine's body x along the level, or nothing while there is no heroine.
std::optional<double> heroX();
// Tests: answer this x instead of hers (nothing: hers again).
void setHeroXForTests(std::optional<double> x);
}  // namespace parallax

class Parallax {
public:
    // How a background's passed pieces behave.
    struct Rules {
        bool multiJump = false;  // jump as often as needed in one update (else once)
        bool retires = false;    // setCheckpoint retires passed pieces that can never jump again
        // One walk instead of the incoming and wrap walks, and no incoming list:
        // a piece shows once it reaches FAR_RIGHT and jumps once it has passed.
        bool singleWalk = false;
    };

    Parallax() = default;
    Parallax(const Parallax&) = delete;
    Parallax& operator=(const Parallax&) = delete;

    // A fresh mechanism with these layers (numbered from 1) and a group of its
    // own on top of the stage; everything of the previous run is dropped.
    void begin(Rules rules, std::vector<ParallaxLayer> layers);
    ParallaxLayer& layer(int n) { return layers_.at(static_cast<size_t>(n - 1)); }
    const ParallaxLayer& layer(int n) const { return layers_.at(static_cast<size_t>(n - 1)); }
    int numLayers() const { return static_cast<int>(layers_.size()); }
    eng::Group* group() const { return group_.get(); }

    // MAX_WIDTH x MAX_HEIGHT, centred on the screen, under every piece.
    eng::ImagePtr makeBackdrop(const std::string& path);
    // MAX_WIDTH wide from y top to y bottom (screen units, the same at every
    // aspect), under every piece: for a background whose pieces cover the
    // screen down to some row and leave gaps below it (a pit in the ground
    // looks down into it, not at the bare screen).
    eng::ImagePtr makeBackdrop(const std::string& path, double top, double bottom);
    // A piece of one image at w x h at the layer's cursor and baseline, hidden
    // and incoming; the cursor moves right by the advance when one is given.
    // With addAdvanceToWrap the advance also widens the layer's wrap width; with
    // previousToFront the piece made just before is brought to the front.
    BackgroundPiece& createObject(const std::string& path, double w, double h, int layerNum,
                                  std::optional<double> advance = std::nullopt, bool previousToFront = false);
    // Every row of a table, in order.
    void createObjects(std::span<const PieceRow> rows);
    // A piece of two images of one size, the second over the first.
    BackgroundPiece& createObject2(const std::string& path1, const std::string& path2, double w, double h,
                                   int layerNum, std::optional<double> advance = std::nullopt);
    bool addAdvanceToWrap = false;

    // Whether the piece may jump right by its layer's wrap width.
    bool mayJump(const BackgroundPiece& p) const;
    // Moves the piece right by its layer's wrap width, times over.
    void jump(BackgroundPiece& p, double times = 1) const;
    // How many wrap widths bring a passed piece back to the visible left
    // edge or past it, within its end limit (0 when it has not passed).
    double jumpsToReturn(const BackgroundPiece& p) const;
    // Those jumps, in one step.
    void jumpBack(BackgroundPiece& p) const;

    // Step 1 of a frame: d is her x movement since the last update (0 on the
    // first after begin() or forgetHeroX()); every piece moves left by d times
    // its factor, or by d in capture mode. Answers d.
    double move();
    // Moves every piece of the layer by dx (the airport's loop hold).
    void shiftLayer(int layerNum, double dx);
    // Step 2: incoming pieces whose left edge is at or left of FAR_RIGHT show.
    void incomingWalk();
    // Step 3: passed pieces jump right, hide and wait to come in again.
    void wrapWalk();
    // The whole frame: move, then the walks. Answers d.
    double step();
    void forgetHeroX() { lastHeroX_.reset(); }

    // Start snapshot of every piece.
    void snapshotStart();
    // Checkpoint snapshot of every piece (retiring passed ones under the rules).
    void snapshotCheckpoint();
    // Every piece back to its checkpoint snapshot, visibility recomputed; her
    // x is forgotten.
    void restoreCheckpoint();
    // The retired pieces come back, then every piece back to its start snapshot.
    void restoreStart();
    // Destroys the retired pieces.
    void destroyRetired();
    // Hides everything and removes the group.
    void clean();

    const std::vector<BackgroundPiece*>& pieces() const { return pieces_; }
    const std::vector<BackgroundPiece*>& incoming() const { return incoming_; }
    const std::vector<BackgroundPiece*>& retired() const { return retired_; }
    const eng::ImagePtr& backdrop() const { return backdrop_; }
    std::optional<double> lastHeroX() const { return lastHeroX_; }

private:
    BackgroundPiece& add(std::unique_ptr<BackgroundPiece> p, int layerNum, std::optional<double> advance);
    void placeAfterRestore();
    void dropFromIncoming(const BackgroundPiece* p);

    Rules rules_;
    std::vector<ParallaxLayer> layers_;
    eng::GroupPtr group_;
    eng::ImagePtr backdrop_;
    std::vector<std::unique_ptr<BackgroundPiece>> store_;
    std::vector<BackgroundPiece*> pieces_, incoming_, retired_;
    std::optional<double> lastHeroX_;
};
