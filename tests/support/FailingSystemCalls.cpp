/*
 * Builds a seccomp filter that answers each listed system call with its error and allows the rest.
 * Both public functions install the same program and differ only in the flag that spreads it to
 * all threads.
 */
#include "tests/support/FailingSystemCalls.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace Testing {

namespace {

bool install(const FailingSystemCalls& failing, unsigned flags)
{
    std::vector<sock_filter> program = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const auto& [number, error] : failing) {
        // A match falls through to the return below; otherwise that one instruction is skipped.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(error)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // An unprivileged process may install a filter only after setting this.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &filter) == 0;
}

} // namespace

bool failOnThisThread(const FailingSystemCalls& failing)
{
    return install(failing, 0);
}

bool failInThisProcess(const FailingSystemCalls& failing)
{
    return install(failing, SECCOMP_FILTER_FLAG_TSYNC);
}

} // namespace Testing
