/*
 * Keeps one host process running behind two pipes and talks to it in batches. Send writes command
 * lines, then lets readUntil collect output until the expected number of status lines has come,
 * which is how it knows the batch is done. The running text and the count of status lines seen
 * carry over from one Send to the next. Quit ends the input and reaps the process; the destructor
 * kills whatever is still running.
 */
#include "support/HostSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// "at frame N, T s": the line every `wait` and `frames` ends with.
constexpr const char* StatusLine = "at frame ";

}  // namespace

HostSession::HostSession(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
    int in[2], out[2];
    // Close-on-exec matters: a child that kept the write end of its own input pipe would never see
    // the input end. The copies made by dup2 do not carry the flag, so they survive execv. If a
    // pipe fails, pid stays -1 and Running() is false.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    std::vector<std::string> argv{QEL_HOST_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // Built before the fork, so that the child has little left to do but redirect and exec. The
    // pointers refer into argv, and execv needs the closing null.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const std::string err = errFile.string();
    pid = ::fork();
    // If the program cannot be executed the child leaves with 127, which Quit then reports; until
    // then Running() is still true.
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toHost = in[1];
    fromHost = out[0];
    if (pid < 0) {
        ::close(toHost);
        ::close(fromHost);
        toHost = fromHost = -1;
    }
}

// After a successful Quit pid is -1 and only the pipe is left to close; after a timed-out one the
// child is killed and reaped here.
HostSession::~HostSession() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (toHost >= 0) ::close(toHost);
    if (fromHost >= 0) ::close(fromHost);
}

// Counts a match only at the start of a line, so the same words inside other output do not end a
// wait early.
std::size_t HostSession::statusLinesIn(std::size_t from) const {
    std::size_t count = 0;
    for (auto at = output.find(StatusLine, from); at != std::string::npos; at = output.find(StatusLine, at + 1))
        if (at == 0 || output[at - 1] == '\n') ++count;
    return count;
}

bool HostSession::readUntil(std::size_t statusLines, double timeoutSeconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeoutSeconds));
    while (statusLinesSeen < statusLines) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || fromHost < 0) return false;
        pollfd fd{fromHost, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the check of the time left
        // decides whether to give up.
        if (::poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[8192];
        const ssize_t n = ::read(fromHost, chunk, sizeof chunk);
        // A result of 0 means the host has closed its output, so no further status line can come.
        if (n <= 0) return false;
        // A status line may be cut between two reads: count again from the last whole line.
        const auto lineStart = output.rfind('\n');
        const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
        // The unfinished last line is taken out of the count and counted again once extended. If
        // "at fra" is followed by "me 7", 0 is subtracted and 1 added; if "at frame 7" was already
        // counted, it is subtracted and added back.
        statusLinesSeen -= statusLinesIn(from);
        output.append(chunk, static_cast<std::size_t>(n));
        statusLinesSeen += statusLinesIn(from);
    }
    return true;
}

std::string HostSession::Send(const std::string& lines, double timeoutSeconds) {
    if (toHost < 0) return {};
    std::string text = lines;
    if (!text.empty() && text.back() != '\n') text += '\n';
    // Each `wait` and `frames` line prints one status line; "frames 0" ends the batch.
    std::size_t expected = statusLinesSeen + 1;
    // With 4 status lines seen, "wait 5" and "show x" give 4 + 1 + 1 = 6: one for the wait and one
    // for the closing "frames 0".
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (line.rfind("wait ", 0) == 0 || line.rfind("frames ", 0) == 0) ++expected;
        at = end + 1;
    }
    text += "frames 0\n";
    const std::size_t start = output.size();
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(toHost, text.data() + written, text.size() - written);
        if (n <= 0) return output.substr(start);
        written += static_cast<std::size_t>(n);
    }
    // The result is not checked: on a timeout or an ended host, Send answers whatever had arrived
    // by then.
    readUntil(expected, timeoutSeconds);
    return output.substr(start);
}

int HostSession::Quit(double timeoutSeconds) {
    if (pid <= 0) return -1;
    // Closing the pipe also gives the host an end of input, and a later Send returns an empty
    // string at once.
    if (toHost >= 0) {
        const char quit[] = "quit\n";
        [[maybe_unused]] const auto n = ::write(toHost, quit, std::strlen(quit));
        ::close(toHost);
        toHost = -1;
    }
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeoutSeconds));
    int status = 0;
    while (true) {
        // Drain what it prints, so that it never blocks on a full pipe.
        char chunk[8192];
        pollfd fd{fromHost, POLLIN, 0};
        if (fromHost >= 0 && ::poll(&fd, 1, 10) > 0) {
            const ssize_t n = ::read(fromHost, chunk, sizeof chunk);
            if (n > 0) output.append(chunk, static_cast<std::size_t>(n));
        }
        // Does not block, so draining and the deadline check go on. At the deadline pid is kept,
        // which leaves the process to the destructor.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (Clock::now() > deadline) return -1;
    }
    // The process is reaped and its id may be reused, so it must not be signalled again.
    pid = -1;
    // What it printed last.
    for (char chunk[8192]; fromHost >= 0;) {
        const ssize_t n = ::read(fromHost, chunk, sizeof chunk);
        if (n <= 0) break;
        output.append(chunk, static_cast<std::size_t>(n));
    }
    // A host ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
