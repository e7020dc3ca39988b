/*
 * Runs a program as a child process for tests, with its stdout and stderr captured through pipes
 * and its stdin read from /dev/null. Start forks and execs. Collect polls both pipe read ends,
 * appends what arrives to m_out or m_err, and closes each end at end of file. WaitForOutput and
 * Finish call Collect in loops against a steady-clock deadline, and Running reaps the child
 * without blocking and keeps its status for Finish to decode. RunChild is Start followed by
 * Finish.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace win32test {

namespace {

using Clock = std::chrono::steady_clock;

// Clamps to zero once the deadline has passed, because poll treats a negative timeout as waiting
// forever.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

// A child that was never reaped is killed and waited for, so no zombie outlives the object.
ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_outFd >= 0) close(m_outFd);
    if (m_errFd >= 0) close(m_errFd);
}

bool ChildProcess::Start(const std::vector<std::string>& argv,
                         const std::vector<EnvironmentChange>& env,
                         const std::string& workingDirectory) {
    // Refuses an empty argv, since args[0] is the path to execute, and refuses a second start on
    // the same object.
    if (argv.empty() || m_pid > 0) return false;
    int outPipe[2], errPipe[2];
    // O_CLOEXEC keeps the original pipe descriptors out of the executed program; the dup2 copies
    // on stdout and stderr do not carry the flag and survive exec.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The child: only async-signal-safe work matters little here, the parent is a test.
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // With stdin on /dev/null, a child that reads input sees end of file at once instead of
        // waiting.
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        for (const auto& change : env) {
            if (change.second)
                setenv(change.first.c_str(), change.second->c_str(), 1);
            else
                unsetenv(change.first.c_str());
        }
        // Exit codes 126 and 127 tell a failed chdir apart from a failed execv; execv does not
        // search PATH, so argv[0] must be a path.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent closes its copies of the write ends, otherwise read would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    m_pid = pid;
    m_outFd = outPipe[0];
    m_errFd = errPipe[0];
    return true;
}

bool ChildProcess::Collect(int timeoutMs) {
    pollfd fds[2];
    int count = 0;
    if (m_outFd >= 0) fds[count++] = {m_outFd, POLLIN, 0};
    if (m_errFd >= 0) fds[count++] = {m_errFd, POLLIN, 0};
    if (count == 0) return false;
    // A poll timeout or error reads nothing and reports the pipes as still open, so callers keep
    // looping until their own deadline.
    if (poll(fds, static_cast<nfds_t>(count), timeoutMs) <= 0) return true;
    for (int i = 0; i < count; ++i) {
        // POLLHUP and POLLERR count too, so the zero-length read at end of file reaches the branch
        // that closes the pipe.
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        std::string& sink = fds[i].fd == m_outFd ? m_out : m_err;
        if (n > 0) {
            sink.append(buffer, static_cast<size_t>(n));
        } else {
            close(fds[i].fd);
            (fds[i].fd == m_outFd ? m_outFd : m_errFd) = -1;
        }
    }
    // False once both pipes are closed.
    return m_outFd >= 0 || m_errFd >= 0;
}

bool ChildProcess::WaitForOutput(const std::string& text, int timeoutSeconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    // Only stdout is searched; text written to stderr never ends the wait.
    while (m_out.find(text) == std::string::npos) {
        const int left = MillisecondsLeft(deadline);
        // Checks once more after the last Collect, which may have appended the text.
        if (left == 0 || !Collect(left)) return m_out.find(text) != std::string::npos;
    }
    return true;
}

bool ChildProcess::Signal(int signal) {
    return m_pid > 0 && !m_reaped && kill(m_pid, signal) == 0;
}

bool ChildProcess::Running() {
    if (m_pid <= 0 || m_reaped) return false;
    // Once reaped, the pid is not waited on again and m_status holds the status.
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_reaped = true;
    return !m_reaped;
}

ChildResult ChildProcess::Finish(int timeoutSeconds) {
    ChildResult result;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    // Until the child ends, not until its pipes close: a process it started (a message box,
    // say) may hold them open for longer.
    while (Running() && MillisecondsLeft(deadline) > 0) {
        // Each poll waits at most 50 ms, so the exit check runs often; once both pipes are closed
        // Collect returns false at once, and the 10 ms sleep keeps the loop from spinning.
        if (!Collect(std::min(MillisecondsLeft(deadline), 50))) usleep(10000);
    }
    if (Running()) {
        result.timedOut = true;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_reaped = true;
    }
    const int status = m_status;
    // Clearing m_pid makes Signal and the destructor leave the reaped pid alone.
    m_pid = -1;
    // What it wrote before it ended: whatever waits in the pipes now.
    for (size_t collected = SIZE_MAX; collected != m_out.size() + m_err.size();) {
        collected = m_out.size() + m_err.size();
        if (!Collect(0)) break;
    }
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.out = m_out;
    result.err = m_err;
    return result;
}

ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<EnvironmentChange>& env, int timeoutSeconds,
                     const std::string& workingDirectory) {
    ChildProcess child;
    // A failed start yields a default-constructed result.
    if (!child.Start(argv, env, workingDirectory)) return ChildResult{};
    return child.Finish(timeoutSeconds);
}

}  // namespace win32test
