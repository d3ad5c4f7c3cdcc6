#pragma once
// The place of a list mode (story, tutorial, test) in its part list, with the
// copy taken at checkpoints. A respawn before any checkpoint of this level
// screen goes back to the level's start, not to a checkpoint of an earlier
// level screen: init and reset take a level-start snapshot for that case.
struct PartCursor {
    int cursor = 0;          // index (from 1) of the entry last handed out; 0 before the first
    int saved = 0;           // the cursor at the last checkpoint
    bool startPart = false;  // the mode's start part comes next

    void levelStart() {
        startCursor_ = cursor;
        startStartPart_ = startPart;
        checkpointTaken_ = false;
    }
    void setCheckpoint() {
        saved = cursor;
        checkpointTaken_ = true;
    }
    void loadCheckpoint() {
        if (checkpointTaken_) {
            cursor = saved;
        } else {
            cursor = startCursor_;
            startPart = startStartPart_;
        }
    }
    bool checkpointTaken() const { return checkpointTaken_; }

private:
    int startCursor_ = 0;
    bool startStartPart_ = false;
    bool checkpointTaken_ = false;
};
