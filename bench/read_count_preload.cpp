// Preloaded into the program by startup_bench: notes each directory the program opens for
// reading (through opendir() or an open with O_DIRECTORY) and each opening of a file named
// WIN.INI (in any case), one line each ("dir PATH", "ini PATH") in the file that
// $VMR_READ_COUNT_LOG names. It sees the program from outside, so it counts a build of any
// age alike.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using OpenAt = int (*)(int, const char*, int, ...);

void note(const char* kind, const char* path) {
    const char* log = std::getenv("VMR_READ_COUNT_LOG");
    if (log == nullptr || path == nullptr) return;
    static const OpenAt real_openat = next<OpenAt>("openat");
    const int fd = real_openat(AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string line = std::string(kind) + " " + path + "\n";
    // One write a line, appended: lines of several processes never mix.
    if (::write(fd, line.data(), line.size()) < 0) {
        // Nothing to be done: the count comes out short and the benchmark says so.
    }
    ::close(fd);
}

bool names_win_ini(const char* path) {
    if (path == nullptr) return false;
    const char* slash = std::strrchr(path, '/');
    return ::strcasecmp(slash == nullptr ? path : slash + 1, "WIN.INI") == 0;
}

mode_t mode_argument(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// A directory opened to be read: libstdc++'s directory iterators open it so, then
// fdopendir() it.
int noted_open(int directory_fd, const char* path, int flags, mode_t mode) {
    if (names_win_ini(path)) note("ini", path);
    if ((flags & O_DIRECTORY) != 0) note("dir", path);
    static const OpenAt real_openat = next<OpenAt>("openat");
    return real_openat(directory_fd, path, flags, mode);
}

}  // namespace

extern "C" {

DIR* opendir(const char* path) {
    static const auto real = next<DIR* (*)(const char*)>("opendir");
    note("dir", path);
    return real(path);
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return noted_open(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return noted_open(AT_FDCWD, path, flags, mode);
}

int openat(int directory_fd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return noted_open(directory_fd, path, flags, mode);
}

int openat64(int directory_fd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return noted_open(directory_fd, path, flags, mode);
}

// What fortified builds call for an open without a mode.
int __open_2(const char* path, int flags) { return noted_open(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return noted_open(AT_FDCWD, path, flags, 0); }

}  // extern "C"
