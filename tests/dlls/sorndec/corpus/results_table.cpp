/*
 * Prints collected results as text tables, either one line for each result or one line for each
 * kind with a column for each mode. Both layouts first measure the cells and then print them
 * padded to the widest, so the columns line up. Both close with a count that includes the
 * failures, and flush the stream.
 */
#include "results_table.h"

#include <algorithm>
#include <cmath>

namespace corpus {

std::string decibels(double psnr) {
    // Two equal pictures have no error, which makes their PSNR infinite.
    if (std::isinf(psnr)) return "identical";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", psnr);
    return text;
}

std::size_t ResultTable::failures() const {
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const ResultRow& r) { return !r.passed; }));
}

void ResultTable::print(std::FILE* out, const std::string& title) const {
    // The starting widths are the lengths of the four headings, so a heading fits even over
    // shorter cells. The verdict needs no width, since its texts are all four characters long.
    std::size_t widths[4] = {4, 4, 6, 9};
    for (const ResultRow& r : rows_) {
        widths[0] = std::max(widths[0], r.kind.size());
        widths[1] = std::max(widths[1], r.mode.size());
        widths[2] = std::max(widths[2], r.result.size());
        widths[3] = std::max(widths[3], r.reference.size());
    }
    const auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                          const char* verdict) {
        // "%-*s" takes its width as an int argument, hence the casts; it pads on the right and
        // does not cut longer text.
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

void ResultTable::print_by_kind(std::FILE* out, const std::string& title, const std::string& legend) const {
    std::vector<std::string> kinds;
    std::vector<std::string> modes;
    // Keeps the order of first appearance, so kinds and modes are printed in the order the rows
    // were added.
    const auto remember = [](std::vector<std::string>& list, const std::string& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    };
    for (const ResultRow& r : rows_) {
        remember(kinds, r.kind);
        remember(modes, r.mode);
    }
    // The first row that matches supplies the text, so each pair of kind and mode should occur
    // once. A pair without a row gives an empty cell.
    const auto cell = [&](const std::string& kind, const std::string& mode) -> std::string {
        for (const ResultRow& r : rows_) {
            if (r.kind == kind && r.mode == mode)
                return (r.brief.empty() ? r.result : r.brief) + (r.passed ? "" : " FAIL");
        }
        return "";
    };
    // Entry 0 is the kind column and entry m + 1 belongs to mode m; 4 is the length of "kind".
    std::vector<std::size_t> widths(modes.size() + 1, 4);
    for (const std::string& kind : kinds) widths[0] = std::max(widths[0], kind.size());
    for (std::size_t m = 0; m < modes.size(); ++m) {
        widths[m + 1] = std::max(widths[m + 1], modes[m].size());
        // Measured through cell() itself so that the " FAIL" suffix counts: "41.2 dB FAIL" needs
        // 12 characters, not 7.
        for (const std::string& kind : kinds) widths[m + 1] = std::max(widths[m + 1], cell(kind, modes[m]).size());
    }
    // Expects no more cells than there are widths; the header, rule and kind lines each have one
    // for the kind and one for each mode.
    const auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            std::fprintf(out, "| %-*s ", static_cast<int>(widths[i]), cells[i].c_str());
        }
        std::fprintf(out, "|\n");
    };
    std::fprintf(out, "\n%s\n%s\n\n", title.c_str(), legend.c_str());
    std::vector<std::string> head = {"kind"};
    std::vector<std::string> rule = {std::string(widths[0], '-')};
    for (std::size_t m = 0; m < modes.size(); ++m) {
        head.push_back(modes[m]);
        rule.push_back(std::string(widths[m + 1], '-'));
    }
    line(head);
    line(rule);
    for (const std::string& kind : kinds) {
        std::vector<std::string> cells = {kind};
        for (const std::string& mode : modes) cells.push_back(cell(kind, mode));
        line(cells);
    }
    // The cells counted are the rows held, not the grid: 3 kinds and 2 modes with 5 rows print as
    // 5 cells.
    std::fprintf(out, "\n%zu kinds, %zu cells, %zu failed\n", kinds.size(), rows_.size(), failures());
    std::fflush(out);
}

}  // namespace corpus
