#pragma once
// The results panel. In the story mode it plays a scripted reveal over the
// finished level's tile (the deaths of this play, then the unlocked
// objectives on a first clear, or the letters and orb taken on a replay) and
// offers retry, quit and continue (or next chapter). In the endless modes it
// shows the mode's picture and its top five scores with this run's score lit,
// and offers retry and quit at once. Nothing is built in the tutorial.
#include <optional>
#include <string>
#include <vector>

namespace resultsScreen {

// One entry of a reveal script.
struct ResultsStep {
    std::string state;   // the step kind
    std::string object;  // what it acts on ("" for none)
    double timing = 0;   // seconds
    std::string sound;   // played when the step starts ("" for none)
};
const std::vector<ResultsStep>& firstClearScript();
const std::vector<ResultsStep>& lettersScript();

void init(const std::string& modeName);
void show(std::optional<bool> chapterEnded, bool showLetters);
void update(double dt);
// "retry", "quit", "continue" or "nextChapter" once the panel has closed; it
// stays until the next show. Nothing while the panel's tweens run.
std::optional<std::string> getSelection();
// The map's start-of-level trigger: the level title for the current level.
void startLevel();
// The back key in the results state: the quit button; always taken.
std::optional<bool> backHandler();
bool isShowing();
void clean();
// The score format of the current mode.
std::string getPrefix();
std::string getSuffix();

// For tests.
bool isOffered();
bool isBusy();
// The five score rows as shown, and which one is lit (-1 for none).
std::vector<std::string> scoreRows();
int highlightedRow();
// The text objects by name ("levelTitle", "deathsLabel", "deathsCount",
// "unlockedLine", "replayLine", "lettersLabel", "specialLabel"): the text shown
// ("" when hidden).
std::string shownText(const std::string& name);

}  // namespace resultsScreen
