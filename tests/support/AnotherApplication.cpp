/*
 * Plants links and pipes by running ln and mkfifo as child processes, and limits how long a test
 * can wait on a pipe. A watcher thread sleeps until the destructor sets ending_ or the bound
 * passes, and then opens the pipe. The mutex guards both flags, while otherEnd_ is read only after
 * the join.
 */
#include "tests/support/AnotherApplication.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace Testing {
namespace {

void run(std::vector<std::string> command, const std::filesystem::path& planted)
{
    std::filesystem::create_directories(planted.parent_path());
    std::vector<char*> arguments;
    for (std::string& argument : command)
        arguments.push_back(argument.data());
    // The argument list must end in a null pointer; the others point into command, which outlives
    // the call.
    arguments.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " failed to plant " + planted.string());
}

} // namespace

void plantLink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    run({"ln", "-s", target.string(), link.string()}, link);
}

void plantPipe(const std::filesystem::path& pipe)
{
    run({"mkfifo", pipe.string()}, pipe);
}

PipeWatch::PipeWatch(std::filesystem::path pipe, std::chrono::seconds bound)
    : pipe_(std::move(pipe))
    , watcher_([this, bound] {
        std::unique_lock lock(mutex_);
        // The predicate is tested before the first wait, so an end signalled before the thread got
        // here is not missed.
        if (ended_.wait_for(lock, bound, [this] { return ending_; }))
            return;
        expired_ = true;
        // Both ends at once, so that neither a reader nor a writer that waits for the other stays blocked.
        otherEnd_ = open(pipe_.c_str(), O_RDWR | O_NONBLOCK);
    })
{}

PipeWatch::~PipeWatch()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ended_.notify_all();
    watcher_.join();
    if (otherEnd_ >= 0)
        close(otherEnd_);
}

bool PipeWatch::expired() const
{
    const std::lock_guard lock(mutex_);
    return expired_;
}

} // namespace Testing
