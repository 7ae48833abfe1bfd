// A piece of a test run in a forked child process, so that a limit it sets or a right it
// gives up stays there.
#pragma once

#include <functional>

namespace vmr_test {

// Runs `body` in a child process; the child's exit code is what `body` returns, 200 when
// the child died of a signal.
int run_in_child(const std::function<int()>& body);

// Drops the right to ignore file permission bits when the process runs as root, keeping its
// user id, so that it still owns the test's files and reaches them through any TMPDIR or
// umask; true when permissions now bind it. For a child process only.
bool give_up_permission_override();

// `body` in a child process that file permissions bind even when the tests run as root; 100
// when it could not give up the override.
int run_unprivileged(const std::function<int()>& body);

}  // namespace vmr_test
