// The save data and the settings survive a write cut off at any byte: a
// file-size limit stepped over every length of the new file, and a child
// process killed at random points while it saves again and again. What is
// read back is always the old record or the new one, whole.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <random>
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/saveData.h"
#include "services/saveTestSupport.h"
#include "services/settingsData.h"

using namespace savetest;

namespace {

class KillAtEveryByte : public SaveTest {};

// One record file: how to write its first record (A) from a fresh run, and
// how to go on from A to the second (B); every write on the way is A or B.
struct Subject {
    const char* file;
    std::function<void()> writeA, writeB;
    std::function<bool()> save;  // the record in memory, written again
};

// Each change goes to the files' writer; the subject waits until it is through.
std::vector<Subject> subjects() {
    return {
        {"saveFile",
         [] {
             gameState::resetModule();
             gameState::setLevelComplete(3, 2, CollectedData{{1, 2, 1, 2, 1, 2}, 1});
             eng::files::waitWrites();
         },
         [] {
             gameState::setLevelComplete(4, 0, CollectedData{{2, 2, 0, 0, 1, 1}, 0});
             eng::files::waitWrites();
         },
         [] { return gameState::saveGame(); }},
        {"settings",
         [] {
             gameSettings::resetModule();
             gameSettings::setMusicVolume(0.25);
             eng::files::waitWrites();
         },
         [] {
             gameSettings::setSwapControls(true);
             eng::files::waitWrites();
         },
         [] { return gameSettings::saveSettings(); }},
    };
}

TEST_F(KillAtEveryByte, AWriteCutShortAtEveryLengthLeavesTheOldFileWhole) {
    for (const Subject& s : subjects()) {
        SCOPED_TRACE(s.file);
        s.writeA();
        const std::string a = text(s.file);
        s.writeB();
        ASSERT_TRUE(s.save());  // what rode with the last change is in it too
        const std::string b = text(s.file);
        ASSERT_NE(a, b);

        struct rlimit old;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        size_t tried = 0;
        // The record in memory stays B; the file goes back to A before each
        // write cut short.
        for (size_t length = 0; length <= b.size(); ++length) {
            put(s.file, a);
            struct rlimit cut = old;
            cut.rlim_cur = length;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
            eng::log::startCapture();
            const bool written = s.save();
            const auto lines = eng::log::stopCapture();
            ::setrlimit(RLIMIT_FSIZE, &old);
            ++tried;
            const std::string now = text(s.file);
            const bool whole = length >= b.size();
            ASSERT_EQ(now, whole ? b : a) << "cut at " << length;
            ASSERT_EQ(written, whole) << "cut at " << length;
            ASSERT_EQ(lines.size(), whole ? 0u : 1u) << "cut at " << length;
            ASSERT_FALSE(fileExists(path(std::string(s.file) + ".tmp"))) << "cut at " << length;
        }
        ::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(tried, b.size() + 1);
        RecordProperty(std::string("lengthsTried_") + s.file, static_cast<int>(tried));
    }
}

// A child writes A and B in turn as fast as it can and is killed at seeded
// random moments: the file is always A or B, whole, and loads as such.
TEST_F(KillAtEveryByte, AProcessKilledAtRandomPointsLeavesOneWholeRecord) {
    std::mt19937 random(20261229);
    for (const Subject& s : subjects()) {
        SCOPED_TRACE(s.file);
        s.writeA();
        const std::string a = text(s.file);
        s.writeB();
        const std::string b = text(s.file);
        int seenA = 0, seenB = 0;
        for (int kill = 0; kill < 40; ++kill) {
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (;;) {
                    s.writeA();
                    s.writeB();
                }
            }
            std::uniform_int_distribution<int> wait(0, 3000);
            ::usleep(static_cast<useconds_t>(wait(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status));
            const std::string now = text(s.file);
            ASSERT_TRUE(now == a || now == b) << "kill " << kill << ": " << now.size() << " bytes";
            seenA += now == a;
            seenB += now == b;
        }
        EXPECT_EQ(seenA + seenB, 40);
        EXPECT_FALSE(fileExists(path(std::string(s.file) + ".corrupt")));
    }
}

}  // namespace
