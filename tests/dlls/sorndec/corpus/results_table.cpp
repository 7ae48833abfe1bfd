#include "results_table.h"

#include <algorithm>
#include <cmath>

namespace corpus {

std::string decibels(double psnr) {
    if (std::isinf(psnr)) return "identical";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", psnr);
    return text;
}

std::size_t ResultTable::failures() const {
    return static_cast<std::size_t>(std::count_if(rows_.begin(), rows_.end(), [](const ResultRow& r) { return !r.passed; }));
}

void ResultTable::print(std::FILE* out, const std::string& title) const {
    std::size_t widths[4] = {4, 4, 6, 9};
    for (const ResultRow& r : rows_) {
        widths[0] = std::max(widths[0], r.kind.size());
        widths[1] = std::max(widths[1], r.mode.size());
        widths[2] = std::max(widths[2], r.result.size());
        widths[3] = std::max(widths[3], r.reference.size());
    }
    const auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                          const char* verdict) {
        std::fprintf(out, "| %-*s | %-*s | %-*s | %-*s | %s |\n", static_cast<int>(widths[0]), a.c_str(),
                     static_cast<int>(widths[1]), b.c_str(), static_cast<int>(widths[2]), c.c_str(),
                     static_cast<int>(widths[3]), d.c_str(), verdict);
    };
    std::fprintf(out, "\n%s\n\n", title.c_str());
    line("kind", "mode", "result", "reference", "    ");
    line(std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'),
         std::string(widths[3], '-'), "----");
    for (const ResultRow& r : rows_) line(r.kind, r.mode, r.result, r.reference, r.passed ? "ok  " : "FAIL");
    std::fprintf(out, "\n%zu rows, %zu failed\n", rows_.size(), failures());
    std::fflush(out);
}

}  // namespace corpus
