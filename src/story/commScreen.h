#pragma once
// The comm window: the radio dialogue between the heroine (the blue window
// above the centre) and her brother (the red window below), announced by a
// blinking banner at the lower right. The reader taps through the lines; when
// the last one is done the window closes and its selection tells the caller
// how to go on: "nextLevel" after dialogue 2, "continue" after 1 and 3.
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "story/StoryText.h"

struct CommLine {
    std::string panel;              // "top": the heroine; "bot": her brother
    std::vector<std::string> text;  // 1 to 6 rows of at most 43 characters
    bool interrupt = false;         // starts without a tap once nothing types; the other window stays
    std::optional<double> delay;    // seconds before the line begins to type
};
using CommDialogue = std::vector<CommLine>;

namespace commScreen {

inline constexpr int NUM_DIALOGUES = 3;
inline constexpr size_t MAX_ROW = 43;
// Dialogue 1..3 (the module's fixed data).
const CommDialogue& dialogue(int index);

// Builds the hidden window (only in the story and tutorial modes, or when
// forced, as the cutscene screen does).
void init(bool force = false);
// Opens dialogue 1..3 at its first line: at once, or after the banner's two
// blinks; in download mode the banner reads "INCOMING DOWNLOAD..." and the
// windows never open. A dialogue that cannot be shown (an unknown number, or
// no window built in this mode) closes at once with "continue".
void show(int index, bool openNow = false, bool download = false);
void update(double dt);
std::optional<std::string> getSelection();
void hide();
void clean();

// Tests: as at program start (the touch-armed flag lowered).
void resetModule();

// ---- what the window holds (tests and captures) ----
bool isBuilt();
const std::string& state();
int lineIndex();
eng::GroupPtr layer();
eng::TextPtr banner();
StoryText* topBox();
StoryText* bottomBox();

}  // namespace commScreen
