// The settings file in a data folder that works against it: special files,
// links, unreadable and damaged copies. Whatever the folder holds, loading
// never blocks or floods memory, a file that cannot be read is kept as it
// is, a damaged one without a good backup is kept beside the new one, and
// a flush never writes through a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "eng/Settings.h"
#include "support/Children.h"
#include "support/Files.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using testfiles::read;
using testfiles::write;

const std::string kHeader = "hostile-settings 1";

std::string makeDir() {
    return testfiles::makeDir("hostile");
}

std::string saveOf(int level) {
    std::map<std::string, eng::Settings::Value> v;
    v["vzq"].type = eng::Settings::Value::Type::Int;
    v["vzq"].i = level;
    return eng::Settings::serialize(v, kHeader);
}

// What a path is, without following a link: the thing a flush must leave
// alone.
std::string describe(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "absent";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISDIR(st.st_mode)) return "folder";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (!S_ISREG(st.st_mode)) return "special";
    if (st.st_size > (1 << 20)) return "file of " + std::to_string(st.st_size) + " bytes";
    return "file: " + read(path);
}

struct Case {
    const char* name;
    // Prepares the folder; the returned paths must come through untouched.
    std::function<std::vector<std::string>(const std::string& dir)> setup;
    int levelLoaded;     // "vzq" after loading, 0 for none
    const char* logged;  // a part of the one line that says what happened
    bool saves;          // flushes reach settings.dat
    const char* told;    // the one notice for the player, or null for none
};

const char* const kUnreadable = "Progress cannot be saved: the saved game cannot be read (";
const char* const kSetAside =
    "The saved game was damaged: a new game starts, and the damaged one is kept as "
    "settings.dat.damaged";

const std::string kMain = "/settings.dat";
const std::string kBak = "/settings.dat.bak";

std::vector<std::string> damagedMain(const std::string& dir) {
    std::string torn = saveOf(12);
    write(dir + kMain, torn.substr(0, torn.size() / 2));
    return {};
}

const Case kCases[] = {
    {"a folder named settings.dat, an older backup",
     [](const std::string& d) {
         fs::create_directory(d + kMain);
         write(d + kMain + "/inside", "x");
         write(d + kBak, saveOf(7));
         return std::vector<std::string>{d + kMain, d + kBak};
     },
     7, "cannot read", false, kUnreadable},
    {"a fifo named settings.dat",
     [](const std::string& d) {
         if (::mkfifo((d + kMain).c_str(), 0600) != 0) std::abort();
         return std::vector<std::string>{d + kMain};
     },
     0, "not a regular file", false, kUnreadable},
    {"a link to /dev/zero",
     [](const std::string& d) {
         fs::create_symlink("/dev/zero", d + kMain);
         return std::vector<std::string>{d + kMain};
     },
     0, "not a regular file", false, kUnreadable},
    {"a link to itself",
     [](const std::string& d) {
         fs::create_symlink(d + kMain, d + kMain);
         write(d + kBak, saveOf(7));
         return std::vector<std::string>{d + kMain, d + kBak};
     },
     7, "cannot read", false, kUnreadable},
    {"a file of 64 megabytes",
     [](const std::string& d) {
         write(d + kMain, "");
         fs::resize_file(d + kMain, 64ull << 20);  // sparse
         return std::vector<std::string>{d + kMain};
     },
     0, "larger than", false, kUnreadable},
    {"damaged, no backup",
     [](const std::string& d) {
         damagedMain(d);
         return std::vector<std::string>{};
     },
     0, "settings.dat.damaged", true, kSetAside},
    {"damaged, the backup damaged too",
     [](const std::string& d) {
         damagedMain(d);
         write(d + kBak, kHeader + "\ni vzq 3\n");
         return std::vector<std::string>{};
     },
     0, "settings.dat.damaged", true, kSetAside},
    {"damaged, a good backup",
     [](const std::string& d) {
         damagedMain(d);
         write(d + kBak, saveOf(7));
         return std::vector<std::string>{};
     },
     7, "using the backup copy", true, nullptr},
    {"a link at the old temporary name",
     [](const std::string& d) {
         write(d + kMain, saveOf(12));
         write(d + "/precious", "keep me");
         fs::create_symlink(d + "/precious", d + kMain + ".tmp");
         return std::vector<std::string>{d + "/precious"};
     },
     12, nullptr, true, nullptr},
    {"nothing there", [](const std::string&) { return std::vector<std::string>{}; }, 0, nullptr,
     true, nullptr},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFolder : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsFolder, LoadsWithoutHarmAndKeepsWhatItCannotUse) {
    const Case& c = GetParam();
    const std::string dir = makeDir();
    std::vector<std::string> kept = c.setup(dir);
    std::vector<std::string> before;
    for (const auto& p : kept) before.push_back(describe(p));
    const std::string mainBefore = describe(dir + kMain);

    LogCapture log;
    eng::Settings& s = *eng::Settings::getInstance();
    std::vector<std::string> told;
    s.setNoticeSink([&told](const std::string& t) { told.push_back(t); });
    s.clear();
    s.open(dir + kMain, kHeader);
    EXPECT_EQ(s.getIntegerForKey("vzq", 0), c.levelLoaded) << log.all();
    if (c.logged) {
        EXPECT_EQ(log.count(c.logged), 1) << log.all();
    } else {
        EXPECT_TRUE(log.lines.empty()) << log.all();
    }
    const std::size_t linesAtOpen = log.lines.size();

    const std::uint64_t syncs = s.folderSyncCount();
    for (int level : {20, 21}) {
        s.setIntegerForKey("vzq", level);
        s.flush();
    }
    // Each file written is made lasting by a sync of its folder.
    EXPECT_EQ(s.folderSyncCount() - syncs, c.saves ? 2u : 0u);
    EXPECT_EQ(log.lines.size(), linesAtOpen) << "said more than once:\n" << log.all();
    // The player is told what the log says, once.
    if (c.told) {
        EXPECT_EQ(told.size(), 1u);
        if (told.empty()) told.push_back("");
        EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
    } else {
        EXPECT_TRUE(told.empty()) << told[0];
    }
    s.setNoticeSink({});
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(describe(kept[i]), before[i]) << kept[i];
    if (c.saves) {
        EXPECT_EQ(describe(dir + kMain), "file: " + saveOf(21));
    } else {
        EXPECT_EQ(describe(dir + kMain), mainBefore);
        for (const auto& e : fs::directory_iterator(dir)) {
            std::error_code ec;
            if (!e.is_regular_file(ec)) continue;
            EXPECT_NE(read(e.path()), saveOf(21)) << e.path();
        }
    }
    // The damaged file is kept, byte for byte, where the log line says.
    if (c.logged && std::string(c.logged) == "settings.dat.damaged") {
        std::string torn = saveOf(12);
        EXPECT_EQ(describe(dir + kMain + ".damaged"), "file: " + torn.substr(0, torn.size() / 2));
    }
    s.clear();
    s.close();
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Hostile, SettingsFolder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// A file the process may not read (root reads everything, so the check
// runs as nobody then): kept as it is, nothing saved over it.
TEST(SettingsFolderAccess, AnUnreadableSaveIsNeverReplaced) {
    const std::string dir = makeDir();
    write(dir + kMain, saveOf(12));
    write(dir + kBak, saveOf(7));
    ::chmod((dir + kMain).c_str(), 0);
    ::chmod(dir.c_str(), 0777);
    ::chmod((dir + kBak).c_str(), 0644);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            LogCapture log;
            eng::Settings& s = *eng::Settings::getInstance();
            s.open(dir + kMain, kHeader);
            s.setIntegerForKey("vzq", 20);
            s.flush();
            s.flush();
            bool said = log.count("cannot read") == 1 && log.count("Permission denied") == 1;
            std::_Exit(said ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod((dir + kMain).c_str(), 0600);
    EXPECT_EQ(read(dir + kMain), saveOf(12));
    EXPECT_EQ(read(dir + kBak), saveOf(7));
    fs::remove_all(dir);
}

// A folder in place of the backup: the saves go on, and the log says once
// that no backup is kept.
TEST(SettingsFolderAccess, AFolderInPlaceOfTheBackupIsReportedOnce) {
    const std::string dir = makeDir();
    write(dir + kMain, saveOf(12));
    fs::create_directory(dir + kBak);
    LogCapture log;
    eng::Settings& s = *eng::Settings::getInstance();
    s.clear();
    s.open(dir + kMain, kHeader);
    for (int level = 13; level < 17; ++level) {
        s.setIntegerForKey("vzq", level);
        s.flush();
    }
    EXPECT_EQ(log.count("backup"), 1) << log.all();
    EXPECT_EQ(read(dir + kMain), saveOf(16));
    EXPECT_TRUE(fs::is_directory(dir + kBak));
    s.clear();
    s.close();
    fs::remove_all(dir);
}

// Saves that fail (a disk that fills up: no file may grow past a few
// bytes) and then work again: the player is told each once, not at every
// flush, and in words about the progress, not a temporary file's name.
TEST(SettingsFolderAccess, AFailedSaveAndItsMendAreEachSaidOnce) {
    const std::string dir = makeDir();
    children::Child run([&] {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        LogCapture log;
        std::vector<std::string> told;
        eng::Settings& s = *eng::Settings::getInstance();
        s.setNoticeSink([&told](const std::string& t) { told.push_back(t); });
        s.open(dir + kMain, kHeader);
        rlimit full{16, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) std::_Exit(3);
        for (int level = 2; level < 5; ++level) {
            s.setIntegerForKey("vzq", level);
            s.flush();
        }
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &room);
        for (int level = 5; level < 7; ++level) {
            s.setIntegerForKey("vzq", level);
            s.flush();
        }
        const std::vector<std::string> want{"Progress cannot be saved: File too large",
                                            "Progress is saved again"};
        const bool logged = log.count("Progress cannot be saved: File too large") == 1 &&
                            log.count("Progress is saved again") == 1 && log.count(".tmp") == 0;
        std::_Exit(told == want && logged && read(dir + kMain) == saveOf(6) ? 0 : 4);
    });
    EXPECT_EQ(run.wait(children::patience(20)), 0);
    fs::remove_all(dir);
}

// The lock file removed or replaced while the game runs (a careless
// clean-up). Before each flush the store checks that it still holds the
// lock: when nobody came in, it holds a new one and saves on; when another
// copy saved meanwhile or holds the folder now, it saves nothing more, says
// so once, and the other copy's save stays.
TEST(SettingsFolderAccess, ALostLockNeverLetsTwoCopiesOverwriteEachOther) {
    struct Case {
        const char* name;
        // What happens to the folder meanwhile; a descriptor to close at the
        // end, or -1.
        std::function<int(const std::string& lock)> meanwhile;
        bool savesOn;
    };
    auto heldByAnother = [](const std::string& lock) {
        int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) std::abort();
        return fd;
    };
    const Case cases[] = {
        {"removed", [](const std::string& lock) { return fs::remove(lock), -1; }, true},
        {"the whole folder removed",
         [](const std::string& lock) { return fs::remove_all(fs::path(lock).parent_path()), -1; },
         true},
        {"replaced by a file of its own",
         [](const std::string& lock) {
             write(lock + ".new", "");
             fs::rename(lock + ".new", lock);
             return -1;
         },
         true},
        {"removed, another copy saved and went",
         [](const std::string& lock) {
             fs::remove(lock);
             int fds[2];
             if (::pipe(fds) != 0) std::abort();
             const std::string file = lock.substr(0, lock.size() - 5);
             children::Child other = children::Child::exec(SETTINGS_WRITER, {file}, [&] {
                 ::dup2(fds[1], 1);
                 ::close(fds[0]);
             });
             ::close(fds[1]);
             while (auto line = children::readLine(fds[0], children::patience(20)))
                 if (*line == "flushed 1") break;
             ::close(fds[0]);
             return -1;  // killed as it goes
         },
         false},
        {"removed, another copy holds a new one",
         [&](const std::string& lock) {
             fs::remove(lock);
             return heldByAnother(lock);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = makeDir();
        const std::string lock = dir + kMain + ".lock";
        LogCapture log;
        std::vector<std::string> told;
        eng::Settings& s = *eng::Settings::getInstance();
        s.setNoticeSink([&told](const std::string& t) { told.push_back(t); });
        s.clear();
        s.open(dir + kMain, kHeader);
        s.setIntegerForKey("vzq", 11);
        s.flush();
        const int other = c.meanwhile(lock);
        const std::string theirs = read(dir + kMain);
        for (int level : {12, 13}) {
            s.setIntegerForKey("vzq", level);
            s.flush();
        }
        if (c.savesOn) {
            EXPECT_EQ(read(dir + kMain), saveOf(13));
            EXPECT_TRUE(told.empty()) << told[0];
            // The new lock is held: a second copy is turned away.
            int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
            EXPECT_GE(fd, 0);
            EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
            ::close(fd);
        } else {
            EXPECT_EQ(read(dir + kMain), theirs);
            EXPECT_EQ(told.size(), 1u);
            if (told.empty()) told.push_back("");
            EXPECT_EQ(told[0].rfind("Progress cannot be saved: another copy of the game", 0), 0u)
                << told[0];
            EXPECT_EQ(log.count("Progress cannot be saved"), 1) << log.all();
        }
        if (other >= 0) ::close(other);
        s.setNoticeSink({});
        s.clear();
        s.close();
        fs::remove_all(dir);
    }
}

// Two writers on one folder: the second is turned away at once, and the
// lock of the first dies with it.
TEST(SettingsFolderAccess, OneWriterAtATimeAndAKilledOneLetsGo) {
    const std::string dir = makeDir();
    const std::string file = dir + kMain;
    // A writer on the file; `out` reads what it says.
    auto start = [&](int& out) {
        int fds[2];
        if (::pipe(fds) != 0) std::abort();
        children::Child c = children::Child::exec(SETTINGS_WRITER, {file}, [&] {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
        });
        ::close(fds[1]);
        out = fds[0];
        return c;
    };
    const double patience = children::patience(20);
    int outA = -1, outB = -1;
    children::Child a = start(outA);
    EXPECT_EQ(children::readLine(outA, patience), "loaded none");
    children::Child b = start(outB);
    const auto said = children::readLine(outB, patience);
    EXPECT_EQ(said, "locked");
    if (said == "locked") {
        EXPECT_EQ(b.wait(patience), 3) << "the second writer did not stop";
    }

    std::string why;
    EXPECT_FALSE(eng::Settings::getInstance()->lock(file, why));
    EXPECT_NE(why.find("in use"), std::string::npos) << why;
    EXPECT_NE(why.find(std::to_string(a.pid())), std::string::npos) << why;

    a.kill();
    b.kill();
    ::close(outA);
    ::close(outB);
    EXPECT_TRUE(eng::Settings::getInstance()->lock(file, why)) << why;
    eng::Settings::getInstance()->close();
    fs::remove_all(dir);
}

}  // namespace
