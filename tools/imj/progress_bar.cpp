/*
 * Keeps a bar on the last line of standard error by erasing it before each message and drawing it
 * again after. Without a bar, only the messages are written.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace imj {
namespace {

constexpr std::size_t kBarAbove = 10;  // photos: fewer need no bar
constexpr std::size_t kBarWidth = 30;

}  // namespace

Reporter::Reporter(std::size_t total) : total_(total), bar_(total > kBarAbove && ::isatty(STDERR_FILENO) == 1) {}

Reporter::~Reporter() {
    if (!bar_) return;
    draw_bar();
    std::fputc('\n', stderr);
}

void Reporter::step() {
    ++done_;
    if (bar_) draw_bar();
}

void Reporter::say(const std::string& line) {
    clear_bar();
    std::printf("%s\n", line.c_str());
    // Standard output has its own buffer; unflushed, the line could appear after the bar is
    // redrawn.
    std::fflush(stdout);
    if (bar_) draw_bar();
}

void Reporter::complain(const std::string& line) {
    clear_bar();
    std::fprintf(stderr, "imj: %s\n", line.c_str());
    if (bar_) draw_bar();
}

void Reporter::clear_bar() {
    if (bar_) std::fputs("\r\x1b[K", stderr);
}

void Reporter::draw_bar() {
    // Multiplying first keeps the integer division useful: 5 of 12 photos fill 5 * 30 / 12 = 12
    // places.
    const std::size_t filled = total_ == 0 ? kBarWidth : done_ * kBarWidth / total_;
    std::string bar(filled, '#');
    bar.resize(kBarWidth, '-');
    std::fprintf(stderr, "\r\x1b[Kimj: [%s] %zu/%zu", bar.c_str(), done_, total_);
    std::fflush(stderr);
}

}  // namespace imj
