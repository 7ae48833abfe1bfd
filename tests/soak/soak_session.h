// A soak run of the real program on the headless host: thousands of photos shown in the
// two cycling modes, over a catalogue with broken files, with input at random moments
// (during decodes and transitions) and every wake through the password dialog. What it
// measures: the photos, the `objects` counts at the start and after every wake, resident
// memory over the run, standard error and the exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

struct SoakOptions {
    std::uint32_t photos = 300;          // decodes to reach, broken files included
    std::uint32_t seed = 1;              // of the script's random choices
    std::uint32_t warm_up_photos = 100;  // resident memory counts from here on
    std::string display = "640x480x8";   // 640 x 480 at any depth: the script is laid out for it
    bool progress = false;               // a line on standard error every 1,000 photos
    // Where the catalogue, WIN.INI, the script and standard error go, to be looked at
    // afterwards; empty: a scratch folder that goes when the run ends.
    std::filesystem::path work_dir;
};

struct MemorySample {
    std::uint32_t photos = 0;  // decodes so far
    long resident_kb = 0;      // VmRSS of the program
    double seconds = 0;        // since the start
};

struct SoakResult {
    std::string failure;  // empty when every check held
    int exit_code = -1;
    std::string errors;  // the program's standard error
    std::uint32_t decoded = 0, failed = 0, aborted = 0;
    std::uint32_t wakes = 0;                                              // password wakes checked (one a `state`)
    std::uint32_t at_decode = 0, at_transition = 0, wrong_passwords = 0;  // what the script held
    nlohmann::json objects_at_start;
    nlohmann::json objects_at_end;
    std::vector<MemorySample> memory;
    long warm_resident_kb = 0;  // the most the warm-up reached, to its first sample after
    long peak_resident_kb = 0;  // the largest sample after that one
    double seconds = 0;

    std::uint32_t photos() const { return decoded + failed + aborted; }
};

// Runs the program once over a fresh catalogue that `imj` makes from the photographs in
// `photo_source`, checks everything a soak must hold and tells what it saw.
SoakResult run_soak(const SoakOptions& options, const std::filesystem::path& imj,
                    const std::filesystem::path& photo_source);

// The figures of a run, as a person reads them.
std::string describe(const SoakOptions& options, const SoakResult& result);

}  // namespace soak
