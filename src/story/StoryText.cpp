/*
 * Reveals a block of text lines step by step, driven wholly by the owner's calls to update. A run
 * goes from start, which lays out the full text to measure it and then blanks or covers it,
 * through ticks in update that advance the line and character counters, to finish, which ends the
 * run and stops the typing sound. The owner can cut the reveal short with showAll, and hide drops
 * the text objects so that a later start builds new ones.
 */
#include "story/StoryText.h"

#include <algorithm>

#include "frame/global.h"
#include "services/audioManager.h"

namespace {

const char* const TYPE_SOUND = "text_type";
// A timer this close to 0 counts as run out: the frame step of a 60 fps clock
// is 1/60 s only up to rounding, and a tick must not slip to every other frame.
constexpr double TIMER_EPSILON = 1e-9;

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points.
bool isLead(unsigned char c) { return (c & 0xC0) != 0x80; }

}  // namespace

int StoryText::charCount(const std::string& s) {
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [](char c) { return isLead(static_cast<unsigned char>(c)); }));
}

// Cuts just before the lead byte of character n + 1, so a multi-byte character is never split; a
// string of n characters or fewer comes back whole.
std::string StoryText::firstChars(const std::string& s, int n) {
    if (n <= 0) return {};
    int seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isLead(static_cast<unsigned char>(s[i]))) {
            if (seen == n) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

StoryText::StoryText(std::vector<std::string> lines, double x, double y, std::optional<std::string> clr,
                     std::optional<std::string> align, bool blackBox, std::optional<double> fontSize, bool noSound)
    : lines_(std::move(lines)),
      x_(x),
      y_(y),
      clr_(std::move(clr)),
      align_(align.value_or("center")),
      blackBox_(blackBox),
      fontSize_(fontSize),
      noSound_(noSound),
      group_(std::make_shared<eng::Group>()) {
    group_->isVisible = false;
    group_->name = "storyText";
}

StoryText::~StoryText() {
    // The owner may already have removed the group or the parent that held it, hence the checks.
    if (group_ && !group_->isRemoved() && group_->parent()) group_->removeSelf();
}

void StoryText::start() { start(lines_); }

void StoryText::start(const std::vector<std::string>& lines) {
    const double s = fontSize();
    const double n = static_cast<double>(lines.size());
    const bool left = align_ == "left";
    textGroup_ = eng::display::newGroup(group_);
    textLines_.clear();
    fullTexts_.clear();
    blackBoxes_.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        double cy = y_ + static_cast<double>(i) * s;
        // Centres the block on y_: three lines of size 12 sit at -12, 0 and +12 from it.
        if (!left) cy -= (n - 1) * s / 2;
        auto t = eng::display::newText(textGroup_, lines[i], x_, cy, global::STORY_FONT, s);
        if (clr_ == "red")
            t->setTextColor(238, 188, 195);
        else if (clr_ == "blue")
            t->setTextColor(200, 218, 255);
        // an ink rim keeps the pale letters readable over a bright picture
        t->setOutline(0.75, global::TEXT_INK[0], global::TEXT_INK[1], global::TEXT_INK[2]);
        // Measured while the line still holds its full text; once it is blanked, the width no
        // longer gives the centred line's left edge.
        const double w = t->width();
        const double leftEdge = left ? x_ : x_ - w / 2;
        // From now on the line keeps its left edge while its text changes.
        t->setReferencePoint(eng::RefPoint::CenterLeft);
        t->x = leftEdge;
        t->y = cy;
        textLines_.push_back(t);
        fullTexts_.push_back(lines[i]);
    }
    if (blackBox_) {
        for (const auto& t : textLines_) {
            const double w = t->width(), h = t->height();
            auto cover = eng::display::newRect(textGroup_, t->x, t->y - h / 2, w, h);
            cover->setFillColor(0, 0, 0);
            // Anchored on the right, a narrowing cover uncovers the text from its left end.
            cover->setReferencePoint(eng::RefPoint::CenterRight);
            blackBoxes_.push_back(cover);
        }
    } else {
        for (const auto& t : textLines_) t->setText("");
    }
    group_->isVisible = true;
    state_ = "type";
    timer_ = 0;
    charCnt_ = 1;
    lineCnt_ = 1;
}

// Must follow start, which sets the timer back to 0 and would wipe out the delay.
void StoryText::setDelay(std::optional<double> seconds) {
    if (seconds) timer_ += *seconds;
}

void StoryText::finish() {
    state_ = "done";
    audioManager::stopSound(TYPE_SOUND);
}

void StoryText::update(double dt) {
    if (state_ != "type") return;
    timer_ -= dt;
    if (timer_ > TIMER_EPSILON) return;
    if (!noSound_) audioManager::playSound(TYPE_SOUND);
    const size_t i = static_cast<size_t>(lineCnt_ - 1);
    if (i >= textLines_.size()) {
        finish();  // a block of no lines is revealed at its first tick
    } else if (blackBox_) {
        auto& cover = blackBoxes_[i];
        // A cover 25 wide goes to 15, then 5, and is hidden on the third tick.
        if (cover->width() <= COVER_STEP) {
            cover->isVisible = false;
            if (++lineCnt_ > static_cast<int>(textLines_.size())) finish();
        } else {
            cover->setWidth(cover->width() - COVER_STEP);
        }
    } else {
        const std::string& full = fullTexts_[i];
        // A line of 10 characters shows 1, then 5, then all 10: after the third tick's 9 the
        // counter reaches 13, past the end, so the full text is set at once.
        textLines_[i]->setText(firstChars(full, charCnt_));
        charCnt_ += CHARS_PER_TICK;
        if (charCnt_ > charCount(full)) {
            textLines_[i]->setText(full);
            charCnt_ = 1;
            if (++lineCnt_ > static_cast<int>(textLines_.size())) finish();
        }
    }
    // Set afresh, not added to, so a long frame is not made up for by extra ticks.
    timer_ = TICK;
}

void StoryText::showAll() {
    for (size_t i = 0; i < textLines_.size(); ++i) textLines_[i]->setText(fullTexts_[i]);
    for (const auto& cover : blackBoxes_) cover->isVisible = false;
    finish();
}

void StoryText::hide() {
    group_->isVisible = false;
    if (textGroup_) textGroup_->removeSelf();
    textGroup_.reset();
    textLines_.clear();
    fullTexts_.clear();
    blackBoxes_.clear();
    audioManager::stopSound(TYPE_SOUND);
    state_ = "done";
}
