// imj: makes .IMJ photos for Vistamere from ordinary JPEG and PNG photos, and lists them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"

// Writes to stdout both when help is asked for and when no command is given; main chooses the exit
// code. The limits in the text are typed by hand: 64 MiB is kMaxInputBytes and 8192 x 8192 is
// kMaxPixels, so a change in input_limits.h needs one here too.
void imj::print_help() {
    std::fputs(
        "usage: imj add [--month YYYY-MM] [--size WxH] [--dir DIR] [--name NAME]\n"
        "               [--force] [--again] FILE|FOLDER...\n"
        "       imj list [DIR]\n"
        "\n"
        "add   Turns JPEG or PNG photos into .IMJ files in DIR (default: the current\n"
        "      folder): upright as the camera's orientation says, scaled down to fit\n"
        "      WxH (default 1920x1080) by averaging in linear light, as baseline JPEG.\n"
        "      A FOLDER gives its photos (.jpg, .jpeg, .jpe, .jfif, .png) and those of\n"
        "      its folders, in byte order of names, folders depth first; links to\n"
        "      folders inside it are not followed. With more than 10 photos, a progress\n"
        "      bar shows on a terminal. What cannot be read is skipped, a line each.\n"
        "      DIR takes photos up to the 1,000 Vistamere shows. A photo already in DIR\n"
        "      (the same file: each .IMJ keeps its source's SHA-256) is skipped.\n"
        "      A new photo never replaces a file: it is written to a temporary file and\n"
        "      renamed to a name nothing in DIR has, in any case.\n"
        "      A file is read when it is a regular file of at most 64 MiB whose picture\n"
        "      decodes to at most 8192 x 8192 pixels (a large JPEG is decoded at 1/2,\n"
        "      1/4 or 1/8 when it still covers WxH). A JPEG whose data runs out before\n"
        "      its last row is refused; one that lacks only its end marker or its last\n"
        "      progressive scans is kept with a warning, as is a PNG cut after its last\n"
        "      row.\n"
        "  --force       keeps a JPEG whose data runs out early (the rest is grey)\n"
        "  --again       adds a photo that is already in DIR once more\n"
        "list  Shows the photos of DIR as Vistamere's catalogue takes them, in the order\n"
        "      it shows them one after the other (the first 1,000 names in order), with\n"
        "      the names its list shows and the months they are photos of the month of;\n"
        "      then each .IMJ entry it does not show and why (no 8.3 name, the same\n"
        "      name as another file in other case, no regular file, ...); \"no photos\"\n"
        "      when it shows none.\n"
        "      Before either command, --default-dir=DIR takes the place of the current\n"
        "      folder: the installed imj names Vistamere's photos folder with it\n"
        "      ($XDG_DATA_HOME/vistamere/photos, ~/.local/share/vistamere/photos).\n"
        "\n"
        "Names (characters 4-6 are the number Vistamere shows):\n"
        "  VMR001.IMJ    the first free number from 001 to 999: \"Photo - 001\".\n"
        "  VMRA2612.IMJ  with --month 2026-12: a photo of the month. A name ends in\n"
        "                the year and month (YYMM), which would overlap the number, so a\n"
        "                letter comes first: A for the first photo of a month of 2026,\n"
        "                B for the next, ... : \"Photo - A26\".\n"
        "  --name NAME   a name of your own (8.3 form; .IMJ is added when missing).\n"
        "Vistamere reads the month from the 4 characters before \".IMJ\" of any name of\n"
        "8 characters or more, digits or not (X2612.IMJ is December 2026; the R0 of\n"
        "VMR001.IMJ reads as 00, so it is January 2000).\n"
        "\n"
        "Exit codes: 0 when every photo is added or already there, 1 when one is not\n"
        "(refused, unreadable, DIR full), 2 for a bad command line.\n",
        stdout);
}

// Takes off an optional leading --default-dir, treats the next argument as the command, and passes
// it the rest together with the default folder. What the command returns becomes the exit code.
// For `imj --default-dir=/p list`, args shrinks to "list", `rest` is empty and list_command falls
// back to /p; with `list /q` at the end it uses /q instead.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path default_dir = ".";
    constexpr std::string_view kDefaultDir = "--default-dir=";
    // Looked for in first place only: after a command it stays in `rest` as one of that command's
    // arguments. The = belongs to the prefix, so a bare `--default-dir` does not match and ends as
    // an unknown command.
    if (!args.empty() && args[0].starts_with(kDefaultDir)) {
        default_dir = args[0].substr(kDefaultDir.size());
        // Removed so that args[0] is the command from here on; substr has already copied the
        // folder out.
        args.erase(args.begin());
        // `--default-dir=` with nothing after it is refused before the command is looked at, even
        // if that command names its own folder.
        if (default_dir.empty()) {
            std::fputs("imj: --default-dir needs a folder (--default-dir=DIR)\n", stderr);
            return imj::kExitUsage;
        }
    }
    // Tested after the option is gone, so `imj --default-dir=/p` alone lands here too, and args[0]
    // below is sure to exist.
    if (args.empty()) {
        imj::print_help();
        return imj::kExitUsage;
    }
    // A reference into args, which must not change while it is in use.
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help counts only in the command's place: `imj list --help` goes to list_command, which takes
    // the word as its DIR.
    if (command == "--help" || command == "-h" || command == "help") {
        imj::print_help();
        return imj::kExitOk;
    }
    if (command == "add") return imj::add_command(rest, default_dir);
    if (command == "list") return imj::list_command(rest, default_dir);
    // Commands are compared whole and in exact case, so `List` ends here as well.
    std::fprintf(stderr, "imj: unknown command '%s' (try imj --help)\n", command.c_str());
    return imj::kExitUsage;
}
