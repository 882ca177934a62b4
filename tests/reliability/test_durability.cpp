// kill -9 at random moments while a program changes and flushes settings:
// every restart must find a state that was flushed, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct WriterRun {
    std::string output;  // everything the writer printed
};

// Starts the writer on `file` and kills it `delay` after it reported what
// it loaded (or `delay` after its start, while it is still loading, when
// `duringStart`). Returns all it printed.
WriterRun runAndKill(const std::string& file, std::chrono::microseconds delay, bool duringStart) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(SETTINGS_WRITER, SETTINGS_WRITER, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    WriterRun r;
    char buf[4096];
    auto readSome = [&] {
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0) r.output.append(buf, static_cast<std::size_t>(n));
        return n > 0;
    };
    if (!duringStart)
        while (r.output.find('\n') == std::string::npos && readSome()) {
        }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    while (readSome()) {
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself";
    return r;
}

}  // namespace

TEST(Durability, ThousandKillsNeverLoseAFlushedState) {
    std::string dir = (fs::temp_directory_path() / "brainvale-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string file = dir + "/settings.dat";
    std::mt19937 rng(20260101);
    // Mostly while flushing; now and then while still starting up.
    std::uniform_int_distribution<int> delayUs(0, 8000);

    long acked = 0;  // the last generation the writer reported as flushed
    int restartsWithState = 0, flushesSeen = 0;
    for (int round = 0; round < 1000; ++round) {
        const bool duringStart = round % 10 == 0;
        WriterRun r = runAndKill(file, std::chrono::microseconds(delayUs(rng)), duringStart);
        std::istringstream lines(r.output);
        std::string word, arg, verdict;
        bool loaded = false;
        long last = acked;
        while (lines >> word) {
            if (word == "loaded") {
                lines >> arg;
                loaded = true;
                if (arg == "none") {
                    ASSERT_EQ(acked, 0) << "round " << round << ": defaults after flush " << acked;
                    continue;
                }
                lines >> verdict;
                long g = std::stol(arg);
                ASSERT_EQ(verdict, "ok") << "round " << round << ": torn state of generation " << g;
                // The flush after the last report may have landed before the kill.
                ASSERT_TRUE(g == acked || g == acked + 1)
                    << "round " << round << ": loaded " << g << ", last flushed " << acked;
                last = g;
                ++restartsWithState;
            } else if (word == "flushed") {
                lines >> arg;
                long g = std::stol(arg);
                ASSERT_EQ(g, last + 1);
                last = g;
                ++flushesSeen;
            } else {
                FAIL() << "unexpected output: " << r.output;
            }
        }
        if (loaded) acked = last;
    }
    std::printf("durability: 1000 kills, %d restarts found a state, %d flushes reported\n",
                restartsWithState, flushesSeen);
    EXPECT_GT(restartsWithState, 800);
    EXPECT_GT(flushesSeen, 800);  // kills land during flushes, not only at start-up
    fs::remove_all(dir);
}
