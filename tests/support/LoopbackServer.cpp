#include "LoopbackServer.h"

#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace testsupport {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because a string_view need not end in a null, so strncasecmp
    // must stay within both texts.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values, hence the unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The server library files the peer's address among the headers.
bool IsPseudoHeader(std::string_view name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

template <typename Pairs>
std::optional<std::string> FindIgnoreCase(const Pairs& pairs, std::string_view name) {
    for (const auto& [key, value] : pairs)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

}  // namespace

// Header names match in any case, unlike the query names in Param. Of repeated headers the first
// recorded one is returned.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    return FindIgnoreCase(Headers, name);
}

std::optional<std::string> RecordedRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : Query)
        if (key == name) return value;
    return std::nullopt;
}

LoopbackServer::LoopbackServer() {
    // A client that gives up closes its socket; a late answer written to it
    // must not end the test program.
    signal(SIGPIPE, SIG_IGN);

    // The server takes ownership of the pool. A delayed answer occupies a worker while it waits,
    // so several workers let other requests through meanwhile.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_tcp_nodelay(true);
    // Short limits keep an idle or stalled connection from holding a worker for long, which would
    // also hold up Stop.
    server.set_keep_alive_timeout(1);
    server.set_read_timeout(2, 0);
    server.set_write_timeout(2, 0);
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    };
    // The library matches everything, and the real choice is made in Dispatch, so routes can
    // change while the server is running.
    server.Get(".*", dispatch);
    server.Post(".*", dispatch);
    server.Put(".*", dispatch);
    server.Patch(".*", dispatch);
    server.Delete(".*", dispatch);
    server.Options(".*", dispatch);

    // Binding happens before the thread starts, so the port is known and Url() is valid once the
    // constructor returns.
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    thread = std::thread([this] {
        server.listen_after_bind();
        // Lets the loop below notice a listen that ended without ever running, instead of waiting
        // for good.
        listenEnded = true;
    });

    // stop() before the accept loop runs would be lost, so wait for it.
    while (!server.is_running()) {
        if (listenEnded) {
            // The destructor does not run when a constructor throws, and destroying a joinable
            // thread ends the program, so it is joined first.
            thread.join();
            throw std::runtime_error("LoopbackServer: the server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Stop() {
    {
        // The lock covers the flags only. Holding it across the join would block handlers that
        // need it in Dispatch, and the join would wait for them.
        std::lock_guard lock(mutex);
        if (stopped) return;
        stopped = true;
        stopping = true;
    }
    // Wakes delayed handlers before the server is stopped, so the join need not sit out their full
    // delay.
    changed.notify_all();
    server.stop();
    if (thread.joinable()) thread.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void LoopbackServer::SetRoute(std::string_view method, std::string path, Handler handler) {
    std::lock_guard lock(mutex);
    const std::string upper = Upper(method);
    // One route remains per method and path: a new handler replaces the old one, and an empty
    // handler just removes it. The method is upper-cased, so "post" and "POST" name the same
    // route.
    std::erase_if(routes, [&](const Route& r) { return r.Method == upper && r.Path == path; });
    if (handler) routes.push_back(Route{upper, std::move(path), std::move(handler)});
}

void LoopbackServer::Handle(std::string_view method, std::string path, Handler handler) {
    SetRoute(method, std::move(path), std::move(handler));
}

void LoopbackServer::Answer(std::string_view method, std::string path, ScriptedAnswer answer) {
    SetRoute(method, std::move(path),
             [this, answer = std::move(answer)](const httplib::Request&, httplib::Response& response) {
                 Serve(answer, response);
             });
}

void LoopbackServer::AnswerSequence(std::string_view method, std::string path, std::vector<ScriptedAnswer> answers) {
    if (answers.empty()) {
        SetRoute(method, std::move(path), nullptr);
        return;
    }
    // Shared by pointer because Dispatch copies the handler for each request: all copies must
    // advance the same position, and a mutex cannot be copied.
    struct Script {
        std::mutex mutex;
        std::vector<ScriptedAnswer> answers;
        size_t next = 0;
    };
    auto script = std::make_shared<Script>();
    script->answers = std::move(answers);
    SetRoute(method, std::move(path), [this, script](const httplib::Request&, httplib::Response& response) {
        ScriptedAnswer answer;
        {
            std::lock_guard lock(script->mutex);
            // The last answer repeats: with answers A and B, four requests get A, B, B, B. The
            // copy lets Serve run its delay without holding the script's lock.
            answer = script->answers[std::min(script->next, script->answers.size() - 1)];
            ++script->next;
        }
        Serve(answer, response);
    });
}

void LoopbackServer::Serve(const ScriptedAnswer& answer, httplib::Response& response) const {
    // A delay cut short by Stop answers 503 instead of the scripted reply.
    if (answer.Delay.count() > 0 && !WaitOrStop(answer.Delay)) {
        response.status = 503;
        return;
    }
    response.status = answer.Status;
    std::string contentType = answer.ContentType;
    for (const auto& [name, value] : answer.Headers) {
        // A scripted Content-Type replaces the answer's own type through set_content, rather than
        // being added as a second header.
        if (EqualsIgnoreCase(name, "Content-Type"))
            contentType = value;
        else
            response.headers.emplace(name, value);
    }
    response.set_content(answer.Body, contentType.c_str());
}

void LoopbackServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.Method = request.method;
    record.Path = request.path;
    record.Query.assign(request.params.begin(), request.params.end());
    for (const auto& header : request.headers)
        if (!IsPseudoHeader(header.first)) record.Headers.push_back(header);
    record.Body = request.body;

    // The handler is copied under the lock and called after it is released, so it may wait, or
    // call SetRoute or Requests, without a deadlock.
    Handler handler;
    {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(record));
        const auto find = [&](std::string_view method) -> const Route* {
            for (auto it = routes.rbegin(); it != routes.rend(); ++it)
                if (it->Method == method && it->Path == request.path) return &*it;
            return nullptr;
        };
        const Route* route = find(request.method);
        // HEAD falls back to the GET route, but the request stays recorded as HEAD.
        if (!route && request.method == "HEAD") route = find("GET");
        if (route) handler = route->Respond;
    }
    // Comes before the handler runs, so WaitForRequests can return while the answer is still being
    // prepared.
    changed.notify_all();

    if (handler) {
        handler(request, response);
    } else {
        response.status = 404;
        response.set_content("No route for " + request.method + " " + request.path, "text/plain");
    }
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

// The method is compared as recorded, in upper case: "post" finds nothing here, though SetRoute
// accepts it.
std::vector<RecordedRequest> LoopbackServer::Requests(std::string_view method, std::string_view path) const {
    std::lock_guard lock(mutex);
    std::vector<RecordedRequest> out;
    for (const auto& r : requests)
        if (r.Method == method && r.Path == path) out.push_back(r);
    return out;
}

size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(mutex);
    return requests.size();
}

// count is the total held since the start or the last ClearRequests, not the number of new
// arrivals. Returns false if the timeout passes first.
bool LoopbackServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return requests.size() >= count; });
}

void LoopbackServer::ClearRequests() {
    std::lock_guard lock(mutex);
    requests.clear();
}

// True when the full time has passed, false when the server is stopping. Arriving requests wake
// this wait too, and the condition sends it back to sleep for the rest.
bool LoopbackServer::WaitOrStop(std::chrono::milliseconds duration) const {
    std::unique_lock lock(mutex);
    return !changed.wait_for(lock, duration, [&] { return stopping; });
}

}  // namespace testsupport
