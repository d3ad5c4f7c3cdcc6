// Scene registry: the scripts by cutscene number and by name.
#include "story/storyScenes.h"

namespace storyScenes {

// Ties scripts to identifiers in both directions: a cutscene number gives a script's address, and
// an address gives back the script's name. Both rest on the script functions returning a reference
// to one lasting object, so the pointers stay valid and can be compared.
const StoryScript* cutsceneScript(int n) {
    switch (n) {
        case 1: return &scene1();
        case 2: return &scene2();
        case 3: return &scene3();
        case 4: return &scene4();
        case 5: return &scene5();
        case 6: return &scene6();
        case 7: return &ending();
        default: return nullptr;
    }
}

std::string nameOf(const StoryScript* script) {
    const std::pair<const char*, const StoryScript& (*)()> named[] = {
        {"scene1", scene1},         {"scene2", scene2},           {"tutorialPrompts", tutorialPrompts},
        {"tutorialEnd", tutorialEnd}, {"level0Winch", level0Winch}, {"level0Escape", level0Escape},
        {"scene3", scene3},         {"scene4", scene4},           {"scene5LeadIn", scene5LeadIn},
        {"scene5", scene5},         {"scene6", scene6},           {"endingLeadIn", endingLeadIn},
        {"ending", ending}};
    // Compares addresses, not contents, so a null pointer or a copy of a script matches no entry.
    for (const auto& [name, fn] : named)
        if (&fn() == script) return name;
    return "";
}

}  // namespace storyScenes
