// kill -9 while a program changes and flushes settings: every restart must
// find a state that was flushed, whole. The writer runs under ptrace and is
// killed at a chosen system call of its start-up or of a flush, so where
// the kills land does not depend on how busy the machine is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A kill lands at the `stop`-th system-call stop (entry or exit; 0 is the
// moment the report itself was written) after the writer's `flushStart`-th
// "flushing" report, or after the program started when `flushStart` is 0.
struct KillPoint {
    int flushStart = 0;
    int stop = 0;
};

struct Line {
    int stop;  // system-call stops counted when the line arrived
    std::string text;
};

struct WriterRun {
    std::vector<Line> lines;
    std::string failure;  // why the run did not go as planned
};

// More stops than a start-up and a few flushes take: the writer is stuck.
constexpr int kMaxStops = 1'000'000;

bool waitFor(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return true;
}

// In the child: every write to standard output (the writer's reports) stops
// it for the tracer, so that the start-up and the flushes before the chosen
// one can run at full speed between reports.
bool stopAtReports() {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr unsigned fdLow = offsetof(seccomp_data, args[0]);
#else
    constexpr unsigned fdLow = offsetof(seccomp_data, args[0]) + 4;
#endif
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, fdLow),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 1, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog{static_cast<unsigned short>(std::size(code)), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// Runs the writer on `file` under ptrace and kills it with SIGKILL at `at`.
// From the kill point's report on (from the start when `everyCall`, or for
// a kill in the start-up) it runs one system call at a time.
WriterRun runAndKill(const std::string& file, KillPoint at, bool everyCall = false) {
    WriterRun run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        run.failure = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
        if (!stopAtReports()) ::_exit(125);
        ::execl(SETTINGS_WRITER, SETTINGS_WRITER, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);

    bool stepping = everyCall || at.flushStart == 0;
    int stops = 0, starts = 0;
    int killAt = at.flushStart == 0 ? at.stop : -1;
    std::string partial;
    auto drain = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0) partial.append(buf, std::size_t(n));
        std::size_t nl;
        while ((nl = partial.find('\n')) != std::string::npos) {
            run.lines.push_back({stops, partial.substr(0, nl)});
            partial.erase(0, nl + 1);
            if (run.lines.back().text.rfind("flushing ", 0) == 0 && ++starts == at.flushStart) {
                stepping = true;
                killAt = stops + at.stop;
            }
        }
    };

    int status = 0;
    // The first stop is the exec of the writer.
    if (!waitFor(pid, status) || !WIFSTOPPED(status)) {
        run.failure = "the writer did not start under ptrace and seccomp (status " +
                      std::to_string(status) + "; are they allowed here?)";
        ::close(fds[0]);
        return run;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL);
    int signal = 0;            // a signal for the writer, passed on when it resumes
    bool reportGoing = false;  // a report is being written: stop at its end
    for (;;) {
        if (stepping && stops == killAt) break;
        if (stops > kMaxStops) {
            run.failure = "the kill point was never reached";
            break;
        }
        ::ptrace(stepping || reportGoing ? PTRACE_SYSCALL : PTRACE_CONT, pid, nullptr, signal);
        signal = 0;
        if (!waitFor(pid, status) || WIFEXITED(status) || WIFSIGNALED(status)) {
            run.failure = "the writer ended by itself (status " + std::to_string(status) + ")";
            break;
        }
        if (status >> 8 == (SIGTRAP | PTRACE_EVENT_SECCOMP << 8)) {
            reportGoing = true;
        } else if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            if (stepping) ++stops;
            reportGoing = false;
            drain();
        } else {
            signal = WSTOPSIG(status);
        }
    }
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        ::kill(pid, SIGKILL);
        while (waitFor(pid, status) && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        }
        if (run.failure.empty() && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            run.failure = "the writer did not die by the kill";
    }
    ::fcntl(fds[0], F_SETFL, 0);
    drain();
    if (!partial.empty()) run.lines.push_back({stops, partial});
    ::close(fds[0]);
    return run;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

long number(const std::string& line) {
    return std::stol(line.substr(line.find(' ') + 1));
}

}  // namespace

TEST(Durability, ThousandKillsNeverLoseAFlushedState) {
    std::string dir = (fs::temp_directory_path() / "brainvale-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string file = dir + "/settings.dat";

    // A first run, killed after a few dozen flushes, measures how many stops
    // the writer makes to start and to flush; the kill points span them.
    int startStops = 0, flushStops = 0;
    {
        WriterRun r = runAndKill(dir + "/measure.dat", {40, 0}, true);
        ASSERT_EQ(r.failure, "");
        ASSERT_GE(r.lines.size(), 80u);
        ASSERT_EQ(r.lines[0].text, "loaded none");
        startStops = r.lines[0].stop;
        for (std::size_t i = 1; i + 1 < r.lines.size(); i += 2) {
            ASSERT_TRUE(startsWith(r.lines[i].text, "flushing ")) << r.lines[i].text;
            ASSERT_EQ(r.lines[i + 1].text, "flushed " + r.lines[i].text.substr(9));
            flushStops = std::max(flushStops, r.lines[i + 1].stop - r.lines[i].stop);
        }
        ASSERT_GT(flushStops, 2);  // a flush makes system calls of its own
    }
    const int span = flushStops + 3;  // through the end of the flush and a little past

    long acked = 0;         // the last generation the writer reported as flushed
    bool inFlight = false;  // a flush of acked + 1 had started when the writer died
    int killsInFlush = 0, foundWritten = 0, foundReported = 0;
    int flushRound = 0;
    std::string lastWriter = "no round yet";
    for (int round = 0; round < 1000; ++round) {
        // Mostly through a flush, at every stop in turn; every tenth round
        // somewhere in the start-up.
        KillPoint at;
        if (round % 10 == 0) {
            at.stop = round / 10 * startStops / 99;
        } else {
            at.stop = flushRound % span;
            at.flushStart = 1 + flushRound / span % 3;
            ++flushRound;
        }
        WriterRun r = runAndKill(file, at);
        ASSERT_EQ(r.failure, "") << "round " << round;
        const std::string where = "round " + std::to_string(round) + " (kill at flush " +
                                  std::to_string(at.flushStart) + ", stop " +
                                  std::to_string(at.stop) + ")";
        SCOPED_TRACE(where + "; the file was last written in " + lastWriter);

        bool loaded = false, flushing = false;
        int starts = 0;
        long last = acked;
        for (const Line& line : r.lines) {
            const std::string& t = line.text;
            if (startsWith(t, "loaded ")) {
                ASSERT_FALSE(loaded);
                loaded = true;
                if (t == "loaded none") {
                    ASSERT_EQ(acked, 0) << "defaults after flush " << acked;
                    continue;
                }
                std::istringstream words(t.substr(7));
                long g = 0;
                std::string verdict;
                words >> g >> verdict;
                ASSERT_EQ(verdict, "ok") << "torn state of generation " << g;
                // The last reported flush, or the one being written when the
                // writer died.
                ASSERT_TRUE(g == acked || (inFlight && g == acked + 1))
                    << "loaded " << g << ", last flushed " << acked
                    << (inFlight ? " (the next one was being written)" : "");
                if (g == acked + 1) ++foundWritten;
                if (g == acked && acked > 0) ++foundReported;
                last = g;
            } else if (startsWith(t, "flushing ")) {
                ASSERT_TRUE(loaded && !flushing) << t;
                ASSERT_EQ(number(t), last + 1);
                flushing = true;
                ++starts;
            } else if (startsWith(t, "flushed ")) {
                ASSERT_TRUE(flushing) << t;
                ASSERT_EQ(number(t), last + 1);
                last = number(t);
                flushing = false;
            } else {
                FAIL() << "unexpected output: " << t;
            }
        }
        if (at.flushStart > 0) {
            // The kill came after the chosen flush had started, never earlier.
            ASSERT_TRUE(starts == at.flushStart || (starts == at.flushStart + 1 && flushing))
                << starts << " flushes started";
            if (flushing) ++killsInFlush;
        }
        if (loaded) {
            acked = last;
            inFlight = flushing;
            lastWriter = where;
        }
    }
    std::printf(
        "durability: 1000 kills, %d inside a flush; %d restarts found the flush being "
        "written, %d the last reported one (%d stops a flush, %d to start)\n",
        killsInFlush, foundWritten, foundReported, flushStops, startStops);
    // The kill points reach both sides of the moment a flush takes effect.
    EXPECT_GT(killsInFlush, 0);
    EXPECT_GT(foundWritten, 0);
    EXPECT_GT(foundReported, 0);
    fs::remove_all(dir);
}
