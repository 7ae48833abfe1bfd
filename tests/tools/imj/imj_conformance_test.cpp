// imj on every kind of JPEG and PNG the corpus holds: each photo it makes must show what
// ImageMagick shows for the file (turned upright, transparent parts on white), as close as
// re-encoding ImageMagick's picture alone comes, less 1 dB. A file whose data runs out
// before its last row is refused, and made only under --force; one that is cut short after
// its last row is made with a warning. Prints the table of what it saw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "corpus/photo_corpus.h"
#include "corpus/results_table.h"
#include "corpus/tools.h"
#include "temp_dir.h"

namespace {

using corpus::RgbImage;

class ImjConformance : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch.path();
        std::filesystem::create_directories(root / "corpus");
        std::filesystem::create_directories(root / "photos");
    }

    // `imj add` of `file` under `name`, at full size; its message on failure.
    corpus::ToolResult add(const std::filesystem::path& file, const std::string& name, bool force = false) const {
        std::vector<std::string> argv{IMJ_PATH, "add", "--dir",      (root / "photos").string(), "--size", "8192x8192",
                                      "--name", name,  file.string()};
        if (force) argv.insert(argv.begin() + 2, "--force");
        return corpus::run_tool(argv, root / "imj.out");
    }

    vmr_test::TempDir scratch{"vmr-imj-conformance"};
    std::filesystem::path root;
};

TEST_F(ImjConformance, EveryKindComesOutAsImageMagickShowsIt) {
    if (const auto missing = corpus::missing_prerequisite()) GTEST_SKIP() << "no conformance corpus: " << *missing;
    corpus::Corpus corpus(root / "corpus");
    struct Kind {
        std::string name;
        std::filesystem::path file;
        bool readable;
        bool rows_lost = false;  // made only under --force
        bool cut_after = false;  // every row there, the end marker or late scans missing
    };
    std::vector<Kind> kinds;
    for (const corpus::JpegKind& k : corpus.jpeg_kinds()) {
        kinds.push_back({k.name, k.file, k.outcome != corpus::Outcome::Unsupported,
                         k.outcome == corpus::Outcome::Truncated,
                         k.name.starts_with("EOI missing") || k.name.starts_with("truncated in")});
    }
    for (const corpus::PngKind& k : corpus.png_kinds()) kinds.push_back({"PNG " + k.name, k.file, true});

    corpus::ResultTable table;
    int number = 0;
    for (const Kind& kind : kinds) {
        char name[16];
        std::snprintf(name, sizeof name, "K%03d.IMJ", ++number);
        const std::filesystem::path made = root / "photos" / name;
        if (kind.rows_lost) {
            const corpus::ToolResult refused = add(kind.file, name);
            EXPECT_EQ(refused.exit_code, 1) << kind.name;
            EXPECT_NE(refused.errors.find("runs out before its last row"), std::string::npos) << refused.errors;
            EXPECT_FALSE(std::filesystem::exists(made)) << kind.name;
        }
        const corpus::ToolResult run = add(kind.file, name, kind.rows_lost);
        EXPECT_EQ(run.errors.find("warning:") != std::string::npos, kind.rows_lost || kind.cut_after)
            << kind.name << ": " << run.errors;
        if (!kind.readable) {
            // Neither imj nor ImageMagick reads these: imj must say so and make nothing.
            const bool refused = run.exit_code == 1 && run.errors.find("cannot read") != std::string::npos &&
                                 !std::filesystem::exists(made);
            EXPECT_TRUE(refused) << kind.name << ": " << run.exit_code << " " << run.errors;
            table.add({kind.name, "imj add", refused ? "refused" : "exit " + std::to_string(run.exit_code),
                       "must be refused", refused});
            continue;
        }
        corpus::ResultRow row{kind.name, kind.rows_lost ? "imj add --force" : "imj add",
                              "exit " + std::to_string(run.exit_code), "", false};
        if (run.exit_code != 0 || !std::filesystem::exists(made)) {
            row.reference = run.errors.substr(0, run.errors.find('\n'));
            ADD_FAILURE() << kind.name << ": " << run.errors;
            table.add(row);
            continue;
        }
        const RgbImage view = corpus.magick_view(kind.file);
        const RgbImage ours = corpus.djpeg(made);
        // What re-encoding ImageMagick's picture as imj does (quality 90, 4:2:0) costs alone.
        const double reencoding = sorndec_test::psnr(corpus.djpeg(corpus.cjpeg(view, {"-quality", "90", "-optimize"})),
                                                     view);
        row.reference = "ImageMagick; re-encoding alone " + corpus::decibels(reencoding);
        if (ours.width != view.width || ours.height != view.height) {
            row.result = std::to_string(ours.width) + " x " + std::to_string(ours.height);
            row.reference += ", " + std::to_string(view.width) + " x " + std::to_string(view.height);
        } else {
            const double quality = sorndec_test::psnr(ours, view);
            row.result = corpus::decibels(quality);
            row.passed = quality >= reencoding - 1;
        }
        EXPECT_TRUE(row.passed) << kind.name << ": " << row.result << " against " << row.reference;
        table.add(row);
    }
    table.print(stdout, "imj against ImageMagick, " + std::to_string(kinds.size()) + " kinds of JPEG and PNG");
}

}  // namespace
