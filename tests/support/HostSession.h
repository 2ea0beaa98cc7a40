#pragma once
// The built host program (`qel`) as a player uses it: a child process whose
// standard input is a pipe the test writes command lines to, and whose output
// the test reads as it comes. Send() writes lines and waits until the host
// has carried them out, then answers what the host printed meanwhile.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class HostSession {
public:
    // Starts `qel` with these arguments; standard error goes to `errFile`.
    HostSession(const std::vector<std::string>& args, const std::filesystem::path& errFile);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    bool Running() const { return pid > 0; }
    // Sends the lines and waits (at most `timeoutSeconds`) until the host has
    // done them; answers their output. Each call ends with "frames 0", whose
    // status line tells that everything before it is done.
    std::string Send(const std::string& lines, double timeoutSeconds = 60);
    // Sends "quit" (or closes the input) and waits for the exit status.
    int Quit(double timeoutSeconds = 30);
    // Everything printed so far.
    const std::string& Output() const { return output; }

private:
    bool readUntil(std::size_t statusLines, double timeoutSeconds);
    std::size_t statusLinesIn(std::size_t from) const;

    pid_t pid = -1;
    int toHost = -1;
    int fromHost = -1;
    std::string output;
    std::size_t statusLinesSeen = 0;
};

}  // namespace testsupport
