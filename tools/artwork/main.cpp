// vmr_artwork: draws the program's icon and pictures into 16-colour files for the resource
// compiler, and the icon as a PNG file for the desktop.
//   vmr_artwork --regular FONT --bold FONT --condensed FONT --out DIR
#include <filesystem>
#include <iostream>
#include <string>

#include "dib_files.h"
#include "pictures.h"
#include "png_file.h"

int main(int argc, char** argv) {
    artwork::FontFiles fonts;
    std::filesystem::path out_dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--regular")
            fonts.regular = value;
        else if (option == "--bold")
            fonts.bold = value;
        else if (option == "--condensed")
            fonts.condensed = value;
        else if (option == "--out")
            out_dir = value;
        else {
            std::cerr << "vmr_artwork: unknown option '" << option << "'\n";
            return 2;
        }
    }
    if (fonts.regular.empty() || fonts.bold.empty() || fonts.condensed.empty() || out_dir.empty()) {
        std::cerr << "usage: vmr_artwork --regular FONT --bold FONT --condensed FONT --out DIR\n";
        return 2;
    }
    std::error_code ignored;
    std::filesystem::create_directories(out_dir, ignored);

    std::string error;
    const auto icon = artwork::make_icon();
    // The .ICO for the resource script, the same picture as a PNG for the desktop's menus.
    if (!artwork::write_ico(icon.canvas, icon.transparent, (out_dir / "ico_quiln.ico").string(), &error) ||
        !artwork::write_png(icon.canvas, icon.transparent, (out_dir / "ico_quiln.png").string(), &error)) {
        std::cerr << "vmr_artwork: " << error << '\n';
        return 1;
    }
    const auto loading = artwork::make_loading_picture(fonts, &error);
    if (!loading || !artwork::write_bmp(*loading, (out_dir / "bm_loading.bmp").string(), &error)) {
        std::cerr << "vmr_artwork: " << error << '\n';
        return 1;
    }
    const auto warning = artwork::make_warning_picture(fonts, &error);
    if (!warning || !artwork::write_bmp(*warning, (out_dir / "bm_warn1.bmp").string(), &error)) {
        std::cerr << "vmr_artwork: " << error << '\n';
        return 1;
    }
    return 0;
}
