#pragma once
// A small scripted HTTP server for tests that need a back end: it listens on
// 127.0.0.1 on a port the system picks, runs on its own threads, and records
// every request it receives.
//
//   testsupport::LoopbackServer server;                 // listening on return
//   server.Answer("GET", "/time", {.Status = 200, .Headers = {{"Date", "..."}}});
//   server.Handle("PUT", "/save", [](const httplib::Request& req, httplib::Response& res) {
//       res.set_content(req.body, "application/json");
//   });
//   client.Send({.Method = "GET", .Url = server.Url("/time")});
//   ...
//   server.Requests()  // what arrived, in arrival order
//
// Routing: a request goes to the handler or answer registered last for its
// method and path (path without the query, compared exactly; the method in
// upper case). A HEAD request without a route of its own uses the GET route.
// Anything else gets 404 with the body "No route for <METHOD> <path>".
// Registering replaces an earlier route of the same method and path.
//
// Threads: routes may be registered and requests read at any time from the
// test thread. Handlers run on the server's worker threads; a handler that
// touches test state must synchronise it. A handler that waits should use
// WaitOrStop() so that stopping the server is never held up.
//
// Bodies sent as application/x-www-form-urlencoded (a client's default when
// no Content-Type is given) are limited to 8 KiB by the server library, which
// answers 413 beyond; give larger uploads a Content-Type.
//
// Stopping (Stop() or the destructor) wakes delayed answers, closes the
// listening socket and joins the threads; it takes milliseconds unless a
// custom handler blocks without WaitOrStop().
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace testsupport {

// One request as the server received it.
struct RecordedRequest {
    std::string Method;
    // Path without the query.
    std::string Path;
    // Query parameters, decoded; sorted by name.
    std::vector<std::pair<std::string, std::string>> Query;
    // Header lines; the order is the server library's (by name, ignoring case).
    // The library drops headers with an empty value.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    // Value of the first header of that name, ignoring case.
    std::optional<std::string> Header(std::string_view name) const;
    std::optional<std::string> Param(std::string_view name) const;
};

// A canned answer.
struct ScriptedAnswer {
    int Status = 200;
    // Sent as given; a "Content-Type" here replaces ContentType.
    std::vector<std::pair<std::string, std::string>> Headers{};
    std::string Body{};
    std::string ContentType = "text/plain";
    // Waited before answering (ended early when the server stops).
    std::chrono::milliseconds Delay{0};
};

// A JSON answer with this status.
inline ScriptedAnswer JsonAnswer(int status, std::string body) {
    return ScriptedAnswer{.Status = status, .Body = std::move(body), .ContentType = "application/json"};
}

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Binds 127.0.0.1 on an ephemeral port and waits until the server accepts
    // connections. Throws std::runtime_error when it cannot.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port; }
    // "http://127.0.0.1:<port>" + path (path should start with "/").
    std::string Url(std::string_view path = "/") const;

    // A handler for method + path.
    void Handle(std::string_view method, std::string path, Handler handler);
    // The same answer to every request on method + path.
    void Answer(std::string_view method, std::string path, ScriptedAnswer answer);
    // Answers in turn, one per request; the last one repeats. An empty list
    // removes the route.
    void AnswerSequence(std::string_view method, std::string path, std::vector<ScriptedAnswer> answers);

    // Every request received so far, in arrival order (recorded before it is
    // answered, so a request the client gave up on is here too).
    std::vector<RecordedRequest> Requests() const;
    // Those with this method and path.
    std::vector<RecordedRequest> Requests(std::string_view method, std::string_view path) const;
    size_t RequestCount() const;
    // Waits until at least count requests have arrived; false on time-out.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    void ClearRequests();

    // For handlers: waits for the duration; returns false early when the
    // server is stopping.
    bool WaitOrStop(std::chrono::milliseconds duration) const;

    // Stops and joins the server; later requests are refused. Idempotent.
    void Stop();

private:
    struct Route {
        std::string Method;
        std::string Path;
        Handler Respond;
    };

    void Dispatch(const httplib::Request& request, httplib::Response& response);
    void SetRoute(std::string_view method, std::string path, Handler handler);
    void Serve(const ScriptedAnswer& answer, httplib::Response& response) const;

    httplib::Server server;
    std::thread thread;
    std::atomic<bool> listenEnded = false;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Route> routes;
    std::vector<RecordedRequest> requests;
    bool stopping = false;
    bool stopped = false;
};

}  // namespace testsupport
