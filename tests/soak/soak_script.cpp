#include "soak_script.h"

#include <iterator>
#include <sstream>

#include "soak_catalogue.h"

namespace soak {

namespace {

// Control ids of the settings dialog: radio buttons only. Enter presses a push button that
// has the focus, and the focus comes back after a wake to where it was when blanking began,
// so a push button ("Blank Now") is never clicked: the wake's Enter would press it again.
constexpr int kCyclePhotosFx = 2003;
constexpr int kCyclePhotos = 2004;
constexpr int kColor = 2020;
constexpr int kGrayscale = 2021;

// On the 640 x 480 screen the password dialog lies within these rows; a click there could
// press its Ok button or open its system menu, which no person at a locked screen means.
constexpr int kDialogTop = 96;
constexpr int kDialogBottom = 250;

class Writer {
public:
    Writer(std::mt19937& random, SoakScript& script) : random_(random), script_(script) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    // One input of a person at the locked screen: a key, a move or a click.
    std::string input() {
        static const char* const kKeys[] = {"SPACE", "A", "7", "F1", "F5", "ESCAPE", "RETURN", "SHIFT+Q"};
        switch (between(0, 3)) {
            case 0:
            case 1: return std::string("key ") + kKeys[between(0, static_cast<int>(std::size(kKeys)) - 1)];
            case 2: return "move " + std::to_string(between(0, 639)) + " " + std::to_string(between(0, 479));
            default: {
                int y = between(0, 479 - (kDialogBottom - kDialogTop));
                if (y >= kDialogTop) y += kDialogBottom - kDialogTop;
                return "click " + std::to_string(between(0, 639)) + " " + std::to_string(y) +
                       (chance(0.5) ? " left" : " right");
            }
        }
    }

    // Returns the virtual milliseconds during which photos cycle.
    int episode(std::ostringstream& out, int number) {
        out << "# episode " << number << "\n";
        if (chance(0.2)) out << "click-control " << (chance(0.5) ? kCyclePhotosFx : kCyclePhotos) << "\n";
        if (chance(0.05)) out << "click-control " << (chance(0.7) ? kColor : kGrayscale) << "\n";
        const int armed = between(0, 2);
        for (int i = 0; i < armed; ++i) {
            if (chance(0.5)) {
                out << "at decode " << input() << "\n";
                ++script_.at_decode;
            } else {
                out << "at transition " << between(1, 6) << " " << input() << "\n";
                ++script_.at_transition;
            }
        }
        // The program's own timer blanks: at once for the pointer in the top-right corner,
        // or after the blanker delay of one minute.
        out << (chance(0.15) ? "wait 61000" : "move 639 0") << "\n";
        const int cycling = between(1000, 24000);
        out << "wait " << cycling << "\n";
        if (chance(0.3)) out << input() << "\n";
        if (chance(0.15)) {
            out << "type 1234\nkey RETURN\n";  // refused: the photos go on
            ++script_.wrong_passwords;
        }
        wake(out);
        out << "state\n";
        return cycling;
    }

    // Gets through the password dialog whatever the state: after the grace second, a move
    // out of the corner and a key wake the display if no dialog is up; the edit box is
    // emptied of what input typed into it, then the password. A round can fail when input
    // on the way refused a dialog just before it (the grace second starts again), and a
    // round closes one dialog of those input may have stacked up: so a round for each armed
    // input and one more. With no dialog left the keys fall on a radio button of the
    // settings dialog, where none of them does anything.
    void wake(std::ostringstream& out) {
        for (int round = 0; round < 4; ++round) {
            out << "wait 2000\nmove 320 420\nkey F2\n";
            for (int i = 0; i < 12; ++i) out << "key BACK\n";
            out << "type " << kPassword << "\nkey RETURN\n";
        }
    }

private:
    std::mt19937& random_;
    SoakScript& script_;
};

// Virtual time per photo of the cycle: a second of delay, the tick that notices it and the
// two transitions; broken files take less, photos given up for input more. Counted on the
// long side, so that the run reaches its photos whatever the draw (2,200 fell 5 % short).
constexpr int kMsPerPhoto = 2500;

}  // namespace

SoakScript soak_script(std::uint32_t photos, std::mt19937& random) {
    SoakScript script;
    Writer writer(random, script);
    std::ostringstream out;
    out << "# A soak: episodes of blanking, random input and a wake through the password.\n";
    // The focus on a radio button, where the wake's keys do nothing.
    out << "click-control " << kCyclePhotosFx << "\nstate\n";
    for (std::uint64_t expected = 0; expected < photos;) {
        const int cycling = writer.episode(out, static_cast<int>(++script.episodes));
        expected += static_cast<std::uint64_t>(cycling / kMsPerPhoto);
    }
    script.text = out.str();
    return script;
}

}  // namespace soak
