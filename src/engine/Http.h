#pragma once
// Asynchronous HTTP on libcurl's multi interface. Send() starts a request and
// returns at once; Poll(), called once per frame on the main thread, advances
// the transfers. A routine awaits an operation with `co_await op`.
// TLS certificates and host names are always verified; only http and https
// addresses are accepted. The client is used from the main thread only.
//
// Failures never throw: a bad address, an unsupported scheme or method, a
// header that would break the request line, a refused connection or a
// time-out all give an operation that becomes done at a later Poll() with
// Status 0 (unless an answer had begun) and Error set. A host name under the
// reserved "invalid" fails so at once ("Couldn't resolve host name"), never
// asking a resolver; ending a transfer never waits for a lookup.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The address's host is under "invalid", a name reserved never to resolve
// (RFC 6761): the shipped addresses that point nowhere use it, and asking a
// resolver about one can take seconds, so such requests fail at once.
bool IsReservedInvalidHost(const std::string& url);

struct HttpRequest {
    // GET, POST, PUT, DELETE, HEAD (any other token is sent as given). Any
    // method but HEAD sends Body when it is not empty; POST and PUT always
    // send it (Content-Length: 0 when empty). Without a "Content-Type" header
    // a body goes out as application/x-www-form-urlencoded.
    std::string Method = "GET";
    std::string Url{};
    // Sent as given, in this order; an empty value is sent as an empty header.
    std::vector<std::pair<std::string, std::string>> Headers{};
    std::string Body{};
    // Limit for the whole transfer, connecting included; 0 or less: none.
    double TimeoutSeconds = 15;
    // Redirects are answers like any other unless asked for (at most 5 hops).
    bool FollowRedirects = false;
};

struct HttpResponse {
    // 0 when no answer came (refused, time-out, bad address).
    long Status = 0;
    // Header lines of the final answer, in the order received, names as sent.
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // Set when the transfer failed, with curl's reason ("Timeout was reached",
    // "Couldn't connect to server", "Cancelled", ...).
    std::optional<std::string> Error;
    // The longer description of the failure for logs (may be empty).
    std::string ErrorDetail;

    bool Ok() const { return !Error && Status >= 200 && Status < 300; }
    // Value of the first header of that name, ignoring case.
    std::optional<std::string> Header(std::string_view name) const;
};

class HttpOperation {
public:
    bool IsDone() const { return done; }
    const HttpResponse& Response() const { return response; }
    const HttpRequest& Request() const { return request; }

private:
    friend class HttpClient;
    HttpRequest request;
    HttpResponse response;
    bool done = false;
    void* handle = nullptr;  // the client's transfer while running
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer at once without blocking. The operation becomes done
    // in a later Poll() (never inside Send), whatever the outcome.
    std::shared_ptr<HttpOperation> Send(HttpRequest request);
    // Advances transfers without blocking; finished operations become done here.
    void Poll();
    // Blocks up to timeoutSeconds until every running transfer is done (tools
    // and tests without a frame loop). Returns whether all are done.
    bool Drain(double timeoutSeconds);
    // Stops a running transfer; the operation ends with the error "Cancelled".
    // Operations that are done or belong to another client are left alone.
    // Destroying the client cancels every running transfer this way.
    void Cancel(const std::shared_ptr<HttpOperation>& op);
    // Operations sent and not yet done.
    size_t Running() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
