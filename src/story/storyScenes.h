#pragma once
// The story scenes: each scene's loader builds its panels and text boxes in
// the story layer, and its scripts are data tables built once per run.
#include <string>

#include "story/StoryScript.h"

namespace storyScenes {

// Loaders (they fill the story layer that storyManager::init is building).
void loadScene1();
void loadScene2();
void loadTutorial();
void loadTutorial2();
void loadScene3();
void loadScene4();
void loadScene5();
void loadScene6();
void loadEnding();

// Scripts.
const StoryScript& scene1();
const StoryScript& scene2();
const StoryScript& tutorialPrompts();  // the crane script of the tutorial
const StoryScript& tutorialEnd();      // runs on into scene 2
const StoryScript& level0Winch();
const StoryScript& level0Escape();
const StoryScript& scene3();
const StoryScript& scene4();
const StoryScript& scene5LeadIn();  // runs on into scene 5
const StoryScript& scene5();
const StoryScript& scene6();
const StoryScript& endingLeadIn();  // runs on into the ending
const StoryScript& ending();

// The script of cutscene 1..7, or nullptr outside.
const StoryScript* cutsceneScript(int n);
// A script's name for traces ("scene3", "tutorialPrompts", ...), or "".
std::string nameOf(const StoryScript* script);

}  // namespace storyScenes
