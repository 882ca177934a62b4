// The real program under hostile conditions: a data folder another copy
// holds, command-line values that make no sense, scripts that try to write
// where they should not or cannot, endless or odd scripts, a broken font.
// Each is refused in one clear line with its own exit status, and nothing
// outside the data folder and the named outputs is touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/Children.h"
#include "support/Files.h"
#include "support/XServer.h"

namespace fs = std::filesystem;

namespace {

using testfiles::makeDir;
using testfiles::read;
using testfiles::write;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The window checks its data folder only once it has a display, so its
// runs get one of the test's own.
using xserver::display;

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
};

// Runs the program with `input` on standard input; standard output goes to
// `stdoutPath` when given (else it is captured); `fileSizeLimit` bytes, when
// not 0, is the most any file may grow to. Its home and data home are
// scratch folders unless `env` names others: no run touches the player's
// own. The window's runs have display(). A run that has not ended after a
// minute is killed (status -1).
Outcome run(const std::vector<std::string>& args, const std::string& input = "",
            const std::string& stdoutPath = "", rlim_t fileSizeLimit = 0,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const std::string scratch = makeDir("run");
    write(scratch + "/in", input);
    const std::string outPath = stdoutPath.empty() ? scratch + "/out" : stdoutPath;
    const bool window = std::find(args.begin(), args.end(), "--headless") == args.end();
    std::vector<std::pair<std::string, std::string>> fullEnv{
        {"SDL_VIDEODRIVER", window ? "x11" : "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"HOME", scratch + "/home"},
        {"XDG_DATA_HOME", scratch + "/home/share"}};
    if (window) fullEnv.emplace_back("DISPLAY", display());
    for (const auto& [name, value] : env) {
        std::erase_if(fullEnv, [&](const auto& e) { return e.first == name; });
        fullEnv.emplace_back(name, value);
    }
    const std::string inPath = scratch + "/in", errPath = scratch + "/err";
    children::Child program = children::Child::exec(
        BRAINVALE, args,
        [&] {
            int in = ::open(inPath.c_str(), O_RDONLY);
            int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0) ::_exit(126);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
                rlimit r{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &r);
            }
        },
        fullEnv);
    Outcome r;
    r.status = program.wait(children::patience(60)).value_or(-1);
    if (stdoutPath.empty()) r.out = read(outPath);
    r.err = read(scratch + "/err");
    fs::remove_all(scratch);
    return r;
}

// "line N: " at the start of `l` or after a ": " (a script's own message).
bool namesALine(const std::string& l) {
    for (std::size_t at = l.find("line "); at != std::string::npos; at = l.find("line ", at + 1)) {
        if (at != 0 && (at < 2 || l.compare(at - 2, 2, ": ") != 0)) continue;
        std::size_t d = at + 5;
        while (d < l.size() && std::isdigit(static_cast<unsigned char>(l[d]))) ++d;
        if (d > at + 5 && l.compare(d, 2, ": ") == 0) return true;
    }
    return false;
}

// The program's own lines (the game's log goes to stderr too).
std::vector<std::string> messages(const Outcome& r) {
    std::vector<std::string> out;
    for (const auto& l : linesOf(r.err))
        if (l.rfind("brainvale:", 0) == 0 || l.rfind("usage:", 0) == 0 || namesALine(l))
            out.push_back(l);
    return out;
}

// Both modes on the data folder `data` (the headless one with a script of
// a wait): each must stop with status 2 and one message, which is returned.
std::vector<std::string> refusedByBothModes(const std::string& data) {
    std::vector<std::string> said;
    for (const auto& args :
         {std::vector<std::string>{"--headless", "--data-dir", data, "--script", "-"},
          std::vector<std::string>{"--data-dir", data}}) {
        Outcome r = run(args, "wait 1\n");
        EXPECT_EQ(r.status, 2) << args.front() << "\n" << r.err;
        auto m = messages(r);
        EXPECT_EQ(m.size(), 1u) << r.err;
        said.push_back(m.empty() ? "" : m[0]);
    }
    return said;
}

// A copy of settings_writer holding a folder until it is killed.
struct Holder {
    explicit Holder(const std::string& dir) {
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        writer.emplace(children::Child::exec(SETTINGS_WRITER, {dir + "/settings.dat"}, [&] {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
        }));
        ::close(fds[1]);
        // It has the folder once it says what it loaded; the pipe stays
        // open (a closed one would end it), and once full it holds the
        // writer still.
        out = fds[0];
        EXPECT_TRUE(children::readLine(out, children::patience(20))) << "the holder did not start";
    }
    void kill() {
        if (!writer) return;
        writer.reset();
        ::close(out);
    }
    ~Holder() { kill(); }
    std::optional<children::Child> writer;
    int out = -1;
};

TEST(ProgramHostile, AFolderInUseRefusesEveryModeAndAKilledHolderDoesNot) {
    const std::string data = makeDir("locked");
    {
        Holder holder(data);
        for (const std::string& m : refusedByBothModes(data)) {
            EXPECT_NE(m.find("in use"), std::string::npos) << m;
            EXPECT_NE(m.find(data), std::string::npos) << m;
        }
        holder.kill();  // its lock dies with it
        Outcome r = run({"--headless", "--data-dir", data, "--script", "-"},
                        {"wait 1\nexpect scene SceneHome\n"});
        EXPECT_EQ(r.status, 0) << r.err;
    }
    fs::remove_all(data);
}

// Values that used to be taken silently; each refused with one line (and
// the short usage when it is an option's value).
TEST(ProgramHostile, NonsenseOnTheCommandLineIsRefused) {
    const std::string data = makeDir("options");
    const std::string file = data + "/plain-file";
    write(file, "x");
    struct Case {
        std::vector<std::string> args;
        const char* named;  // what the message must name
    };
    const Case cases[] = {
        {{"--headless", "--data-dir", "", "--script", "-"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--headless", "--data-dir", data, "--script", data}, data.c_str()},
        {{"--headless", "--data-dir", data, "--script", ""}, "--script"},
        {{"--headless", "--data-dir", data, "--now", "1e19", "--script", "-"}, "--now"},
        {{"--headless", "--data-dir", data, "--now", "inf", "--script", "-"}, "--now"},
        {{"--headless", "--data-dir", "/dev/null", "--script", "-"}, "/dev/null"},
        {{"--headless", "--data-dir", file, "--script", "-"}, file.c_str()},
        {{"--data-dir", "/dev/null"}, "/dev/null"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "'" + a + "' ";
        Outcome r = run(c.args, "wait 1\n");
        EXPECT_EQ(r.status, 2) << shown << "\n" << r.err;
        auto m = messages(r);
        ASSERT_FALSE(m.empty()) << shown;
        EXPECT_EQ(m[0].rfind("brainvale: ", 0), 0u) << shown << m[0];
        EXPECT_NE(m[0].find(c.named), std::string::npos) << shown << m[0];
        for (std::size_t i = 1; i < m.size(); ++i)
            EXPECT_EQ(m[i].rfind("usage:", 0), 0u) << shown << "more than one message: " << m[i];
    }
    EXPECT_EQ(read(file), "x");
    fs::remove_all(data);
}

// Scripts that are odd but not wrong run; a huge line is refused with a
// short echo of it, without reading or repeating the rest.
TEST(ProgramHostile, ScriptsAreReadLineByLine) {
    const std::string data = makeDir("script");
    Outcome bom = run({"--headless", "--data-dir", data, "--script", "-"},
                      {"\xEF\xBB\xBFwait 1\nexpect scene SceneHome\n"});
    EXPECT_EQ(bom.status, 0) << bom.err;

    std::string huge = "wait 1\ntap 1 " + std::string(12 << 20, '7') + "\nwait 1\n";
    Outcome r = run({"--headless", "--data-dir", data, "--script", "-"}, huge);
    EXPECT_EQ(r.status, 2);
    auto m = messages(r);
    ASSERT_EQ(m.size(), 1u) << r.err.substr(0, 400);
    EXPECT_EQ(m[0].rfind("stdin: line 2: ", 0), 0u) << m[0].substr(0, 400);
    EXPECT_LT(r.err.size(), 400u);
    fs::remove_all(data);
}

// Where a script may write: only inside the folder named by --output-dir,
// never in a game data folder (this run's, the player's, another copy's,
// however it is reached), never through a link; a write that fails fails
// the script with its line.
TEST(ProgramHostile, ScriptOutputsStayWhereTheUserSaid) {
    struct Case {
        const char* name;
        std::string line;       // the output command
        const char* outputDir;  // --output-dir, relative to the test's folder; null: none
        int status;
        const char* named;     // in the one message, or null for none
        const char* folder;    // the data folder the message names, relative to the test's folder
        bool ownSave = false;  // the script carries a save: it runs on a folder of its own
    };
    const Case cases[] = {
        {"plain", "dump state.json", "", 0, nullptr, nullptr},
        {"in a folder", "screenshot pics/home.png", "", 0, nullptr, nullptr},
        {"over a hard link to the save", "dump saved.json", "", 0, nullptr, nullptr},
        {"a name of 241 characters", "dump " + std::string(236, 'n') + ".json", "", 0, nullptr,
         nullptr},
        {"a name of 255 characters", "dump " + std::string(250, 'n') + ".json", "", 0, nullptr,
         nullptr},
        {"standard output, no folder named", "dump -", nullptr, 0, nullptr, nullptr},
        {"no folder named", "dump state.json", nullptr, 2, "--output-dir", nullptr},
        {"absolute", "dump /tmp/brainvale-state.json", "", 2, "relative", nullptr},
        {"up and out", "screenshot ../up.png", "", 2, "relative", nullptr},
        {"the save itself", "dump data/settings.dat", "", 2, "line 2", "data"},
        {"a folder in the data folder", "dump data/sub/x.json", "", 2, "line 2", "data"},
        {"the data folder named", "dump settings.dat", "data", 2, "--output-dir", "data"},
        {"a link to the data folder", "dump settings.dat", "to-data", 2, "--output-dir", "data"},
        {"inside the data folder", "dump x.json", "data/sub", 2, "--output-dir", "data"},
        {"another copy's folder", "dump settings.dat", "other", 2, "--output-dir", "other"},
        {"the player's folder, the script on its own", "dump settings.dat", "xdg/brainvale", 2,
         "--output-dir", "xdg/brainvale", true},
        {"through a linked folder", "screenshot elsewhere/x.png", "", 1, "link", nullptr},
        {"onto a link", "dump victim.json", "", 1, "link", nullptr},
    };
    for (const Case& c : cases) {
        const std::string out = makeDir("out");
        const std::string data = out + "/data";
        const std::string away = makeDir("away");
        const std::vector<std::pair<std::string, std::string>> env{{"XDG_DATA_HOME", out + "/xdg"}};
        // Saves to protect: this run's (reachable from the output folder
        // three ways), another copy's and the player's own.
        std::vector<std::pair<std::string, std::string>> saves;
        for (const std::string& d : {data, out + "/other", out + "/xdg/brainvale"}) {
            fs::create_directories(d);
            ASSERT_EQ(run({"--headless", "--data-dir", d, "--script", "-"},
                          {"wait 1\nbackground\n"}, "", 0, env)
                          .status,
                      0);
            saves.emplace_back(d + "/settings.dat", read(d + "/settings.dat"));
            ASSERT_FALSE(saves.back().second.empty());
        }
        fs::create_directory(out + "/pics");
        fs::create_directory(data + "/sub");
        fs::create_hard_link(data + "/settings.dat", out + "/saved.json");
        fs::create_directory_symlink(data, out + "/to-data");
        fs::create_directory_symlink(away, out + "/elsewhere");
        write(away + "/victim", "keep me");
        fs::create_symlink(away + "/victim", out + "/victim.json");

        std::vector<std::string> args{"--headless", "--script", "-"};
        if (!c.ownSave) args.insert(args.end(), {"--data-dir", data});
        if (c.outputDir) args.insert(args.end(), {"--output-dir", out + "/" + c.outputDir});
        const std::string script = c.ownSave ? "setting vzw int 7\n" : "";
        Outcome r = run(args, script + "wait 1\n" + c.line + "\n", "", 0, env);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        auto m = messages(r);
        if (c.named) {
            EXPECT_EQ(m.size(), 1u) << c.name << "\n" << r.err;
            if (m.empty()) m.push_back("");
            EXPECT_NE(m[0].find(c.named), std::string::npos) << c.name << ": " << m[0];
            if (c.status == 1) {
                EXPECT_NE(m[0].find("line 2"), std::string::npos) << m[0];
            }
            if (c.folder) {
                EXPECT_NE(m[0].find("data folder \"" + out + "/" + c.folder + "\""),
                          std::string::npos)
                    << c.name << ": " << m[0];
            }
        } else {
            EXPECT_TRUE(m.empty()) << c.name << "\n" << r.err;
        }
        for (const auto& [file, bytes] : saves)
            EXPECT_EQ(read(file), bytes) << c.name << ": " << file;
        EXPECT_EQ(read(away + "/victim"), "keep me") << c.name;
        EXPECT_FALSE(fs::exists(away + "/x.png")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/brainvale-state.json")) << c.name;
        EXPECT_FALSE(fs::exists(out + "/../up.png")) << c.name;
        if (c.status == 0 && c.outputDir && c.line.rfind("dump ", 0) == 0) {
            EXPECT_TRUE(fs::is_regular_file(out + "/" + c.line.substr(5))) << c.name;
        }
        fs::remove_all(out);
        fs::remove_all(away);
    }
}

TEST(ProgramHostile, AFailedOutputFailsTheScriptAtItsLine) {
    const std::string data = makeDir("full");
    Outcome full =
        run({"--headless", "--data-dir", data, "--script", "-"}, "wait 1\ndump -\n", "/dev/full");
    EXPECT_EQ(full.status, 1) << full.err;
    auto m = messages(full);
    ASSERT_EQ(m.size(), 1u) << full.err;
    EXPECT_NE(m[0].find("line 2"), std::string::npos) << m[0];

    // A disk that fills up: no file may grow past a few kilobytes.
    const std::string out = makeDir("full-out");
    Outcome shot = run({"--headless", "--data-dir", data, "--output-dir", out, "--script", "-"},
                       "wait 1\nscreenshot home.png\nwait 1\n", "", 4096);
    EXPECT_EQ(shot.status, 1) << shot.err;
    m = messages(shot);
    ASSERT_EQ(m.size(), 1u) << shot.err;
    EXPECT_NE(m[0].find("line 2"), std::string::npos) << m[0];
    EXPECT_TRUE(fs::is_empty(out)) << "a truncated picture was left";
    fs::remove_all(data);
    fs::remove_all(out);
}

// A font that is missing, cut short or damaged inside: the program says so
// and does not start, rather than play with blank or broken text.
TEST(ProgramHostile, NoStartWithoutAUsableFont) {
    const std::string font = "fonts/fonts_games.TTF";
    const std::string whole = read(std::string(BRAINVALE_ASSET_DIR) + "/" + font);
    ASSERT_GT(whole.size(), 4096u);
    struct Case {
        const char* name;
        std::string bytes;  // empty: no font file
    };
    std::string damaged = whole;
    for (std::size_t i = whole.size() / 3; i < whole.size() / 3 + 64; ++i) damaged[i] ^= 0x5a;
    const Case cases[] = {
        {"missing", ""},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"damaged", damaged},
    };
    for (const Case& c : cases) {
        const std::string assets = makeDir("assets");
        fs::copy(BRAINVALE_ASSET_DIR, assets, fs::copy_options::recursive);
        fs::remove(assets + "/" + font);
        if (!c.bytes.empty()) write(assets + "/" + font, c.bytes);
        const std::string data = makeDir("fontdata");
        for (const auto& args :
             {std::vector<std::string>{"--headless", "--assets", assets, "--data-dir", data,
                                       "--script", "-"},
              std::vector<std::string>{"--assets", assets, "--data-dir", data}}) {
            Outcome r = run(args, "wait 1\n");
            EXPECT_EQ(r.status, 2) << c.name << " " << args.front() << "\n" << r.err;
            auto m = messages(r);
            ASSERT_EQ(m.size(), 1u) << c.name << "\n" << r.err;
            EXPECT_NE(m[0].find(font), std::string::npos) << m[0];
        }
        fs::remove_all(assets);
        fs::remove_all(data);
    }
}

// The command line's forms and its usage: --option=value as well as
// --option value, --version, and one short usage after every option error.
TEST(ProgramHostile, OptionsTakeBothFormsAndEveryErrorShowsTheSameUsage) {
    const std::string data = makeDir("forms");
    Outcome eq = run({"--headless", "--data-dir=" + data, "--now=1000000", "--script=-"},
                     "wait 1\nexpect scene SceneHome\nexpect mTimeAds 1000000\n");
    EXPECT_EQ(eq.status, 0) << eq.err;

    // The version names the build: its commit and its type.
    Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("brainvale ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find(" (commit " BRAINVALE_COMMIT ", "), std::string::npos)
        << version.out;
    EXPECT_NE(version.out.find(" build)\n"), std::string::npos) << version.out;
    EXPECT_EQ(linesOf(version.out).size(), 1u) << version.out;

    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"},
        {"--headless", "--screen=12"},
        {"--headless", "--now"},
        {"--verbose=yes"},
        {"--data-dir="},
        {"--script", "x.txt"},
        {"--headless", "--record", data + "/session.txt"},
    };
    std::string usage;
    for (const auto& args : wrong) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args.back() << "\n" << r.err;
        auto lines = linesOf(r.err);
        ASSERT_GE(lines.size(), 2u) << r.err;
        EXPECT_EQ(lines[0].rfind("brainvale: ", 0), 0u) << lines[0];
        const std::string rest = r.err.substr(lines[0].size() + 1);
        // It names the program as it was started.
        EXPECT_EQ(rest.rfind("usage: " BRAINVALE " ", 0), 0u) << rest;
        if (usage.empty()) usage = rest;
        EXPECT_EQ(rest, usage) << args.back();
    }
    fs::remove_all(data);
}

// --help says what a newcomer asks first: the keys, the window, and where
// the saved game is kept on this machine.
TEST(ProgramHostile, HelpNamesTheKeysTheWindowAndTheDataFolder) {
    const std::string home = makeDir("xdg");
    Outcome r = run({"--help"}, "", "", 0, {{"XDG_DATA_HOME", home}});
    EXPECT_EQ(r.status, 0);
    for (const std::string& said :
         {std::string("F11"), std::string("Alt+Enter"), std::string("Ctrl+Q"),
          std::string("Escape, Backspace"), std::string("mouse wheel"), std::string("rate dialog"),
          std::string("settings panel"), std::string("90 %"), std::string("--option=VALUE"),
          std::string("--record FILE"), home + "/brainvale",
          std::string("| " BRAINVALE " --headless\n")})
        EXPECT_NE(r.out.find(said), std::string::npos) << "no \"" << said << "\" in\n" << r.out;
    fs::remove_all(home);
}

// An asset folder that is not the game's stops both modes before anything
// opens, in one line that names it.
TEST(ProgramHostile, AnAssetFolderWithoutTheGamesAssetsIsRefused) {
    const std::string root = makeDir("assets-cases");
    const std::string empty = root + "/empty", other = root + "/other", file = root + "/file";
    fs::create_directories(empty);
    fs::create_directories(other + "/img");
    write(other + "/img/img_bg.png", "not the game's");
    write(file, "x");
    const std::string data = makeDir("assets-data");
    for (const std::string& assets : {root + "/missing", empty, other, file}) {
        for (const auto& args :
             {std::vector<std::string>{"--headless", "--assets", assets, "--data-dir", data,
                                       "--script", "-"},
              std::vector<std::string>{"--assets", assets, "--data-dir", data}}) {
            Outcome r = run(args, "wait 1\n");
            EXPECT_EQ(r.status, 2) << assets << " " << args.front() << "\n" << r.err;
            auto m = messages(r);
            ASSERT_EQ(m.size(), 1u) << assets << "\n" << r.err;
            EXPECT_NE(m[0].find("\"" + assets + "\""), std::string::npos) << m[0];
            EXPECT_NE(m[0].find("asset folder"), std::string::npos) << m[0];
        }
    }
    fs::remove_all(root);
    fs::remove_all(data);
}

// A data folder the game could not save in is refused at the start rather
// than found out at the first save. Root writes through any mode bits, so
// as root a folder of the kernel's stands in for one.
TEST(ProgramHostile, ADataFolderThatCannotBeWrittenIsRefusedAtTheStart) {
    std::string data = "/sys/kernel";
    std::string made;
    if (::geteuid() != 0) {
        made = data = makeDir("readonly");
        // A run before left its lock file, which still opens.
        ASSERT_EQ(run({"--headless", "--data-dir", data, "--script", "-"}, "wait 1\n").status, 0);
        ::chmod(data.c_str(), 0555);
    }
    for (const std::string& m : refusedByBothModes(data))
        EXPECT_NE(m.find("\"" + data + "\" cannot be written"), std::string::npos) << m;
    if (!made.empty()) {
        ::chmod(made.c_str(), 0755);
        fs::remove_all(made);
    }
}

// The recording is a file the player names: one that cannot be made, or
// that would be written in a game data folder (over the save, however the
// folder is reached), stops the start in one line that names the folder.
TEST(ProgramHostile, ARecordingThatCannotOrMustNotBeWrittenIsRefused) {
    const std::string root = makeDir("record");
    const std::string data = root + "/data", other = root + "/other";
    const std::string player = root + "/xdg/brainvale";
    const std::vector<std::pair<std::string, std::string>> env{{"XDG_DATA_HOME", root + "/xdg"}};
    std::vector<std::pair<std::string, std::string>> saves;
    for (const std::string& d : {data, other, player}) {
        fs::create_directories(d);
        ASSERT_EQ(run({"--headless", "--data-dir", d, "--script", "-"}, "wait 1\nbackground\n", "",
                      0, env)
                      .status,
                  0);
        saves.emplace_back(d + "/settings.dat", read(d + "/settings.dat"));
    }
    fs::create_directory_symlink(data, root + "/to-data");
    struct Case {
        std::string file;
        std::string named;  // in the one message
    };
    const Case cases[] = {
        {data + "/no-such-folder/session.txt", "\"" + data + "/no-such-folder/session.txt\""},
        {root, "\"" + root + "\""},
        {data + "/settings.dat", "data folder \"" + data + "\""},
        {data, "data folder \"" + data + "\""},
        {root + "/to-data/settings.dat", "data folder \"" + data + "\""},
        {other + "/session.txt", "data folder \"" + other + "\""},
        {player + "/session.txt", "data folder \"" + player + "\""},
    };
    for (const Case& c : cases) {
        Outcome r = run({"--data-dir", data, "--record", c.file}, "", "", 0, env);
        EXPECT_EQ(r.status, 2) << c.file << "\n" << r.err;
        auto m = messages(r);
        EXPECT_EQ(m.size(), 1u) << r.err;
        if (m.empty()) m.push_back("");
        EXPECT_NE(m[0].find(c.named), std::string::npos) << m[0];
        for (const auto& [file, bytes] : saves) EXPECT_EQ(read(file), bytes) << c.file;
        EXPECT_FALSE(fs::exists(other + "/session.txt"));
        EXPECT_FALSE(fs::exists(player + "/session.txt"));
    }
    fs::remove_all(root);
}

// Started with a standard stream closed (">&-"): what would have gone to it
// must not land in the first file the program opens, the data folder's
// lock.
TEST(ProgramHostile, AClosedStandardStreamNeverTakesADataFilesPlace) {
    for (int closed : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "descriptor " << closed << " closed");
        const std::string data = makeDir("closed");
        write(data + "/script", "wait 1\ndump -\nbackground\n");
        // A damaged save, for a line on standard error.
        write(data + "/settings.dat", "brainvale-settings 1\ni vzq");
        const std::vector<std::string> args{"--headless", "--data-dir", data, "--script",
                                            data + "/script"};
        children::Child program = children::Child::exec(BRAINVALE, args, [&] { ::close(closed); },
                                                        {{"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(program.wait(children::patience(60)), 0);
        // The lock holds the holder's process number and nothing else.
        const std::string lock = read(data + "/settings.dat.lock");
        EXPECT_LE(lock.size(), 12u) << lock.substr(0, 200);
        EXPECT_EQ(read(data + "/settings.dat").find("\"scene\""), std::string::npos);
        fs::remove_all(data);
    }
}

// A script with a saved game of its own plays on a scratch folder, which
// goes with the run however it ends: a signal too.
TEST(ProgramHostile, AScratchFolderGoesWhenASignalEndsTheRun) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string tmp = makeDir("tmpdir");
        write(tmp + "/script", "setting vzw int 50\nwait 100000\n");
        children::Child program = children::Child::exec(
            BRAINVALE, {"--headless", "--script", tmp + "/script"}, {},
            {{"TMPDIR", tmp}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_DATA_HOME", tmp + "/xdg"}});
        // Signalled once the game plays on its folder.
        auto playing = [&] {
            for (const auto& e : fs::directory_iterator(tmp))
                if (fs::exists(e.path() / "settings.dat")) return true;
            return false;
        };
        for (int i = 0; i < 5000 && !playing(); ++i) ::usleep(2000);
        ASSERT_TRUE(playing());
        program.signal(sig);
        EXPECT_EQ(program.wait(children::patience(20)), 128 + sig);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename());
        EXPECT_EQ(left, (std::vector<std::string>{"script"}));
        fs::remove_all(tmp);
    }
}

// A script that carries the saved game it began from (a recorded session)
// starts from it, on a new folder or an empty one named, never over a save
// that is there.
TEST(ProgramHostile, AScriptsOwnSaveNeverReplacesOne) {
    const std::string script =
        "setting vzq int 4\nsetting vzw int 460\nwait 1\nexpect varLevel 4\n"
        "expect varJewel 460\n";
    const std::string home = makeDir("own-save-home");
    Outcome fresh = run({"--headless", "--script", "-"}, script, "", 0, {{"XDG_DATA_HOME", home}});
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_FALSE(fs::exists(home + "/brainvale")) << "the player's own folder was used";

    const std::string empty = makeDir("own-save-empty");
    Outcome named = run({"--headless", "--data-dir", empty, "--script", "-"}, script);
    EXPECT_EQ(named.status, 0) << named.err;

    const std::string played = makeDir("own-save-played");
    ASSERT_EQ(
        run({"--headless", "--data-dir", played, "--script", "-"}, "wait 1\nbackground\n").status,
        0);
    const std::string save = read(played + "/settings.dat");
    Outcome refused = run({"--headless", "--data-dir", played, "--script", "-"}, script);
    EXPECT_EQ(refused.status, 2) << refused.err;
    auto m = messages(refused);
    ASSERT_EQ(m.size(), 1u) << refused.err;
    EXPECT_NE(m[0].find("holds one already"), std::string::npos) << m[0];
    EXPECT_EQ(read(played + "/settings.dat"), save);
    for (const auto& d : {home, empty, played}) fs::remove_all(d);
}

}  // namespace
