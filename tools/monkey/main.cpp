// monkey: writes a seeded random --input script for `kivexe --headless`:
// touches in every phase with several fingers, on the game's buttons and off
// them, back and menu keys, suspend and resume.
//   monkey --seed S --events N [--fingers F] [--from FRAME] > input.txt
// --from: the first frame that gets an event (default 10, after the game's
// loading screen), for a run that a script has brought somewhere first.
// The same seed always gives the same script, so a failing run replays.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Where buttons sit on the 480 x 320 screen: the pause overlay's three areas,
// the HUD's pause and skip corners, the two halves that jump and switch, the
// results panel's and the menus' usual rows. Touches land near these half of
// the time.
constexpr std::array<std::array<double, 2>, 16> HOT = {{{134, 266}, {240, 266}, {346, 266}, {456, 22}, {24, 22},
                                                          {60, 160}, {420, 160}, {240, 160}, {240, 220}, {240, 290},
                                                          {120, 290}, {360, 290}, {400, 60}, {80, 60}, {240, 40},
                                                          {300, 120}}};

struct Finger {
    bool down = false;
    double x = 0, y = 0;
};

}  // namespace

int main(int argc, char** argv) {
    unsigned long seed = 1;
    long events = 10000;
    int fingers = 4;
    long from = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--seed") seed = std::strtoul(argv[i + 1], nullptr, 10);
        else if (a == "--events") events = std::strtol(argv[i + 1], nullptr, 10);
        else if (a == "--fingers") fingers = std::atoi(argv[i + 1]);
        else if (a == "--from") from = std::strtol(argv[i + 1], nullptr, 10);
    }
    if (fingers < 1 || fingers > 10 || events < 0 || from < 1) {
        std::fprintf(stderr, "usage: monkey --seed S --events N [--fingers 1..10] [--from FRAME]\n");
        return 2;
    }
    std::mt19937_64 rnd(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rnd) < p; };
    auto place = [&](Finger& f) {
        if (chance(0.5)) {
            const auto& h = HOT[std::uniform_int_distribution<size_t>(0, HOT.size() - 1)(rnd)];
            f.x = h[0] + std::normal_distribution<double>(0, 12)(rnd);
            f.y = h[1] + std::normal_distribution<double>(0, 12)(rnd);
        } else {
            f.x = std::uniform_real_distribution<double>(-20, 500)(rnd);
            f.y = std::uniform_real_distribution<double>(-20, 340)(rnd);
        }
    };
    std::array<Finger, 10> hand{};
    bool suspended = false;
    long written = 0;
    // The game starts after its loading screen: nothing before frame 10.
    for (long frame = from; written < events; ++frame) {
        if (chance(0.45)) continue;  // a quiet frame
        int n = std::uniform_int_distribution<int>(1, 3)(rnd);
        for (int k = 0; k < n && written < events; ++k) {
            const double roll = std::uniform_real_distribution<double>(0, 1)(rnd);
            if (roll < 0.004) {
                std::printf("%ld %s\n", frame, suspended ? "resume" : "suspend");
                suspended = !suspended;
            } else if (roll < 0.02) {
                // Back on the title page quits the game, ending the run.
                const char* key = chance(0.5) ? "back" : "menu";
                std::printf("%ld key %s down\n%ld key %s up\n", frame, key, frame, key);
                ++written;
            } else {
                const int id = std::uniform_int_distribution<int>(1, fingers)(rnd);
                Finger& f = hand[static_cast<size_t>(id - 1)];
                const char* phase;
                if (!f.down) {
                    place(f);
                    phase = "began";
                    f.down = true;
                } else if (chance(0.5)) {
                    f.x += std::normal_distribution<double>(0, 25)(rnd);
                    f.y += std::normal_distribution<double>(0, 25)(rnd);
                    phase = "moved";
                } else {
                    phase = chance(0.9) ? "ended" : "cancelled";
                    f.down = false;
                }
                std::printf("%ld touch %s %.1f %.1f %d\n", frame, phase, f.x, f.y, id);
            }
            ++written;
        }
    }
    if (suspended) std::printf("999999999 resume\n");
    return 0;
}
