// imj add with folders: their photos in byte order of names, folders depth first, links to
// folders never followed; a line for each file it cannot read; a stop at the 1,000 photos the
// program shows; a photo already in the folder skipped unless --again; and a progress bar
// on a terminal.
#include <pty.h>

#include <sstream>

#include "imj_fixture.h"

namespace {

namespace fs = std::filesystem;
using imj_test::ImjTool;
using imj_test::ToolRun;

class ImjFolders : public ImjTool {
protected:
    // A small photo of its own: no two made here have the same bytes.
    fs::path make_photo(const fs::path& path) {
        fs::create_directories(path.parent_path());
        const auto image = sorndec_test::synthetic_photo(16 + next_size_++, 12);
        if (path.extension() == ".png" || path.extension() == ".PNG") {
            png_image png{};
            png.version = PNG_IMAGE_VERSION;
            png.width = static_cast<png_uint_32>(image.width);
            png.height = static_cast<png_uint_32>(image.height);
            png.format = PNG_FORMAT_RGB;
            EXPECT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr));
        } else {
            imj_test::write_bytes(path, sorndec_test::encode_jpeg(image));
        }
        return path;
    }

    // The sources of the photos made, in the order imj reported them ("... from SOURCE").
    static std::vector<std::string> sources(const std::string& out) {
        std::vector<std::string> result;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t from = line.find("  from ");
            if (from != std::string::npos) result.push_back(line.substr(from + 7));
        }
        return result;
    }

    std::vector<std::string> add(const std::vector<std::string>& more) const {
        std::vector<std::string> args{"add", "--dir", photos};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    int next_size_ = 0;
};

TEST_F(ImjFolders, AddsPhotosInByteOrderDepthFirstWithoutFollowingLinks) {
    const fs::path src = root / "src";
    for (const char* name : {"b.jpg", "A.PNG", "sub/c.jpeg", "sub/z/d.JPG", "a.jpg", "x.jfif"}) make_photo(src / name);
    make_photo(root / "elsewhere" / "e.jpg");
    std::ofstream(src / "notes.txt") << "no photo";
    fs::create_directory_symlink(root / "elsewhere", src / "link");
    fs::create_directory_symlink(src, src / "sub" / "loop");

    const ToolRun run = this->run(add({src}));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(sources(run.out), (std::vector<std::string>{(src / "A.PNG").string(), (src / "a.jpg").string(),
                                                          (src / "b.jpg").string(), (src / "sub/c.jpeg").string(),
                                                          (src / "sub/z/d.JPG").string(), (src / "x.jfif").string()}));
    EXPECT_EQ(names().size(), 6u);

    // A folder reached through a link is walked when it is named itself.
    const ToolRun named = this->run(add({src / "link"}));
    EXPECT_EQ(sources(named.out), std::vector<std::string>{(src / "link/e.jpg").string()});
}

TEST_F(ImjFolders, SkipsWhatItCannotReadWithALineEach) {
    const fs::path src = root / "src";
    make_photo(src / "1.jpg");
    std::ofstream(src / "2.jpg") << "not a photo";
    imj_test::write_bytes(src / "3.png", {0x89, 'P', 'N', 'G'});
    make_photo(src / "4.png");
    const ToolRun run = this->run(add({src}));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(sources(run.out), (std::vector<std::string>{(src / "1.jpg").string(), (src / "4.png").string()}));
    EXPECT_EQ(run.error_lines(), 2u) << run.err;
    EXPECT_NE(run.err.find("cannot read " + (src / "2.jpg").string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot read " + (src / "3.png").string()), std::string::npos) << run.err;
}

TEST_F(ImjFolders, APhotoAlreadyInTheFolderIsSkippedUnlessAgain) {
    const fs::path a = make_photo(root / "a.jpg");
    fs::copy_file(a, root / "copy of a.jpg");
    ASSERT_EQ(this->run(add({a})).exit_code, 0);
    for (const fs::path& same : {a, root / "copy of a.jpg"}) {
        const ToolRun again = this->run(add({same}));
        EXPECT_EQ(again.exit_code, 0);
        EXPECT_NE(again.err.find(same.string() + " is already in " + photos.string() + " as VMR001.IMJ"),
                  std::string::npos)
            << again.err;
    }
    EXPECT_EQ(names(), std::vector<std::string>{"VMR001.IMJ"});
    EXPECT_EQ(this->run(add({"--again", a})).exit_code, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"VMR001.IMJ", "VMR002.IMJ"}));

    // Within one run too: the second of two equal files is the same photo.
    make_photo(root / "src" / "b.jpg");
    fs::copy_file(root / "src" / "b.jpg", root / "src" / "c.jpg");
    const ToolRun run = this->run(add({root / "src"}));
    EXPECT_EQ(sources(run.out), std::vector<std::string>{(root / "src" / "b.jpg").string()});
    EXPECT_NE(run.err.find("c.jpg is already in " + photos.string() + " as VMR003.IMJ"), std::string::npos) << run.err;
}

TEST_F(ImjFolders, StopsAtTheThousandPhotosTheProgramShows) {
    for (int i = 0; i < 998; ++i) std::ofstream(photos / ("P" + std::to_string(10000 + i).substr(1) + ".IMJ")) << "x";
    const fs::path src = root / "src";
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) make_photo(src / name);
    const ToolRun run = this->run(add({src}));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(sources(run.out), (std::vector<std::string>{(src / "a.jpg").string(), (src / "b.jpg").string()}));
    EXPECT_EQ(run.error_lines(), 1u) << run.err;
    EXPECT_NE(run.err.find("holds 1,000 photos, as many as the program shows: " + (src / "c.jpg").string() +
                           " not added (and 1 more not added)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(names().size(), 1000u);
}

// Standard error on a terminal, as a person at one has it: a bar for more than 10 photos.
std::string stderr_on_a_terminal(const std::vector<std::string>& args) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(IMJ_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::alarm(20);
        ::execv(IMJ_PATH, argv.data());
        ::_exit(127);
    }
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<std::size_t>(n));
    ::waitpid(child, nullptr, 0);
    ::close(terminal);
    return seen;
}

TEST_F(ImjFolders, ShowsAProgressBarOnATerminalForMoreThanTenPhotos) {
    for (int i = 0; i < 12; ++i) make_photo(root / "twelve" / (std::to_string(i) + ".jpg"));
    for (int i = 0; i < 10; ++i) make_photo(root / "ten" / (std::to_string(i) + ".jpg"));
    const std::string bar = stderr_on_a_terminal(add({root / "twelve"}));
    EXPECT_NE(bar.find("\r\x1b[Kimj: ["), std::string::npos) << bar;  // each time over the last one
    EXPECT_NE(bar.find("] 1/12"), std::string::npos) << bar;
    EXPECT_NE(bar.find("[##############################] 12/12"), std::string::npos) << bar;
    fs::create_directory(root / "other");
    EXPECT_EQ(stderr_on_a_terminal(add({"--dir", root / "other", root / "ten"})).find("imj: ["), std::string::npos);
    // Not on a terminal: no bar.
    const ToolRun run = this->run(add({"--again", root / "twelve"}));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
}

}  // namespace
