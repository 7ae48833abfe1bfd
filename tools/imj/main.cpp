// imj: makes .IMJ photos for Vistamere from ordinary JPEG and PNG photos, and lists them.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"

void imj::print_help() {
    std::fputs(
        "usage: imj add [--month YYYY-MM] [--size WxH] [--dir DIR] [--name NAME] FILE...\n"
        "       imj list [DIR]\n"
        "\n"
        "add   Turns JPEG or PNG photos into .IMJ files in DIR (default: the current\n"
        "      directory): upright as the camera's orientation says, scaled down to fit\n"
        "      WxH (default 1920x1080) by averaging in linear light, as baseline JPEG.\n"
        "list  Shows the photos of DIR as Vistamere lists them, with their months.\n"
        "      Before either command, --default-dir=DIR takes the place of the current\n"
        "      directory: the installed imj names Vistamere's photos folder with it\n"
        "      ($XDG_DATA_HOME/vistamere/photos, ~/.local/share/vistamere/photos).\n"
        "\n"
        "Names (characters 4-6 are the number Vistamere shows):\n"
        "  VMR001.IMJ    the first free number from 001 to 999: \"Photo - 001\".\n"
        "  VMRA2612.IMJ  with --month 2026-12: a photo of the month. A name ends in\n"
        "                the year and month (YYMM), which would overlap the number, so a\n"
        "                letter comes first: A for the first photo of a month of 2026,\n"
        "                B for the next, ... : \"Photo - A26\".\n"
        "  --name NAME   a name of your own (8.3 form; .IMJ is added when missing).\n",
        stdout);
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path default_dir = ".";
    constexpr std::string_view kDefaultDir = "--default-dir=";
    if (!args.empty() && args[0].starts_with(kDefaultDir)) {
        default_dir = args[0].substr(kDefaultDir.size());
        args.erase(args.begin());
        if (default_dir.empty()) {
            std::fputs("imj: --default-dir needs a directory (--default-dir=DIR)\n", stderr);
            return imj::kExitUsage;
        }
    }
    if (args.empty()) {
        imj::print_help();
        return imj::kExitUsage;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        imj::print_help();
        return imj::kExitOk;
    }
    if (command == "add") return imj::add_command(rest, default_dir);
    if (command == "list") return imj::list_command(rest, default_dir);
    std::fprintf(stderr, "imj: unknown command '%s' (try imj --help)\n", command.c_str());
    return imj::kExitUsage;
}
