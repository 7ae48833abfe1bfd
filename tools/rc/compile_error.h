// Where in a script something went wrong, and the error the compiler stops with.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct SourcePos {
    std::string file;
    int line = 0;
};

// Thrown inside the compiler only; the entry points turn it into "file:line: message".
class CompileError : public std::runtime_error {
public:
    CompileError(const SourcePos& pos, const std::string& message)
        : std::runtime_error(pos.file + ":" + std::to_string(pos.line) + ": error: " + message) {}
};

}  // namespace rc
