// Work run in a child process: to see what an interrupted write leaves behind, and to try
// what a process without root's rights may do.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace kelpo::test {

// The child's exit code, or -1 when it did not exit.
inline int runInChild(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts `work` in a child and kills it with SIGKILL after `micros` microseconds, unless it
// ended before. True when it was killed.
inline bool killDuring(const std::function<void()>& work, long micros) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    ::usleep(useconds_t(micros));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

}  // namespace kelpo::test
