#pragma once
// The story mode: one flat list of parts through story level 0 and levels 1
// to 50, each level's own parts followed by the three transition parts.
#include <string>
#include <vector>
#include "level/modeModule.h"
#include "level/partCursor.h"

class ModeStory : public ModeModule {
public:
    ModeStory();

    void init(std::optional<int> arg) override;
    std::optional<std::string> getNextPart() override;
    void reset() override;
    std::optional<ModeProperties> properties() const override;
    void setCheckpoint() override { cursor_.setCheckpoint(); }
    void loadCheckpoint() override { cursor_.loadCheckpoint(); }
    void levelComplete(int n) override;
    void saveResults() override {}
    std::optional<double> getLevelOffset() const override { return levelOffset_; }
    std::optional<BackgroundChoice> getBackground(int levelNum) const override;
    void setLevelNum(int n) override;

    const std::vector<std::string>& partList() const { return parts_; }
    const PartCursor& cursor() const { return cursor_; }

    // Where the own parts of the levels the game does not list itself are read.
    static constexpr const char* kStoryPartsPath = "data/storyParts.txt";
    // The whole story part list, the data file read now.
    static std::vector<std::string> buildPartList();

private:
    void skipLevel();

    std::vector<std::string> parts_;
    PartCursor cursor_;
    double levelOffset_ = 0;
};
