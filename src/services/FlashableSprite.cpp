/*
 * Builds a body image and a white one in a new group, white second so that it lies on top, and
 * hides just the group, leaving both images shown.
 */
#include "services/FlashableSprite.h"

std::shared_ptr<FlashableSprite> FlashableSprite::make(eng::Parent parent, const std::string& bodyPath,
                                                       const std::string& whitePath, double w, double h) {
    auto fs = std::make_shared<FlashableSprite>();
    if (parent.group)
        parent.group->insert(fs);
    else
        eng::display::stage().insert(fs);
    fs->body = eng::display::newImage(fs, bodyPath, w, h);
    fs->white = eng::display::newImage(fs, whitePath, w, h);
    fs->body->name = "body";
    fs->white->name = "white";
    fs->isVisible = false;
    return fs;
}
