/*
 * Plays one story level's boss fight frame by frame, driven by touches instead of a person. A
 * temporary resource folder narrows the level to its boss parts, a game is booted from that
 * folder, and each step sends the touches, logs them as script lines and runs one frame. The log
 * can be parsed back into acts keyed by frame, which is how a replay repeats a fight. Level, boss
 * and managers are process-wide state that a game resets on entry and exit, so only one game can
 * live at a time.
 */
#include "fight.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bosses/Boss.h"
#include "engine/Files.h"
#include "engine/InputScript.h"
#include "frame/main.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/spriteManager.h"

namespace fs = std::filesystem;

namespace fight {

namespace {
// The two x positions lie on either side of 240, where Script tells a jump from a switch. Separate
// ids keep a switch tap apart from a jump touch still held.
constexpr double kJumpX = 360, kSwitchX = 120, kTouchY = 160;
constexpr int kJumpId = 2, kSwitchId = 3;

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
}  // namespace

ArenaResources::ArenaResources(const std::string& resources, int level) {
    dir_ = eng::test::makeTempDir("bossfight");
    // Link targets must be absolute: a relative one would be resolved from the temporary folder,
    // not the working directory.
    const fs::path src = fs::absolute(resources);
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().filename() != "data") fs::create_directory_symlink(e.path(), fs::path(dir_) / e.path().filename());
    // A real directory, not a link, so that storyParts.txt can differ while its neighbours stay
    // shared.
    fs::create_directory(fs::path(dir_) / "data");
    for (const auto& e : fs::directory_iterator(src / "data"))
        if (e.path().filename() != "storyParts.txt")
            fs::create_symlink(e.path(), fs::path(dir_) / "data" / e.path().filename());
    std::ifstream in(src / "data" / "storyParts.txt");
    std::ofstream out(fs::path(dir_) / "data" / "storyParts.txt");
    // The colon keeps level 1 from matching the line of level 10.
    const std::string prefix = std::to_string(level) + ":";
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) {
            out << line << "\n";
            continue;
        }
        std::stringstream entries(line.substr(prefix.size()));
        std::string entry, kept;
        // For level 10, "10: street, boss1/a, boss1/b" becomes "10: boss1/a, boss1/b"; a level
        // with no boss entry keeps just "10:".
        while (std::getline(entries, entry, ',')) {
            entry = trim(entry);
            if (entry.rfind("boss", 0) == 0) kept += (kept.empty() ? " " : ", ") + entry;
        }
        out << prefix << kept << "\n";
    }
}

ArenaResources::~ArenaResources() { eng::test::removeTree(dir_); }

Game::Game(const std::string& resources, int level, uint64_t seed, bool render) : level_(level) {
    eng::Config c = eng::test::Harness::defaultConfig();
    c.render = render;
    c.seed = seed;
    c.resources = resources;
    h_ = std::make_unique<eng::test::Harness>(c);
    eng::files::setResourceRoot(resources);
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeStory", level));
    // Gives up quietly after 3000 frames; inLevel() tells whether the level came up.
    for (int i = 0; i < 3000 && !inLevel(); ++i) h_->frame();
}

Game::~Game() {
    if (level::getState()) level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    levelManager::resetForTests();
    // The harness goes last, after everything that was started on top of it.
    h_.reset();
}

void Game::step(const std::vector<Act>& acts) {
    // Touches are stamped with the frame about to run: at frame 99 a press is logged as "100 touch
    // began 360 160 2".
    const long f = frame() + 1;
    for (Act a : acts) {
        auto line = [&](const char* phase, double x, int id) {
            std::ostringstream s;
            s << f << " touch " << phase << " " << x << " " << kTouchY << " " << id;
            script_.push_back(s.str());
            h_->touch(phase, x, kTouchY, id);
        };
        if (a == Act::Press) line("began", kJumpX, kJumpId);
        if (a == Act::Release) line("ended", kJumpX, kJumpId);
        // A switch is a whole tap within one frame, while a press stays down until its release.
        if (a == Act::Switch) {
            line("began", kSwitchX, kSwitchId);
            line("ended", kSwitchX, kSwitchId);
        }
    }
    h_->frame();
    const std::string s = bossState();
    // Latched, because bossState() turns empty once there is no current boss, and won() is asked
    // later.
    if (s == "exploding" || s == "dead") destroyed_ = true;
}

long Game::frame() const { return eng::app::frameNumber(); }
bool Game::inLevel() const { return level::getState().has_value() && level::getPlayer(); }
bool Game::dead() const { return level::isPlayerDead() || level::getState() == "deadWait"; }

std::string Game::bossState() const {
    Boss* b = level::getCurrentBoss();
    return b ? b->state() : std::string();
}

double Game::bossHealth() const {
    Boss* b = level::getCurrentBoss();
    return b ? b->getHealth() : -1;
}

bool Game::won() const { return destroyed_ && level::getState() == "results"; }

Script::Script(const std::string& text) {
    eng::script::Parsed p = eng::script::parse(text, "witness");
    for (const eng::script::Line& l : p.lines) {
        if (l.verb != "touch" || l.args.size() < 4) continue;
        const bool jump = std::stod(l.args[1]) >= 240;
        // A switch's end adds nothing, since Act::Switch already covers both halves of the tap.
        if (jump)
            acts_[l.frame].push_back(l.args[0] == "began" ? Act::Press : Act::Release);
        else if (l.args[0] == "began")
            acts_[l.frame].push_back(Act::Switch);
    }
}

std::vector<Act> Script::actsBefore(long frame) const {
    auto it = acts_.find(frame);
    return it == acts_.end() ? std::vector<Act>{} : it->second;
}

bool replay(const std::string& resources, int level, const std::string& text, long maxFrames, std::string* report,
            const std::string& shots) {
    Script script(text);
    ArenaResources arena(resources, level);
    // Declared after the arena, so the game is destroyed before its folder is removed.
    Game g(arena.dir(), level, 1, !shots.empty());
    const long start = g.frame();
    std::string state;
    long since = 0;
    while (g.frame() - start < maxFrames && !g.won()) {
        g.step(script.actsBefore(g.frame() + 1));
        if (shots.empty()) continue;
        const std::string now = g.bossState();
        if (now != state) state = now, since = 0;
        ++since;
        // The count is 1 on a state's first frame, so captures fall on its frames 60, 300, 600 and
        // so on.
        if (!state.empty() && (since == 60 || since % 300 == 0)) {
            std::ostringstream name;
            name << shots << "/level" << level << "_" << g.frame() - start << "_" << state << ".png";
            g.capture(name.str());
        }
    }
    if (report) {
        std::ostringstream s;
        s << "frames " << g.frame() - start << ", boss " << g.bossState() << " health " << g.bossHealth()
          << ", level " << level::getState().value_or("none");
        *report = s.str();
    }
    return g.won();
}

}  // namespace fight
