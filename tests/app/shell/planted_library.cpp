// A library planted where the program must never load code from. Once loaded, its constructor
// leaves a mark: a file in $VMR_PLANTED_MARKS named after the path it was loaded from.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void leave_mark() {
    const char* marks = std::getenv("VMR_PLANTED_MARKS");
    Dl_info info{};
    if (!marks || dladdr(reinterpret_cast<const void*>(&leave_mark), &info) == 0 || !info.dli_fname) return;
    std::string name = info.dli_fname;
    for (char& c : name) {
        if (c == '/') c = '!';
    }
    const int fd = ::open((std::string(marks) + "/" + name).c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace
