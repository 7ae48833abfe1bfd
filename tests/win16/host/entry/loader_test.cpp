// vmr --load as the desktop's start-up runs it, with a stand-in for the program: which
// entries of WIN.INI's LOAD line start it (once, minimised, with the loader's own options)
// and which are refused, each in a line of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LoadRun {
    int exit_code = -1;
    std::vector<std::string> started;  // the stand-in's lines: one for each copy started
    std::vector<std::string> errors;   // the lines on standard error
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vmr-loader-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        for (const char* made : {"runtime", "windows", "photos"}) fs::create_directories(dir / made);
        fs::permissions(dir / "runtime", fs::perms::owner_all);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void write_win_ini(const std::string& text) const {
        std::ofstream(dir / "windows" / "WIN.INI", std::ios::binary) << text;
    }

    // Runs the loader in the test's directory. Its standard output is read to its end, which
    // comes when the loader and every copy it started have ended: they all hold it open.
    LoadRun load(const std::string& arguments = "--host=headless --windows-dir=windows") const {
        const std::string command = "cd '" + dir.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u WIN16_WINDOWS_DIR HOME='" +
                                    (dir / "home").string() + "' XDG_RUNTIME_DIR='" + (dir / "runtime").string() +
                                    "' timeout -k 5 20 '" + LOAD_STAND_IN + "' --load " + arguments + " 2>err.txt";
        LoadRun run;
        std::FILE* out = ::popen(command.c_str(), "r");
        if (out == nullptr) return run;
        std::string text;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, got);
        const int status = ::pclose(out);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.started = lines_of(text);
        std::ifstream err(dir / "err.txt");
        run.errors = lines_of(std::string(std::istreambuf_iterator<char>(err), {}));
        return run;
    }

    fs::path dir;
};

struct Case {
    const char* what;
    const char* win_ini;
    std::size_t started;
    std::vector<const char*> refused;  // what each line on standard error names, in order
};

TEST_F(Loader, StartsTheProgramOnceWhereTheLineNamesItAndRefusesTheRest) {
    const Case cases[] = {
        {"no WIN.INI", nullptr, 0, {}},
        {"no [windows] section", "[Vistamere]\r\nAUTOLOAD=1\r\n", 0, {}},
        {"no LOAD key", "[windows]\r\nRUN=C:\\VMR\\VMR.EXE\r\n", 0, {}},
        {"an empty LOAD", "[windows]\r\nLOAD=\r\n", 0, {}},
        {"blanks only", "[windows]\r\nLOAD=  \t  \r\n", 0, {}},
        {"as Autoload writes it", "[windows]\r\nLOAD=C:\\VMR\\VMR.EXE \r\n", 1, {}},
        {"lower case, names too", "[Windows]\nload=c:\\vmr\\vmr.exe\n", 1, {}},
        {"without the drive", "[windows]\nLOAD=\\Vmr\\vMR.exe\n", 1, {}},
        {"quoted", "[windows]\nLOAD=\"C:\\VMR\\VMR.EXE\"\n", 1, {}},
        {"three spellings: one copy", "[windows]\nLOAD=C:\\VMR\\VMR.EXE \\VMR\\VMR.EXE\tc:\\vmr\\vmr.exe\n", 1, {}},
        {"among others",
         "[windows]\nLOAD=CLOCK.EXE \"C:\\PROGRAM FILES\\A B.EXE\" C:\\VMR\\VMR.EXE NOTEPAD\n",
         1,
         {"'CLOCK.EXE'", "'\"C:\\PROGRAM FILES\\A B.EXE\"'", "'NOTEPAD'"}},
        {"near misses",
         "[windows]\nLOAD=VMR.EXE D:\\VMR\\VMR.EXE C:\\VMR\\VMR.EX C:\\VMR\\VMR.EXE.BAK C:VMR\\VMR.EXE\n",
         0,
         {"'VMR.EXE'", "'D:\\VMR\\VMR.EXE'", "'C:\\VMR\\VMR.EX'", "'C:\\VMR\\VMR.EXE.BAK'", "'C:VMR\\VMR.EXE'"}},
        {"a quote left open", "[windows]\nLOAD=\"C:\\VMR\\VMR.EXE C:\\VMR\\VMR.EXE\n", 0, {"closing quote"}},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        fs::remove(dir / "windows" / "WIN.INI", ignored);
        if (c.win_ini) write_win_ini(c.win_ini);
        const LoadRun run = load();
        EXPECT_EQ(run.exit_code, 0) << c.what;
        EXPECT_EQ(run.started.size(), c.started) << c.what;
        ASSERT_EQ(run.errors.size(), c.refused.size()) << c.what << ": " << testing::PrintToString(run.errors);
        for (std::size_t i = 0; i < c.refused.size(); ++i) {
            EXPECT_NE(run.errors[i].find("the LOAD entry"), std::string::npos) << c.what << ": " << run.errors[i];
            EXPECT_NE(run.errors[i].find(c.refused[i]), std::string::npos) << c.what << ": " << run.errors[i];
        }
    }
}

// The copy is told to come up minimised and without the activation (SW_SHOWMINNOACTIVE), in
// the loader's Windows directory, with the other host options the loader was given.
TEST_F(Loader, TheProgramStartsMinimisedWithTheLoadersOptions) {
    write_win_ini("[windows]\r\nLOAD=C:\\VMR\\VMR.EXE\r\n");
    const LoadRun run = load("--host=headless --program-dir=photos --session=desk --windows-dir=windows --show=normal");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.errors.empty()) << testing::PrintToString(run.errors);
    ASSERT_EQ(run.started.size(), 1u);
    const std::string windows = fs::canonical(dir / "windows").string();
    EXPECT_EQ(run.started[0], "started show=7 --host=headless --program-dir=photos --session=desk --windows-dir=" +
                                  windows + " --show=minimized");
}

// A LOAD line of 100,000 characters: the program at its end is still found, and the foreign
// entries before it say what they are in a bounded number of lines.
TEST_F(Loader, AHundredThousandCharacterLineIsReadWhole) {
    const std::string ours = "C:\\VMR\\VMR.EXE";
    const std::size_t foreign = (100000 - ours.size()) / 13;
    std::string many;
    for (std::size_t i = 0; i < foreign; ++i) many += "ABCDEFGH.EXE ";
    many.append(100000 - ours.size() - many.size(), ' ');
    many += ours;
    ASSERT_EQ(many.size(), 100000u);
    write_win_ini("[windows]\r\nLOAD=" + many + "\r\n");
    LoadRun run = load();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.started.size(), 1u);
    ASSERT_EQ(run.errors.size(), 21u);
    EXPECT_NE(run.errors[0].find("'ABCDEFGH.EXE'"), std::string::npos) << run.errors[0];
    EXPECT_NE(run.errors[20].find("and " + std::to_string(foreign - 20) + " more LOAD entries are not started"),
              std::string::npos)
        << run.errors[20];

    // One entry of 100,000 characters: one short line.
    write_win_ini("[windows]\nLOAD=" + std::string(100000, 'Q') + "\n");
    run = load();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.started.empty());
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_LT(run.errors[0].size(), 300u);
    EXPECT_NE(run.errors[0].find("100000 characters in all"), std::string::npos) << run.errors[0];
}

// What cannot be read is said in one line, and nothing starts.
TEST_F(Loader, AWinIniThatCannotBeReadStartsNothing) {
    fs::create_directory(dir / "windows" / "WIN.INI");
    const LoadRun run = load();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.started.empty());
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_NE(run.errors[0].find("cannot read"), std::string::npos) << run.errors[0];

    const LoadRun extra = load("--host=headless --windows-dir=windows -- /s");
    EXPECT_EQ(extra.exit_code, 2);
    EXPECT_NE(extra.errors.at(0).find("--load takes no program arguments"), std::string::npos) << extra.errors[0];
}

}  // namespace
