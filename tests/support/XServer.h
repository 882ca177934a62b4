// An X server of the test's own (Xvfb), for what only a real display
// shows: started on first use and gone with the test's process.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "support/Children.h"

namespace xserver {

// Its display's name (":N"); empty, with a failure, when there is none.
inline std::string display() {
    static std::optional<children::Child> server;
    static std::string name;
    if (server) return name;
    std::string xvfb;
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin");
    for (std::string d; std::getline(dirs, d, ':') && xvfb.empty();)
        if (::access((d + "/Xvfb").c_str(), X_OK) == 0) xvfb = d + "/Xvfb";
    if (xvfb.empty()) {
        ADD_FAILURE() << "no Xvfb on the PATH (apt-get install xvfb)";
        return name;
    }
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    server.emplace(children::Child::exec(
        xvfb,
        {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
        [&] {
            ::close(fds[0]);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }));
    ::close(fds[1]);
    // It says its display's number once it is ready.
    if (auto n = children::readLine(fds[0], children::patience(30))) name = ":" + *n;
    ::close(fds[0]);
    if (name.empty()) ADD_FAILURE() << "Xvfb did not start";
    return name;
}

}  // namespace xserver
