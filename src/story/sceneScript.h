#pragma once
// What the scene tables are written with: a script is a list of commands,
// groups and "say" steps (show a box, wait for a touch, hide it).
#include <initializer_list>
#include <variant>

#include "story/StoryScript.h"

namespace storyScenes {

struct SayStep {
    int box;
};
inline SayStep say(int box) { return {box}; }

using SceneStep = std::variant<StoryCommand, StoryStep, SayStep>;

inline StoryScript build(std::initializer_list<SceneStep> steps) {
    StoryScript s;
    for (const auto& st : steps) {
        if (auto* t = std::get_if<SayStep>(&st)) {
            s.push_back(story::showText(t->box));
            s.push_back(story::waitForTouch());
            s.push_back(story::hideText(t->box));
        } else if (auto* c = std::get_if<StoryCommand>(&st)) {
            s.push_back(*c);
        } else {
            s.push_back(std::get<StoryStep>(st));
        }
    }
    return s;
}

}  // namespace storyScenes
