// Bad scripts stop the compiler with the file and line of the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "parser.h"

namespace {

// Feeds faulty scripts to rc::parse_script_text and checks that it gives back no result and an
// error text holding the expected file name, line and message. Faults that lie in the text alone
// sit in a table. Faults in pictures need real files, so a fixture makes a folder for them and the
// tests pass it as the search folder. The error is searched for the expected text, not compared
// whole, so words before or after it do not matter.
struct BadScript {
    const char* what;
    const char* text;
    const char* message;  // expected within the error, after "bad.rc:"
};

const BadScript kBadScripts[] = {
    {"unknown style name", "d DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n",
     "2: error: unknown name 'WS_NOSUCH'"},
    {"missing comma", "d DIALOG 0, 0, 10 10\nBEGIN\nEND\n", "1: error: expected ',' before '10'"},
    {"unterminated string", "m MENU\nBEGIN\n  MENUITEM \"&Index, 300\nEND\n", "3: error: unterminated string"},
    {"unknown resource type", "\n\nx STRINGTABLE\n", "3: error: unsupported resource type 'STRINGTABLE'"},
    {"dialog defined twice", "d DIALOG 0,0,1,1\nBEGIN\nEND\nD DIALOG 0,0,1,1\nBEGIN\nEND\n",
     "4: error: dialog 'D' defined twice"},
    {"missing END", "d DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 5, 5\n",
     "4: error: unexpected end of file, expected END"},
    {"unknown control statement", "d DIALOG 0,0,1,1\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 5, 5\nEND\n",
     "3: error: unknown control statement 'BUTTONX'"},
    {"NOT outside a style", "d DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a\", NOT 1, 0, 0, 5, 5\nEND\n",
     "3: error: NOT is allowed only in styles"},
    {"id out of range", "d DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a\", 70000, 0, 0, 5, 5\nEND\n",
     "3: error: control id out of the 16-bit range"},
    {"empty pop-up", "m MENU\nBEGIN\n  POPUP \"&Help\"\n  BEGIN\n  END\nEND\n",
     "3: error: pop-up '&Help' has no items"},
    {"menu item without id", "m MENU\nBEGIN\n  MENUITEM \"&Index\"\nEND\n", "4: error: expected ',' before 'END'"},
    {"missing picture", "\nico ICON nothere.ico\n", "2: error: cannot find file 'nothere.ico'"},
    {"unsupported directive", "#define A 1\n#ifdef A\n", "2: error: unsupported preprocessor directive '#ifdef'"},
    {"missing include", "\n#include \"ids_missing.h\"\n", "2: error: cannot find include file 'ids_missing.h'"},
    {"macro with arguments", "#define F(x) x\n", "1: error: macros with arguments are not supported"},
    {"unterminated comment", "/* start\n\n", "1: error: unterminated comment"},
    {"stray character", "d DIALOG 0,0,1,1 ;\n", "1: error: unexpected character ';'"},
    {"unknown escape", "m MENU\nBEGIN\n MENUITEM \"a\\q\", 1\nEND\n", "3: error: unknown escape '\\q'"},
    {"unknown dialog option", "d DIALOG 0,0,1,1\nTITLE \"x\"\nBEGIN\nEND\n", "2: error: unknown dialog option 'TITLE'"},
};

TEST(CompilerErrors, NameFileAndLine) {
    for (const BadScript& bad : kBadScripts) {
        SCOPED_TRACE(bad.what);
        std::string error;
        const auto script = rc::parse_script_text("bad.rc", bad.text, {}, &error);
        EXPECT_FALSE(script.has_value());
        // The file name is joined to the message so that the number is matched from its first
        // digit: "2: error" alone would also be found in "12: error".
        EXPECT_NE(error.find(std::string("bad.rc:") + bad.message), std::string::npos) << error;
    }
}

// A name longer than the file system takes is one the compiler cannot find (it used to
// end the compiler with an exception).
TEST(CompilerErrors, NamesTooLongForTheFileSystemAreNotFound) {
    // Common file systems take at most 255 bytes in one name, so a lookup of 300 fails with an
    // error of its own instead of a plain "not there". The std::filesystem calls without an
    // error_code argument throw on that.
    const std::string name(300, 'f');
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"\n#include \"" + name + "\"\n", "bad.rc:2: error: cannot find include file '" + name + "'"},
        {"#include <" + name + ">\n", "bad.rc:1: error: cannot find include file '" + name + "'"},
        {"i ICON \"" + name + "\"\n", "bad.rc:1: error: cannot find file '" + name + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_FALSE(rc::parse_script_text("bad.rc", c.script, {std::filesystem::temp_directory_path()}, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests within one process share the path, which works because TearDown empties it before
        // the next SetUp.
        dir_ = std::filesystem::temp_directory_path() / ("vmr_rc_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps zero and newline bytes as given. The stream is a temporary, so the
        // file is flushed and closed when the statement ends, before a script refers to it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

TEST_F(PictureFiles, BrokenPicturesAreReportedAtTheirLine) {
    write("garbage.bmp", "this is not a bitmap at all");
    // A valid file header and a header that promises 16 x 16 x 4 bits, but no bits follow.
    std::string truncated = std::string("BM") + std::string(8, '\0') + std::string("\x76\0\0\0", 4);
    // A 40-byte BITMAPINFOHEADER, little-endian. The values are below 128, so setting the low byte
    // of each field is enough: header size at 0, width at 4, height at 8, planes at 12, bits per
    // pixel at 14.
    std::string info(40, '\0');
    info[0] = 40;
    info[4] = 16;
    info[8] = 16;
    info[12] = 1;
    info[14] = 4;
    // The 64 zero bytes are 16 colours of 4 bytes. The file thus ends at 14 + 40 + 64 = 118 =
    // 0x76, just where its header says the pixels begin; 16 rows of 8 bytes should follow.
    write("truncated.bmp", truncated + info + std::string(64, '\0'));
    write("garbage.ico", std::string("\0\0\1\0\1\0", 6) + std::string(16, '\x7F'));

    // The icon's message stops after the file name, so the test leaves open which part of the
    // broken directory entry is complained about.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"\nb BITMAP garbage.bmp\n", "bad.rc:2: error: garbage.bmp: not a BMP file"},
        {"\n\nb BITMAP truncated.bmp\n", "bad.rc:3: error: truncated.bmp: BMP file is truncated"},
        {"i ICON garbage.ico\n", "bad.rc:1: error: garbage.ico: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_FALSE(rc::parse_script_text("bad.rc", c.script, {dir_}, &error).has_value());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A name that is a folder is no picture: a message, as for a file that cannot be read.
TEST_F(PictureFiles, AFolderIsNotReadAsAPicture) {
    std::filesystem::create_directories(dir_ / "folder.bmp");
    const std::string absolute = "\nb BITMAP \"" + (dir_ / "folder.bmp").string() + "\"\n";
    // A folder named by its full path gives "cannot read", but one met while searching by plain
    // name is passed over and gives "cannot find file".
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"\nb BITMAP \"/\"\n", "bad.rc:2: error: cannot read '/'"},
        {absolute, "bad.rc:2: error: cannot read '" + (dir_ / "folder.bmp").string() + "'"},
        {"i ICON folder.bmp\n", "bad.rc:1: error: cannot find file 'folder.bmp'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_FALSE(rc::parse_script_text("bad.rc", c.script, {dir_}, &error).has_value());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
