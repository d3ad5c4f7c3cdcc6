#pragma once
// A pooled two-image part: a group holding `body` (the coloured image) and,
// above it, `white` (its white silhouette), both at the group's origin. A
// borrower hides `white` when it takes one; a hit flash hides `body` and shows
// `white`, and the reverse ends it.
#include <memory>
#include <string>
#include "engine/Display.h"

class FlashableSprite : public eng::Group {
public:
    // Both children shown; the group itself is hidden (it is made for a pool).
    static std::shared_ptr<FlashableSprite> make(eng::Parent parent, const std::string& bodyPath,
                                                 const std::string& whitePath, double w, double h);
    eng::ImagePtr body;
    eng::ImagePtr white;
    const char* kind() const override { return "group"; }
};
using FlashableSpritePtr = std::shared_ptr<FlashableSprite>;
