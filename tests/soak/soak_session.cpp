/*
 * Runs the program under test through a generated script and judges what it reports. run_soak
 * prepares the catalogue, WIN.INI and script, starts the process, and reads its output line by
 * line; the first state becomes the baseline, and each later one is checked against it as the end
 * of an episode. Memory samples gathered on the way are judged only after the process has ended,
 * together with its exit code, standard error and totals. The first failure found is the one kept,
 * and describe turns the result into the printed report.
 */
#include "soak_session.h"

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "soak_catalogue.h"
#include "soak_script.h"
#include "vmr_process.h"

namespace soak {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// VmRSS of a running process in kB, 0 when it cannot be read (it has just ended).
long resident_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The text after the six characters of the label goes to stol, which skips the blanks and
        // stops at the unit: "VmRSS:   51200 kB" gives 51200.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Broken and aborted decodes count as photos too, so progress, the warm-up and the memory samples
// are all measured in decodes tried, not in pictures that succeeded.
std::uint32_t photos_of(const json& state) {
    const json& decodes = state["decodes"];
    return decodes.value("decoded", 0u) + decodes.value("failed", 0u) + decodes.value("aborted", 0u);
}

// After a wake: the photos are gone, no dialog but the settings is open, and every counted
// object is back to what it was at the start. Empty when so, else what is wrong.
std::string check_woken(const json& state, const json& objects_at_start) {
    // A missing window, or one whose state lacks "visible", counts as a failure, so an incomplete
    // report cannot pass for a wake.
    const json full = shell_test::window_of(state, "fs_class");
    if (full.is_null() || full.value("visible", true)) return "the photos are still shown";
    // The whole list must match: a second dialog fails, and so does a settings dialog that is
    // gone.
    if (shell_test::dialog_templates(state) != std::vector<std::string>{"SETTINGS_BOX"}) {
        return "a dialog is still open";
    }
    // Compares the whole JSON value, so one object too few fails just as one too many does.
    if (state["objects"] != objects_at_start)
        return "objects " + state["objects"].dump() + " where the start had " + objects_at_start.dump();
    return {};
}

}  // namespace

SoakResult run_soak(const SoakOptions& options, const fs::path& imj, const fs::path& photo_source) {
    SoakResult result;
    vmr_test::TempDir scratch{"vmr-soak"};
    const fs::path work = options.work_dir.empty() ? scratch.path() : options.work_dir;
    const fs::path photos = work / "photos";
    const fs::path windows = work / "windows";
    // Without a full catalogue nothing is started, and the result carries only the reason.
    if (std::string why = make_catalogue(photos, imj, photo_source); !why.empty()) {
        result.failure = why;
        return result;
    }
    // An output stream does not create folders, so this has to come before write_settings.
    fs::create_directories(windows);
    write_settings(windows);
    // The script's choices all come from this generator, so the same seed and photo count repeat
    // the same script in the same build.
    std::mt19937 random(options.seed);
    const SoakScript script = soak_script(options.photos, random);
    result.at_decode = script.at_decode;
    result.at_transition = script.at_transition;
    result.wrong_passwords = script.wrong_passwords;
    const fs::path script_file = work / "soak.txt";
    std::ofstream(script_file, std::ios::binary) << script.text;

    // The clock starts after the catalogue is made, so imj's work is not part of the run time.
    const auto start = std::chrono::steady_clock::now();
    const auto seconds_since_start = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const std::vector<std::string> arguments = {"--host=headless", "--display=" + options.display,
                                                "--windows-dir=" + windows.string(), "--program-dir=" + photos.string(),
                                                "--script=" + script_file.string()};
    // AddressSanitizer holds freed blocks back, by default up to 256 MB, which a sanitizer
    // build shows as resident memory growing over the first few hundred photos; a small
    // hold levels off within the warm-up. Options given in the environment come after it and
    // win; other builds pay no heed to the variable.
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", ("quarantine_size_mb=4:" + std::string(asan_options ? asan_options : "")).c_str(), 1);
    shell_test::VmrProcess process(arguments, work / "errors.txt");
    std::uint32_t next_progress = 1000;
    for (std::string line = process.read_line(); !line.empty(); line = process.read_line()) {
        const json state = shell_test::parse_state(line);
        // Output lines that do not parse as a state are passed over, not treated as errors.
        if (state.is_null() || state.is_discarded()) continue;
        MemorySample sample{photos_of(state), resident_kb(process.pid()), seconds_since_start()};
        result.memory.push_back(sample);
        // The script asks for a state before its first episode; that one sets the baseline and is
        // not counted as a wake, so wakes can be compared with script.episodes later.
        if (result.objects_at_start.is_null()) {
            result.objects_at_start = state["objects"];
            continue;
        }
        ++result.wakes;
        result.objects_at_end = state["objects"];
        const std::string wrong = check_woken(state, result.objects_at_start);
        // A failed check does not stop the loop: the run goes on and its figures stay complete,
        // but a later failure does not replace the first.
        if (!wrong.empty() && result.failure.empty()) {
            result.failure = "after the wake of episode " + std::to_string(result.wakes) + ": " + wrong +
                             "; the state: " + state.dump();
        }
        if (options.progress && sample.photos >= next_progress) {
            std::fprintf(stderr, "soak: %u photos, %ld kB resident, %.0f s\n", sample.photos, sample.resident_kb,
                         sample.seconds);
            next_progress += 1000;
        }
        // Each report carries running totals, so they are overwritten, not added up, and the last
        // report's numbers stand.
        if (!state["decodes"].is_null()) {
            result.decoded = state["decodes"].value("decoded", 0u);
            result.failed = state["decodes"].value("failed", 0u);
            result.aborted = state["decodes"].value("aborted", 0u);
        }
    }
    // Standard error is read only after the exit, when the program can write no more to it.
    result.exit_code = process.wait_exit();
    result.seconds = seconds_since_start();
    result.errors = read_text(work / "errors.txt");

    // A sample lands between photos or in the middle of one, a photo's bitmap more or less:
    // the warm-up's level is the most it reached (up to the first sample after it), and what
    // comes later is held against that.
    bool warm = false;
    // With a warm-up of 500 photos, samples at 490 and 505 both raise the warm level, and the peak
    // starts with the sample after 505. Samples without a memory reading are skipped and cannot
    // end the warm-up.
    for (const MemorySample& sample : result.memory) {
        if (sample.resident_kb == 0) continue;
        if (!warm) {
            result.warm_resident_kb = std::max(result.warm_resident_kb, sample.resident_kb);
            warm = sample.photos >= options.warm_up_photos;
            continue;
        }
        result.peak_resident_kb = std::max(result.peak_resident_kb, sample.resident_kb);
    }
    // A run that ended before the warm-up did has no level to compare with; zero marks that for
    // the check below.
    if (!warm) result.warm_resident_kb = 0;

    // Keeps an earlier failure, so the order of the checks below decides which reason is reported,
    // and a failed wake comes before them all.
    auto fail = [&](const std::string& why) {
        if (result.failure.empty()) result.failure = why;
    };
    if (result.exit_code != 0) fail("the program ended with exit code " + std::to_string(result.exit_code));
    if (!result.errors.empty()) fail("the program wrote to standard error: " + result.errors.substr(0, 2000));
    // A program that ends early leaves episodes without their state report and shows up here.
    if (result.wakes != script.episodes) {
        fail(std::to_string(result.wakes) + " of the script's " + std::to_string(script.episodes) + " wakes reported");
    }
    if (result.photos() < options.photos) {
        fail(std::to_string(result.photos()) + " photos shown of the " + std::to_string(options.photos) + " wanted");
    }
    // The catalogue holds four broken files, so a run without one failed decode did not exercise
    // that path.
    if (result.failed == 0) fail("no broken file came up");
    if (result.warm_resident_kb == 0) {
        fail("no resident memory was read after the first " + std::to_string(options.warm_up_photos) + " photos");
    } else if (result.peak_resident_kb * 10 > result.warm_resident_kb * 11) {
        // The test is done in whole numbers: from a warm level of 50000 kB, a peak of 55000 still
        // passes and 55001 fails.
        fail("resident memory grew from " + std::to_string(result.warm_resident_kb) + " kB to " +
             std::to_string(result.peak_resident_kb) + " kB after the first " + std::to_string(options.warm_up_photos) +
             " photos (more than 10 %)");
    }
    return result;
}

std::string describe(const SoakOptions& options, const SoakResult& result) {
    std::ostringstream out;
    char line[160];
    out << "soak: seed " << options.seed << ", display " << options.display << "\n";
    std::snprintf(line, sizeof line, "photos shown: %u (%u decoded, %u broken files, %u given up for input)\n",
                  result.photos(), result.decoded, result.failed, result.aborted);
    out << line;
    out << "wakes through the password dialog: " << result.wakes << " (input armed for " << result.at_decode
        << " decodes and " << result.at_transition << " transitions; " << result.wrong_passwords
        << " wrong passwords)\n";
    out << "objects at the start: " << result.objects_at_start.dump() << "\n";
    out << "objects at the end:   " << result.objects_at_end.dump() << "\n";
    out << "resident memory (photos, kB, s):\n";
    // About ten rows, evenly over the run, and the last.
    const std::size_t step = std::max<std::size_t>(1, result.memory.size() / 10);
    // With 95 samples the step is 9 and rows 0, 9 and so on up to 90 are printed; fewer than 20
    // samples are all printed.
    for (std::size_t i = 0; i < result.memory.size(); i += step) {
        const MemorySample& s = result.memory[i];
        std::snprintf(line, sizeof line, "  %8u %8ld %8.1f\n", s.photos, s.resident_kb, s.seconds);
        out << line;
    }
    // The last sample gets its own row even if the loop has just printed it; the test is needed
    // because back() is undefined on an empty vector.
    if (!result.memory.empty()) {
        const MemorySample& s = result.memory.back();
        std::snprintf(line, sizeof line, "  %8u %8ld %8.1f (last)\n", s.photos, s.resident_kb, s.seconds);
        out << line;
    }
    // The growth is signed and relative to the warm level: 50000 kB and a peak of 52000 print +4.0
    // %. A warm level of zero prints 0.0 instead of dividing by it.
    std::snprintf(line, sizeof line, "after the first %u photos: %ld kB, at most %ld kB since (%+.1f %%)\n",
                  options.warm_up_photos, result.warm_resident_kb, result.peak_resident_kb,
                  result.warm_resident_kb ? 100.0 * (result.peak_resident_kb - result.warm_resident_kb) /
                                                static_cast<double>(result.warm_resident_kb)
                                          : 0.0);
    out << line;
    std::snprintf(line, sizeof line, "run time: %.1f s; exit code %d; standard error: %zu bytes\n", result.seconds,
                  result.exit_code, result.errors.size());
    out << line;
    out << (result.failure.empty() ? "every check held" : "FAILED: " + result.failure) << "\n";
    return out.str();
}

}  // namespace soak
