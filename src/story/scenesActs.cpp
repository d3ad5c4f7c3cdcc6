// The act intros, the vat, the airport and the ending.
#include "story/storyScenes.h"

namespace storyScenes {

void loadScene3() {}
void loadScene4() {}
void loadScene5() {}
void loadScene6() {}
void loadEnding() {}

const StoryScript& scene3() { static const StoryScript s; return s; }
const StoryScript& scene4() { static const StoryScript s; return s; }
const StoryScript& scene5LeadIn() { static const StoryScript s; return s; }
const StoryScript& scene5() { static const StoryScript s; return s; }
const StoryScript& scene6() { static const StoryScript s; return s; }
const StoryScript& endingLeadIn() { static const StoryScript s; return s; }
const StoryScript& ending() { static const StoryScript s; return s; }

}  // namespace storyScenes
