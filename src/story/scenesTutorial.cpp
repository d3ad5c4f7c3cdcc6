// The prologue, the night after the tutorial, the tutorial's prompts and
// story level 0's scripts.
#include "story/storyScenes.h"

namespace storyScenes {

void loadScene1() {}
void loadScene2() {}
void loadTutorial() {}
void loadTutorial2() {}

const StoryScript& scene1() { static const StoryScript s; return s; }
const StoryScript& scene2() { static const StoryScript s; return s; }
const StoryScript& tutorialPrompts() { static const StoryScript s; return s; }
const StoryScript& tutorialEnd() { static const StoryScript s; return s; }
const StoryScript& level0Winch() { static const StoryScript s; return s; }
const StoryScript& level0Escape() { static const StoryScript s; return s; }

}  // namespace storyScenes
