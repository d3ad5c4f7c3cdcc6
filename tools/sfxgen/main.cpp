// kivexe_soundgen: makes every sound effect and music piece of the game.
//
//   kivexe_soundgen generate <resource dir> [--jobs N]
//       writes sounds/**.mp3, music/**.mp3 and music_android/**.ogg
//   kivexe_soundgen preview <resource dir> <out dir> [--seed S] [--seconds T] [--android]
//       decodes the generated pieces and chains each act's (and the boss
//       fight's) pieces by its state table into <out dir>/<name>.wav
//   kivexe_soundgen list
//       prints every path it makes
#include "arrangements.hpp"
#include "dsp.hpp"
#include "effects.hpp"
#include "encode.hpp"
#include "music.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace sfx;

namespace {

constexpr int kEffectKbps = 96;     // mono
constexpr int kMusicKbps = 128;     // joint stereo
constexpr float kOggQuality = 0.3f; // about 112 kbit/s stereo

// Runs fn for the indices 0 to count - 1 on a pool of threads that draw from one shared counter,
// so lower indices start first and uneven jobs balance themselves. The call returns once all
// threads are joined. Jobs run at the same time, so fn must write only to data that belongs to its
// own index. A throwing job does not stop the rest; the first exception caught is rethrown to the
// caller at the end.
void parallelFor(size_t count, int jobs, const std::function<void(size_t)>& fn) {
    std::atomic<size_t> next{0};
    std::exception_ptr error;
    std::mutex m;
    auto worker = [&]() {
        for (;;) {
            // The atomic increment hands each index to exactly one worker. The counter ends above
            // count, because each worker takes one index too many before it leaves.
            size_t i = next++;
            if (i >= count) return;
            try {
                fn(i);
            } catch (...) {
                // Two workers can fail together, so the lock guards the test and the assignment as
                // one step and the first stored exception is kept.
                std::lock_guard<std::mutex> lock(m);
                if (!error) error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, jobs); ++t) pool.emplace_back(worker);
    // The workers use next, error and m by reference, so they must be finished before the rethrow
    // unwinds this frame.
    for (auto& t : pool) t.join();
    if (error) std::rethrow_exception(error);
}

// hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 32 hardware
// threads become 8.
int defaultJobs() {
    unsigned hw = std::thread::hardware_concurrency();
    return int(std::clamp(hw, 1u, 8u));
}

// Works in three stages: render all pieces and write the effects in parallel, level the music on
// one thread, then encode it in parallel. The levelling needs all pieces of a group, so no music
// file can be written during the first stage. Failures leave as exceptions.
int generate(const std::string& res, int jobs) {
    auto t0 = std::chrono::steady_clock::now();
    const auto& effects = effectTable();
    const auto& pieces = musicTable();

    // music first (the long jobs), then the effects fill the gaps
    std::vector<Stereo> rendered(pieces.size());
    parallelFor(pieces.size() + effects.size(), jobs, [&](size_t i) {
        if (i < pieces.size()) {
            rendered[i] = renderPiece(pieces[i]);
            return;
        }
        // Indices past the pieces belong to the effects: with 10 pieces, index 12 is effects[2].
        const Effect& e = effects[i - pieces.size()];
        writeMp3(res + "/" + e.path, renderEffect(e), 1, kEffectKbps, e.loop);
    });

    // one gain per group, so the pieces of an act keep their relative levels
    // (a quiet intro stays quieter than the full loop) and still join cleanly
    std::map<std::string, double> groupGain;
    for (size_t i = 0; i < pieces.size(); ++i) groupGain[pieces[i].group] = 0.0;
    for (auto& [group, gain] : groupGain) {
        // Loudness is measured over all pieces of the group joined in table order. If the target
        // were -14 and the group measured -20, the gain would be +6 dB, close to a factor of 2.
        Stereo all;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].group != group) continue;
            all.l.insert(all.l.end(), rendered[i].l.begin(), rendered[i].l.end());
            all.r.insert(all.r.end(), rendered[i].r.begin(), rendered[i].r.end());
        }
        gain = dbToGain(kMusicLufs - loudnessLufs(all));
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        applyGain(rendered[i], groupGain[pieces[i].group]);
        // Comes after the gain, which can lift peaks that were below the ceiling before.
        softClip(rendered[i], dbToGain(kCeilingDb));
    }
    // Two jobs per piece: index 5 is the Ogg file of piece 2. Both jobs of a piece just read the
    // same samples, so they need no lock.
    parallelFor(pieces.size() * 2, jobs, [&](size_t i) {
        const PieceRecipe& p = pieces[i / 2];
        if (i % 2 == 0) writeMp3(res + "/music/" + p.file + ".mp3", rendered[i / 2], 2, kMusicKbps, true);
        else writeOgg(res + "/music_android/" + p.file + ".ogg", rendered[i / 2], 2, kOggQuality);
    });

    // The totals come from the folders on disk, so files left there by earlier runs are counted
    // too.
    uintmax_t bytes = 0;
    size_t files = 0;
    for (const char* sub : {"sounds", "music", "music_android"}) {
        std::filesystem::path dir = std::filesystem::path(res) / sub;
        if (!std::filesystem::exists(dir)) continue;
        for (auto& f : std::filesystem::recursive_directory_iterator(dir))
            if (f.is_regular_file()) { bytes += f.file_size(); ++files; }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double musicSecs = 0;
    for (auto& r : rendered) musicSecs += double(r.size()) / kRate;
    std::printf("kivexe_soundgen: %zu effects, %zu music pieces (%.0f s of music), %zu files, %.1f MB, %.1f s\n",
                effects.size(), pieces.size(), musicSecs, files, double(bytes) / 1e6, secs);
    return 0;
}

// Decodes a file the way the game does and returns interleaved stereo floats.
bool decode(const std::string& path, Stereo& out) {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        std::fprintf(stderr, "preview: cannot decode %s: %s\n", path.c_str(), Mix_GetError());
        return false;
    }
    const int16_t* p = reinterpret_cast<const int16_t*>(c->abuf);
    // A frame is two 16-bit samples, so 4000 bytes give 1000 frames.
    size_t frames = c->alen / 4;
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        out.l[i] = float(p[2 * i]) / 32768.f;
        out.r[i] = float(p[2 * i + 1]) / 32768.f;
    }
    Mix_FreeChunk(c);
    return true;
}

// Walks each arrangement's states at random from its start state and joins the decoded files. The
// generator is seeded anew for each arrangement, so its path does not depend on those before it.
int preview(const std::string& res, const std::string& outDir, uint64_t seed, double seconds, bool android) {
    // Must come before SDL_Init, which reads the variable. The dummy driver needs no sound device;
    // a driver already set by the user is kept.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "preview: audio init failed: %s\n", SDL_GetError());
        return 1;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    std::filesystem::create_directories(outDir);
    const std::string folder = android ? "/music_android/" : "/music/";
    const std::string type = android ? ".ogg" : ".mp3";
    int failures = 0;
    for (const Arrangement& a : arrangements()) {
        std::map<std::string, Stereo> cache;
        Stereo out;
        Rng rng(seed);
        std::string cur = a.start;
        std::string log;
        // The length is tested between states, so the output ends on a whole repeat and can run
        // past seconds.
        while (double(out.size()) < seconds * kRate) {
            auto st = std::find_if(a.states.begin(), a.states.end(), [&](const MusicState& s) { return s.track == cur; });
            if (st == a.states.end()) { std::fprintf(stderr, "preview: no state %s\n", cur.c_str()); return 1; }
            const std::string file = a.files.at(cur);
            if (!cache.count(file)) {
                Stereo s;
                // An undecodable file ends this arrangement, yet what was joined so far is still
                // written and the exit code becomes 1.
                if (!decode(res + folder + file + type, s)) { ++failures; break; }
                cache[file] = std::move(s);
            }
            const Stereo& s = cache[file];
            // loops counts the extra repeats: 0 plays the piece once, 3 plays it four times.
            for (int k = 0; k <= st->loops; ++k) {
                out.l.insert(out.l.end(), s.l.begin(), s.l.end());
                out.r.insert(out.r.end(), s.r.begin(), s.r.end());
            }
            log += cur + " x" + std::to_string(st->loops + 1) + ", ";
            cur = st->next[size_t(rng.below(int(st->next.size())))];
        }
        std::string path = outDir + "/" + a.name + ".wav";
        writeWav(path, out, 2);
        std::printf("%s: %.0f s: %s...\n", path.c_str(), double(out.size()) / kRate, log.c_str());
    }
    Mix_CloseAudio();
    SDL_Quit();
    return failures ? 1 : 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: kivexe_soundgen generate <resource dir> [--jobs N]\n"
                 "       kivexe_soundgen preview <resource dir> <out dir> [--seed S] [--seconds T] [--android]\n"
                 "       kivexe_soundgen list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    try {
        if (args[0] == "generate" && args.size() >= 2) {
            int jobs = defaultJobs();
            // A final --jobs without a value is ignored. Text that is not a number reads as 0 and
            // is raised to 1.
            for (size_t i = 2; i + 1 < args.size(); ++i)
                if (args[i] == "--jobs") jobs = std::max(1, std::atoi(args[i + 1].c_str()));
            return generate(args[1], jobs);
        }
        if (args[0] == "preview" && args.size() >= 3) {
            uint64_t seed = 1;
            double seconds = 150;
            bool android = false;
            for (size_t i = 3; i < args.size(); ++i) {
                // ++i steps over the value, so it is not examined as an option itself.
                if (args[i] == "--seed" && i + 1 < args.size()) seed = std::strtoull(args[++i].c_str(), nullptr, 10);
                else if (args[i] == "--seconds" && i + 1 < args.size()) seconds = std::atof(args[++i].c_str());
                else if (args[i] == "--android") android = true;
            }
            return preview(args[1], args[2], seed, seconds, android);
        }
        if (args[0] == "list") {
            for (const Effect& e : effectTable()) std::printf("%s\n", e.path.c_str());
            for (const PieceRecipe& p : musicTable())
                std::printf("music/%s.mp3\nmusic_android/%s.ogg\n", p.file.c_str(), p.file.c_str());
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kivexe_soundgen: %s\n", e.what());
        return 1;
    }
    // Reached by an unknown command or by too few arguments.
    return usage();
}
