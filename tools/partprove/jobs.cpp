/*
 * Shares the indices 0 to n-1 among forked children through one atomic counter in shared memory,
 * and brings each result back over a pipe per child. The parent polls the pipes, cuts the bytes
 * into messages and holds early results until all before them are in, so done runs only in the
 * parent and in order. In a child, changes that work makes to ordinary memory are lost to the
 * parent; only the returned string crosses over.
 */
#include "jobs.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace prove {

int defaultJobs() {
    // The library may return 0 when it cannot tell the number of cores.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

namespace {
// A write to a pipe may take only part of the bytes or be interrupted by a signal, so this goes on
// until everything is sent.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
}  // namespace

void forEachForked(size_t n, int jobs, const std::function<std::string(size_t)>& work,
                   const std::function<void(size_t, const std::string&)>& done) {
    if (jobs > static_cast<int>(n)) jobs = static_cast<int>(n);
    if (jobs <= 1) {
        for (size_t i = 0; i < n; ++i) done(i, work(i));
        return;
    }
    // The next item to take, shared by the workers.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        for (size_t i = 0; i < n; ++i) done(i, work(i));
        return;
    }
    auto* next = new (shared) std::atomic<size_t>(0);
    // Text still in the stdio buffers would be copied into each child and printed again by its own
    // flush.
    std::fflush(nullptr);
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string buffer;
    };
    std::vector<Worker> workers;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (const Worker& w : workers) ::close(w.fd);
            // Each message: "index length\n" then the result's bytes.
            for (size_t i; (i = next->fetch_add(1)) < n;) {
                std::string r = work(i);
                char head[48];
                int h = std::snprintf(head, sizeof head, "%zu %zu\n", i, r.size());
                if (!writeAll(fds[1], head, static_cast<size_t>(h)) || !writeAll(fds[1], r.data(), r.size())) break;
            }
            // _exit does not flush stdio, so what work printed is written out here.
            std::fflush(nullptr);
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        workers.push_back({pid, fds[0], {}});
    }
    std::map<size_t, std::string> ready;
    size_t handed = 0;
    auto flush = [&] {
        // If result 2 arrives first it waits in ready; once 0 and 1 are in, all three go out in
        // one pass.
        for (auto it = ready.find(handed); it != ready.end(); it = ready.find(handed)) {
            done(handed, it->second);
            ready.erase(it);
            ++handed;
        }
    };
    // Parse every whole message a worker has sent so far.
    auto parse = [&](Worker& w) {
        for (;;) {
            size_t nl = w.buffer.find('\n');
            if (nl == std::string::npos) return;
            size_t index = 0, length = 0;
            if (std::sscanf(w.buffer.c_str(), "%zu %zu", &index, &length) != 2) return;
            // For "3 5\nhello" nl is 3, so 3 + 1 + 5 = 9 bytes must be there. The length, not a
            // newline, ends the result, which may itself hold newlines.
            if (w.buffer.size() < nl + 1 + length) return;
            ready[index] = w.buffer.substr(nl + 1, length);
            w.buffer.erase(0, nl + 1 + length);
        }
    };
    size_t open = workers.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        std::vector<Worker*> of;
        for (Worker& w : workers)
            if (w.fd >= 0) {
                fds.push_back({w.fd, POLLIN, 0});
                of.push_back(&w);
            }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            ssize_t r = ::read(fds[k].fd, buf, sizeof buf);
            if (r < 0 && errno == EINTR) continue;
            // Zero means the worker's end of the pipe is closed, by a normal exit or by its death.
            // That relies on the parent having closed its own copy of the write end after the
            // fork.
            if (r <= 0) {
                ::close(of[k]->fd);
                of[k]->fd = -1;
                --open;
                continue;
            }
            of[k]->buffer.append(buf, static_cast<size_t>(r));
            parse(*of[k]);
        }
        flush();
    }
    for (Worker& w : workers) {
        int status = 0;
        ::waitpid(w.pid, &status, 0);
    }
    // Items a worker took and never finished (it died) come back empty.
    for (size_t i = handed; i < n; ++i)
        if (!ready.count(i)) ready[i] = "";
    // Results that were held up behind a lost item go out now too.
    flush();
    ::munmap(shared, sizeof(std::atomic<size_t>));
}

}  // namespace prove
