/*
 * Keeps a table of start and stop functions by job number, with a flag that lets
 * `kdStopAllJobsVRL` skip jobs that were not started.
 */
#include "pal/core/Job.h"

#include "pal/core/Immortal.h"

#include <map>

namespace {

struct Job {
    KDJobFunc start;
    KDJobFunc stop;
    bool running;
};

std::map<int, Job>& jobs()
{
    return Pal::immortal<std::map<int, Job>>();
}

int switchJob(int id, bool running)
{
    const auto found = jobs().find(id);
    if (found == jobs().end())
        return -1;
    Job& job = found->second;
    // Set before the call and whatever it returns: the flag records the last request, not its
    // success.
    job.running = running;
    return running ? job.start(id) : job.stop(id);
}

} // namespace

void kdInstallJobVRL(int id, KDJobFunc start, KDJobFunc stop)
{
    jobs()[id] = {start, stop, false};
}

int kdStartJobVRL(int id)
{
    return switchJob(id, true);
}

int kdStopJobVRL(int id)
{
    return switchJob(id, false);
}

void kdStopAllJobsVRL()
{
    for (const auto& [id, job] : jobs()) {
        if (job.running)
            kdStopJobVRL(id);
    }
}
