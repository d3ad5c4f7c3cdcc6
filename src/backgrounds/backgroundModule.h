#pragma once
// The background-module protocol: a parallax background that the level
// creates, drives and cleans, and whose images the loading screen preloads.
// Each background is a module (namespace bgCityscape, ...) with module-level
// state; module() answers its protocol object.
#include <optional>
#include <string>
#include <vector>

class BackgroundModule {
public:
    virtual ~BackgroundModule() = default;
    virtual const char* name() const = 0;

    // ---- drawn by the level ----
    // arg: only bgCityscape reads it (true: the intro strip of story level 0);
    // levelOffset: only bgAirport reads it.
    virtual void init(bool arg, double levelOffset) { (void)arg; (void)levelOffset; }
    virtual void show() {}
    virtual void update(double dt) { (void)dt; }
    virtual void startLevel() {}
    virtual void setCheckpoint() {}
    virtual void resetToCheckpoint() {}
    virtual void restartLevel() {}
    virtual void clean() {}

    // ---- preloaded by the loading screen ----
    // Back to the first image; bgCityscape chooses its list by arg.
    virtual void startPreload(bool arg) = 0;
    // The image under the cursor (the cursor moves on), or nothing once the
    // list is through (and again until the next startPreload).
    virtual std::optional<std::string> preload() = 0;
    // The length of the chosen list.
    virtual int getNumFiles() = 0;
};

// The background of that name ("bgCityscape", ..., "bgSpace"), or nothing.
BackgroundModule* findBackground(const std::string& name);
// Every background's name.
const std::vector<std::string>& backgroundNames();

// A preload list with its cursor: what every background's preload side is made of.
struct PreloadList {
    const std::vector<std::string>* list = nullptr;
    size_t cursor = 0;

    void start(const std::vector<std::string>& l) {
        list = &l;
        cursor = 0;
    }
    std::optional<std::string> next() {
        if (!list || cursor >= list->size()) return std::nullopt;
        return (*list)[cursor++];
    }
    int size() const { return list ? static_cast<int>(list->size()) : 0; }
};

// The level side of a background module: its namespace's functions.
struct BackgroundLevelSide {
    void (*init)(bool arg, double levelOffset) = nullptr;
    void (*show)() = nullptr;
    void (*update)(double dt) = nullptr;
    void (*startLevel)() = nullptr;
    void (*setCheckpoint)() = nullptr;
    void (*resetToCheckpoint)() = nullptr;
    void (*restartLevel)() = nullptr;
    void (*clean)() = nullptr;
};

// A background's protocol object: the level side forwards to its namespace,
// the preload side walks fixed image lists (bgCityscape has a second one for
// its argument).
class ListedBackground : public BackgroundModule {
public:
    ListedBackground(const char* name, const std::vector<std::string>& list,
                     const std::vector<std::string>* listWithArg, BackgroundLevelSide side)
        : name_(name), list_(list), listWithArg_(listWithArg), side_(side) {}
    const char* name() const override { return name_; }

    void init(bool arg, double levelOffset) override {
        if (side_.init) side_.init(arg, levelOffset);
    }
    void show() override {
        if (side_.show) side_.show();
    }
    void update(double dt) override {
        if (side_.update) side_.update(dt);
    }
    void startLevel() override {
        if (side_.startLevel) side_.startLevel();
    }
    void setCheckpoint() override {
        if (side_.setCheckpoint) side_.setCheckpoint();
    }
    void resetToCheckpoint() override {
        if (side_.resetToCheckpoint) side_.resetToCheckpoint();
    }
    void restartLevel() override {
        if (side_.restartLevel) side_.restartLevel();
    }
    void clean() override {
        if (side_.clean) side_.clean();
    }

    void startPreload(bool arg) override { cursor_.start(arg && listWithArg_ ? *listWithArg_ : list_); }
    std::optional<std::string> preload() override { return cursor_.next(); }
    int getNumFiles() override { return cursor_.list ? cursor_.size() : static_cast<int>(list_.size()); }

private:
    const char* name_;
    const std::vector<std::string>& list_;
    const std::vector<std::string>* listWithArg_;
    BackgroundLevelSide side_;
    PreloadList cursor_;
};
