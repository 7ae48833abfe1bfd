// imj handed what is not a good photo, or a folder with traps in it: every input of at most
// 64 MiB is refused or finishes within 5 s of CPU and 1 GiB of memory, every refusal is one
// line and exit 1 and leaves nothing behind, a file cut short is judged by what is left of
// its picture, and nothing already in the folder is ever written through or replaced.
#include <sys/stat.h>

#include "hostile_inputs.h"
#include "imj_fixture.h"
#include "new_file.h"

namespace {

namespace fs = std::filesystem;
using imj_test::Bytes;
using imj_test::FlatJpeg;
using imj_test::ImjTool;
using imj_test::ToolRun;

class ImjBadInput : public ImjTool {
protected:
    fs::path save(const std::string& name, const Bytes& bytes) const {
        write_bytes(root / name, bytes);
        return root / name;
    }
    std::vector<std::string> add(const fs::path& file) const { return {"add", "--dir", photos, file}; }
};

Bytes photo_jpeg(bool progressive = false) {
    return sorndec_test::encode_jpeg(sorndec_test::synthetic_photo(320, 240),
                                     {.quality = 90, .progressive = progressive});
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Cut halfway into the last scan of a progressive file.
Bytes cut_in_last_scan(const Bytes& jpeg) {
    std::size_t last = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) last = i;
    }
    return cut(jpeg, (last + jpeg.size()) / 2);
}

Bytes photo_png() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 64;
    image.height = 48;
    image.format = PNG_FORMAT_RGB;
    const sorndec_test::RgbImage pixels = sorndec_test::synthetic_photo(64, 48);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.pixels.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.pixels.data(), 0, nullptr);
    return out;
}

// The refusals: one line naming the reason, exit 1, within the limits, nothing written.
TEST_F(ImjBadInput, EachIsRefusedInOneLineWithinTheLimits) {
    fs::create_directories(root / "adir");
    ASSERT_EQ(::mkfifo((root / "fifo.jpg").c_str(), 0600), 0);
    const fs::path big = root / "big.jpg";
    {
        std::ofstream(big) << "";
        fs::resize_file(big, (std::uintmax_t{64} << 20) + 1);  // sparse: costs no disk
    }
    const Bytes png = photo_png();
    const struct {
        const char* what;
        fs::path file;
        const char* reason;
    } cases[] = {
        {"a folder without photos", root / "adir", "holds no JPEG or PNG photos"},
        {"74-byte PNG claiming 30000 x 30000", save("big.png", imj_test::png_claiming(30000, 30000)), "too large"},
        {"200-byte JPEG claiming 65500 x 65500",
         save("a.jpg", imj_test::flat_jpeg({65500, 65500, 1, false, 0, true, 200})), "cannot read"},
        {"progressive JPEG with 2000 scans", save("b.jpg", imj_test::flat_jpeg({8192, 8192, 1, true, 2000})),
         "too much work"},
        {"progressive JPEG claiming 65500 x 65500",
         save("c.jpg", imj_test::flat_jpeg({65500, 65500, 1, true, 0, true, 65536})), "cannot read"},
        {"the first 5,000 bytes of a JPEG", save("d.jpg", cut(photo_jpeg(), 5000)), "runs out before its last row"},
        {"PNG cut in its image data", save("e.png", cut(png, png.size() / 2)), "cannot read"},
        {"/dev/zero", "/dev/zero", "not a regular file"},
        {"a FIFO", root / "fifo.jpg", "not a regular file"},
        {"a file over 64 MiB", big, "larger than 64 MiB"},
        {"a name with a line break", save("bad\nname.jpg", {'x'}), "bad\\x0Aname.jpg"},
    };
    for (const auto& c : cases) {
        const ToolRun run = this->run(add(c.file), true);
        EXPECT_EQ(run.exit_code, 1) << c.what << ": signal " << run.signal << ", " << run.err;
        EXPECT_EQ(run.error_lines(), 1u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
        EXPECT_TRUE(names().empty()) << c.what;
    }
}

// A file cut short after its last row keeps every row: it is made, with a warning. One cut
// before it is made only under --force, with a warning too.
TEST_F(ImjBadInput, FilesCutShortAreJudgedByWhatIsLeft) {
    const Bytes jpeg = photo_jpeg();
    const Bytes png = photo_png();
    const struct {
        const char* what;
        Bytes bytes;
        bool force;
        const char* warning;
    } cases[] = {
        {"JPEG without its end marker", cut(jpeg, jpeg.size() - 2), false, "lacks its end marker"},
        {"progressive JPEG cut in its last scan", cut_in_last_scan(photo_jpeg(true)), false, "late progressive scan"},
        {"PNG without its end chunk", cut(png, png.size() - 12), false, "after its last row"},
        {"the first 5,000 bytes of a JPEG, forced", cut(jpeg, 5000), true, "the rest grey"},
    };
    int made = 0;
    for (const auto& c : cases) {
        std::vector<std::string> args = add(save("cut.bin", c.bytes));
        if (c.force) args.insert(args.begin() + 1, "--force");
        const ToolRun run = this->run(args, true);
        EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.error_lines(), 1u) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("warning: "), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.warning), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(names().size(), static_cast<std::size_t>(++made)) << c.what;
    }
}

// A FIFO, a link to nothing and a name in other case already in the folder: none is
// written through or replaced, and the next free name is taken.
TEST_F(ImjBadInput, NothingInTheFolderIsWrittenThroughOrReplaced) {
    ASSERT_EQ(::mkfifo((photos / "VMR001.IMJ").c_str(), 0600), 0);
    fs::create_symlink(root / "outside.imj", photos / "VMR002.IMJ");
    std::ofstream(photos / "vmr003.imj") << "kept";
    const fs::path photo = save("p.jpg", photo_jpeg());

    const ToolRun run = this->run(add(photo));
    ASSERT_EQ(run.exit_code, 0) << "signal " << run.signal << ", " << run.err;
    EXPECT_EQ(names(), (std::vector<std::string>{"VMR001.IMJ", "VMR002.IMJ", "VMR004.IMJ", "vmr003.imj"}));
    EXPECT_TRUE(fs::is_fifo(photos / "VMR001.IMJ"));
    EXPECT_FALSE(fs::exists(root / "outside.imj"));
    EXPECT_EQ(read(photos / "vmr003.imj"), "kept");

    // Naming one of them is refused; the link still leads nowhere.
    for (const char* name : {"VMR002.IMJ", "VMR003", "vmr001.imj"}) {
        const ToolRun named = this->run({"add", "--again", "--dir", photos, "--name", name, photo}, true);
        EXPECT_EQ(named.exit_code, 1) << name;
        EXPECT_NE(named.err.find("already exists"), std::string::npos) << name << ": " << named.err;
    }
    EXPECT_FALSE(fs::exists(root / "outside.imj"));
    EXPECT_EQ(names().size(), 4u);
}

TEST_F(ImjBadInput, NewFilesNeverReplaceAndLeaveNoTemporary) {
    std::string error;
    const Bytes bytes{1, 2, 3};
    EXPECT_EQ(imj::write_new_file(photos, "A.IMJ", bytes, error), imj::NewFile::written) << error;
    EXPECT_EQ(read(photos / "A.IMJ"), std::string("\1\2\3"));
    std::ofstream(photos / "B.IMJ") << "old";
    EXPECT_EQ(imj::write_new_file(photos, "B.IMJ", bytes, error), imj::NewFile::name_taken);
    EXPECT_EQ(read(photos / "B.IMJ"), "old");
    fs::create_symlink(root / "elsewhere", photos / "C.IMJ");
    EXPECT_EQ(imj::write_new_file(photos, "C.IMJ", bytes, error), imj::NewFile::name_taken);
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
    EXPECT_EQ(imj::write_new_file(root / "nowhere", "D.IMJ", bytes, error), imj::NewFile::failed);
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
    EXPECT_EQ(names(), (std::vector<std::string>{"A.IMJ", "B.IMJ", "C.IMJ"}));
}

}  // namespace
