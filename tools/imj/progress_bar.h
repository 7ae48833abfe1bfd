// What imj add says while it works. With more than 10 photos to add and standard error a
// terminal, a progress bar stands on the last line of standard error; every message is
// written above it, so the bar and the messages never mix.
#pragma once

#include <cstddef>
#include <string>

namespace imj {

class Reporter {
public:
    explicit Reporter(std::size_t total);
    ~Reporter();
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    // One photo more is being worked on.
    void step();
    // A line on standard output ("VMR001.IMJ  Photo - 001 ...").
    void say(const std::string& line);
    // A line on standard error, "imj: " before it.
    void complain(const std::string& line);

private:
    void clear_bar();
    void draw_bar();

    std::size_t total_ = 0;
    std::size_t done_ = 0;
    bool bar_ = false;
};

}  // namespace imj
