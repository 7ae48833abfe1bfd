// The table a conformance run prints: one row a kind and mode, with what came out, the
// reference it was held against, and whether it passed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace corpus {

struct ResultRow {
    std::string kind;
    std::string mode;
    std::string result;     // "identical", "41.2 dB", "-5 (truncated)", ...
    std::string reference;  // what it was held against
    bool passed = false;
    std::string brief;  // the cell of the kind-by-mode table ("33.1 / 32.5"); `result` if empty
};

class ResultTable {
public:
    void add(ResultRow row) { rows_.push_back(std::move(row)); }
    void print(std::FILE* out, const std::string& title) const;
    // The same rows as one line a kind and one column a mode, a failed cell marked "FAIL".
    void print_by_kind(std::FILE* out, const std::string& title, const std::string& legend) const;
    std::size_t failures() const;

private:
    std::vector<ResultRow> rows_;
};

std::string decibels(double psnr);  // "41.2 dB", "identical" when infinite

}  // namespace corpus
