// Processes a test starts. Each ends with the test (killed when the test's
// process dies, and by its Child when that goes), and every wait on one is
// bounded: a fault must fail the test, never leave it waiting for ever.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// How much slower than a plain build this one runs its tests (the
// sanitizers' builds are several times slower).
#ifndef BRAINVALE_TEST_SLOWDOWN
#define BRAINVALE_TEST_SLOWDOWN 1
#endif

namespace children {

// Seconds a wait that should take `seconds` in a plain build may take here.
inline double patience(double seconds) {
    return seconds * BRAINVALE_TEST_SLOWDOWN;
}

// The exit status of `pid` (128 + the signal when one ended it), or
// nothing when it has not ended within `seconds`.
inline std::optional<int> waitFor(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int st = 0;
        pid_t got = ::waitpid(pid, &st, WNOHANG);
        if (got == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        if (got < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// One line from `fd` (without its newline), or nothing when none came
// whole within `seconds` or the other end closed first.
inline std::optional<std::string> readLine(int fd, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        char c = 0;
        ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
}

// A forked process, killed and reaped when this goes (unless it was
// waited for).
class Child {
public:
    // Runs `body` in a new process, which ends when it returns (status 0)
    // or when the test's process dies.
    explicit Child(const std::function<void()>& body) {
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(126);  // the test went before the line above
            body();
            ::_exit(0);
        }
    }
    // Starts `program` with `args` and the test's environment with `env`
    // added, after `setup` ran in the new process (its redirections). The
    // lists are made before the fork: a process with threads may do little
    // more than system calls between a fork and an exec.
    static Child exec(const std::string& program, const std::vector<std::string>& args,
                      const std::function<void()>& setup = {},
                      const std::vector<std::pair<std::string, std::string>>& env = {}) {
        std::vector<std::string> argText{program};
        argText.insert(argText.end(), args.begin(), args.end());
        std::vector<std::string> envText;
        for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
        for (char** e = environ; *e; ++e) {
            bool replaced = false;
            for (const auto& added : env)
                replaced |=
                    std::string_view(*e).substr(0, added.first.size() + 1) == added.first + "=";
            if (!replaced) envText.emplace_back(*e);
        }
        auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> out;
            for (auto& t : texts) out.push_back(t.data());
            out.push_back(nullptr);
            return out;
        };
        std::vector<char*> argv = pointers(argText), envp = pointers(envText);
        return Child([&] {
            if (setup) setup();
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        });
    }
    Child(Child&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { kill(); }

    pid_t pid() const { return pid_; }
    // Its exit status, or nothing when it is still running after `seconds`.
    std::optional<int> wait(double seconds) {
        if (pid_ <= 0) return std::nullopt;
        std::optional<int> st = waitFor(pid_, seconds);
        if (st) pid_ = -1;
        return st;
    }
    void signal(int sig) const {
        if (pid_ > 0) ::kill(pid_, sig);
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace children
