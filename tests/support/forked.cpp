/*
 * Runs a function in a forked copy of the test process and brings its result back as an exit code,
 * so only the low 8 bits survive. The child leaves through _exit, which skips the exit handlers
 * and stream flushing inherited from the parent.
 */
#include "forked.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vmr_test {

int run_in_child(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

bool give_up_permission_override() {
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[2] = {};
    if (::syscall(SYS_capget, &header, sets) != 0) return false;
    for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // Each set holds 32 capabilities: number 1 is bit 1 of the first word, mask 0x2.
        sets[capability / 32].effective &= ~(1u << (capability % 32));
    }
    return ::syscall(SYS_capset, &header, sets) == 0;
}

int run_unprivileged(const std::function<int()>& body) {
    return run_in_child([&] { return give_up_permission_override() ? body() : 100; });
}

}  // namespace vmr_test
