#pragma once
// The network's clock as the host's world has it: a small HTTP server on
// 127.0.0.1 (an ephemeral port) whose answers carry the host's UTC time in
// their "Date" header, which is all the game's trusted clock reads. With it
// the game measures its absences between runs, as on a phone that is online;
// without it (qel --offline) every run counts from 0 and nothing is earned
// while the game is closed.
//
// The clock function is called on the server's thread: it must be safe there.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace qel::host {

class TimeServer {
public:
    explicit TimeServer(std::function<double()> utcNow);
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    // Binds and starts answering; false with the reason when it cannot.
    bool Start(std::string& error);
    void Stop();
    // The address of the time file, ending in "?" as the trusted clock wants.
    std::string Address() const;
    int Port() const { return port; }
    // Answers given so far.
    int Answers() const { return answers.load(); }

    // Unix seconds as an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
    static std::string HttpDate(double unixSeconds);

private:
    void run();
    void answer(int connection);

    std::function<double()> utcNow;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};
    int port = 0;
    std::atomic<int> answers{0};
    std::thread thread;
};

}  // namespace qel::host
