#pragma once
// Work shared out over forked worker processes. The game's modules hold one
// world per process, so the prover runs its parts side by side in processes,
// not threads: each worker takes the next item as it becomes free and sends
// its result back as text.
#include <functional>
#include <string>

namespace prove {

// Every core of the machine.
int defaultJobs();

// work(i) for every i in [0, n), in `jobs` workers (inline when jobs is 1 or
// there is one item); done(i, result) runs in this process, in order of i,
// as soon as each result and all before it are in. A worker that dies
// hands its items back as the empty result.
void forEachForked(size_t n, int jobs, const std::function<std::string(size_t)>& work,
                   const std::function<void(size_t, const std::string&)>& done);

}  // namespace prove
