#pragma once
// StoryText: a block of text lines that reveals itself while the looped
// "text_type" sound plays, either typed out a few characters at a time or
// uncovered by black boxes that shrink from the left. It has no timers of its
// own: it moves only when its owner calls update, once per frame, and its
// owner inserts its group where it belongs.
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"

class StoryText {
public:
    static constexpr double DEFAULT_SIZE = 12;
    static constexpr int CHARS_PER_TICK = 4;
    static constexpr double COVER_STEP = 10;  // units a cover shrinks per tick
    static constexpr double TICK = 1.0 / 60;  // seconds between ticks, at most one per update

    // clr "red" or "blue" colours the text (anything else: white); align "left"
    // or centred (any other value); fontSize absent: 12.
    StoryText(std::vector<std::string> lines, double x, double y, std::optional<std::string> clr = std::nullopt,
              std::optional<std::string> align = std::nullopt, bool blackBox = false,
              std::optional<double> fontSize = std::nullopt, bool noSound = false);
    ~StoryText();
    StoryText(const StoryText&) = delete;
    StoryText& operator=(const StoryText&) = delete;

    const eng::GroupPtr& getDisplayObject() const { return group_; }

    // Lays out the given lines (or the block's own) in a new text group and
    // begins the reveal from the first line.
    void start();
    void start(const std::vector<std::string>& lines);
    // Adds to the time before the first tick; nothing without a value.
    void setDelay(std::optional<double> seconds);
    void update(double dt);
    // True while revealing, the delay before the first tick included.
    bool isPlaying() const { return state_ == "type"; }
    void showAll();
    void hide();
    double getAlpha() const { return group_->alpha; }
    void setAlpha(double alpha) { group_->alpha = alpha; }
    void setNoSound() { noSound_ = true; }

    // ---- what the block holds (owners' checks and tests) ----
    const std::vector<std::string>& lines() const { return lines_; }
    double x() const { return x_; }
    double y() const { return y_; }
    const std::optional<std::string>& clr() const { return clr_; }
    const std::string& align() const { return align_; }
    bool blackBox() const { return blackBox_; }
    double fontSize() const { return fontSize_.value_or(DEFAULT_SIZE); }
    bool hasFontSize() const { return fontSize_.has_value(); }
    bool noSound() const { return noSound_; }
    const std::string& state() const { return state_; }
    int charCnt() const { return charCnt_; }
    int lineCnt() const { return lineCnt_; }
    double timer() const { return timer_; }
    const std::vector<eng::TextPtr>& textLines() const { return textLines_; }
    const std::vector<std::string>& fullTexts() const { return fullTexts_; }
    const std::vector<eng::RectPtr>& blackBoxes() const { return blackBoxes_; }

    // Characters of a UTF-8 string (code points, not bytes), and its first n.
    static int charCount(const std::string& s);
    static std::string firstChars(const std::string& s, int n);

private:
    void finish();

    std::vector<std::string> lines_;
    double x_, y_;
    std::optional<std::string> clr_;
    std::string align_;
    bool blackBox_;
    std::optional<double> fontSize_;
    bool noSound_;
    std::string state_ = "init";
    int charCnt_ = 1;
    int lineCnt_ = 1;
    double timer_ = 0;
    eng::GroupPtr group_;
    eng::GroupPtr textGroup_;
    std::vector<eng::TextPtr> textLines_;
    std::vector<std::string> fullTexts_;
    std::vector<eng::RectPtr> blackBoxes_;
};
