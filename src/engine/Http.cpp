/*
 * Runs HTTP requests side by side on one curl multi handle. Send pairs an operation, shared with
 * the caller, with a Transfer the client owns, and configures a curl handle for it; Poll moves the
 * data and completes what has ended. Curl's callbacks write straight into the operation's response
 * through the Transfer's address, so a Transfer must stay in place until Finish. Success, failure,
 * cancelling and destroying the client all end in Finish, which alone marks an operation done.
 */
#include "engine/Http.h"

#include "engine/Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <signal.h>
#include <mutex>

namespace engine {

namespace {

constexpr long maxRedirects = 5;
// Used when a request sets no overall limit, so a dead host cannot hold a
// transfer for curl's five minutes of connecting.
constexpr long defaultConnectTimeoutMs = 30000;

void GlobalInit() {
    // Shared by all clients: each constructor passes here before making its multi handle, and the
    // process-wide set-up runs once.
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Transfers run without signals; a peer that closes a socket under a
        // write must not end the game either. A handler someone installed stays.
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
    });
}

// Around a header line's name and value: optional white space and the line end.
constexpr std::string_view HeaderSpace = " \t\r\n";

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The empty check is needed because all_of is true for an empty string.
bool IsToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsTokenChar); }

// A NUL is refused as well as a line break, because the header line reaches curl as a C string and
// would be cut off there.
bool IsSafeHeaderValue(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

}  // namespace

bool IsReservedInvalidHost(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    char* host = nullptr;
    bool reserved = false;
    // Curl's own parser isolates the host, so a port or path cannot confuse the test. An address
    // that does not parse counts as not reserved.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        std::string name = ToLower(host);
        while (!name.empty() && name.back() == '.') name.pop_back();
        // The dot belongs to the suffix: "Save.Invalid." is reduced to "save.invalid" and matches,
        // while "notinvalid" does not.
        reserved = name == "invalid" || name.ends_with(".invalid");
    }
    curl_free(host);
    curl_url_cleanup(parsed);
    return reserved;
}

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : Headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

struct HttpClient::Impl {
    // One request in flight. Curl and the operation both keep its address, so the vector holds
    // pointers and may grow without moving a Transfer. The destructor frees only the header list;
    // the easy handle is cleaned up in Finish, or in Send when set-up fails.
    struct Transfer {
        std::shared_ptr<HttpOperation> op;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string method;
        char errorBuffer[CURL_ERROR_SIZE] = {};
        // Set when the request was refused before reaching curl; the operation
        // completes at the next Poll.
        std::optional<std::string> earlyError;

        ~Transfer() {
            if (headers) curl_slist_free_all(headers);
        }
    };

    CURLM* multi = nullptr;
    // In sending order; there are only ever a few.
    std::vector<std::unique_ptr<Transfer>> transfers;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        transfer->op->response.Body.append(data, size * count);
        // Curl aborts the transfer when a callback reports fewer bytes than it was given; OnHeader
        // returns the full count even for lines it skips for the same reason.
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        auto& headers = transfer->op->response.Headers;
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new answer begins (after "100 Continue" or a followed
            // redirect): only the final one's headers are kept.
            headers.clear();
            return size * count;
        }
        if (Trim(line, HeaderSpace).empty()) return size * count;
        // The blank-line test above has already returned for an empty line, so front() is valid
        // here.
        if ((line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
            // Folded continuation of the previous header.
            auto& value = headers.back().second;
            value += ' ';
            value += Trim(line, HeaderSpace);
            return size * count;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return size * count;
        // Splits at the first colon, so later colons stay in the value: "X-Time: 10:20" gives
        // "X-Time" and "10:20".
        headers.emplace_back(std::string(Trim(line.substr(0, colon), HeaderSpace)), std::string(Trim(line.substr(colon + 1), HeaderSpace)));
        return size * count;
    }

    // Prepares the curl handle; returns an error text when the request cannot be sent.
    std::optional<std::string> Configure(Transfer& transfer) {
        const HttpRequest& request = transfer.op->request;

        // Upper case lets the comparisons below recognise "get" or "Post". The checks up to the
        // host test run before a curl handle exists, so a refusal there leaves nothing to clean
        // up.
        transfer.method = Upper(request.Method);
        if (!IsToken(transfer.method)) return "Unsupported method: " + request.Method;
        for (const auto& [name, value] : request.Headers) {
            // A line break in a header would let a value forge further headers.
            if (!IsToken(name) || !IsSafeHeaderValue(value)) return "Invalid request header: " + name;
        }

        if (IsReservedInvalidHost(request.Url)) return std::string(curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST));

        transfer.easy = curl_easy_init();
        if (!transfer.easy) return std::string("Out of memory");
        CURL* easy = transfer.easy;

        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Ending a transfer (a cancel, quitting) never waits for a host-name
        // lookup that is still running.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        if (request.FollowRedirects) {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
        }

        const double seconds = request.TimeoutSeconds;
        if (std::isfinite(seconds) && seconds > 0) {
            // A day is far beyond any request of the game; clamping keeps the
            // conversion defined.
            const long ms = static_cast<long>(std::ceil(std::min(seconds, 86400.0) * 1000.0));
            // Rounding up matters for tiny limits: 0.0004 seconds is 0.4 ms and becomes 1, whereas
            // 0 would mean no overall limit to curl.
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
        } else {
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, defaultConnectTimeoutMs);
        }

        const std::string& method = transfer.method;
        // An empty POST or PUT still takes the body branch, an empty DELETE does not, and a GET
        // with a body does.
        const bool sendsBody = method == "POST" || method == "PUT" || (method != "HEAD" && !request.Body.empty());
        if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (sendsBody) {
            // The operation owns the request, and the transfer owns the
            // operation, so the body outlives the transfer without a copy.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.Body.data());
            // Setting POSTFIELDS turns the request into a POST, so any other method has to put its
            // own name back.
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        } else if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }

        bool hasExpect = false;
        for (const auto& [name, value] : request.Headers) {
            hasExpect = hasExpect || EqualsIgnoreCase(name, "Expect");
            // "Name:" would tell curl to drop the header; "Name;" sends it empty.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // Curl copies the line, so the local string may go. The result is checked before it
            // replaces the list head: on failure the old list is still owned and gets freed by the
            // Transfer.
            curl_slist* next = curl_slist_append(transfer.headers, line.c_str());
            if (!next) return std::string("Out of memory");
            transfer.headers = next;
        }
        if (!hasExpect && sendsBody) {
            // No "100-continue" round trip before a large save upload.
            curl_slist* next = curl_slist_append(transfer.headers, "Expect:");
            if (!next) return std::string("Out of memory");
            transfer.headers = next;
        }
        // Curl keeps only the pointer; the list must live until the easy handle is cleaned up.
        if (transfer.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);

        // Comes last, so a handle whose set-up failed was never part of the multi handle and Send
        // can simply clean it up.
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) return std::string("Could not start the transfer");
        return std::nullopt;
    }

    // Ends a transfer: the operation becomes done and forgets the client.
    void Finish(std::vector<std::unique_ptr<Transfer>>::iterator it) {
        // Takes ownership out of the vector first, so the header list, error buffer and operation
        // outlive the curl handle cleaned up below. The iterator is invalid after the erase.
        std::unique_ptr<Transfer> transfer = std::move(*it);
        transfers.erase(it);
        if (transfer->easy) {
            // A handle has to leave the multi handle before it is cleaned up. Requests refused
            // early have none.
            curl_multi_remove_handle(multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
        }
        transfer->op->handle = nullptr;
        transfer->op->done = true;
    }

    // Compares addresses without following the pointer, so a transfer of another client is just
    // not found.
    std::vector<std::unique_ptr<Transfer>>::iterator Find(const void* pointer) {
        return std::find_if(transfers.begin(), transfers.end(),
                            [pointer](const std::unique_ptr<Transfer>& t) { return t.get() == pointer; });
    }

    static void Fail(HttpResponse& response, std::string error, std::string detail = {}) {
        response.Error = std::move(error);
        response.ErrorDetail = std::move(detail);
    }

    void CompleteFinished() {
        // Requests refused before curl saw them.
        for (size_t i = 0; i < transfers.size();) {
            if (transfers[i]->earlyError) {
                Fail(transfers[i]->op->response, *transfers[i]->earlyError);
                // The index stays put, since the erase moves the next transfer into this slot.
                Finish(transfers.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            auto it = Find(transfer);
            if (it == transfers.end()) continue;
            HttpResponse& response = transfer->op->response;
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            // Stored for failures too: a time-out in the middle of a 200 answer leaves Status 200
            // together with an Error, which is why Ok() tests both.
            response.Status = status;
            // Copied now because Finish removes the handle, after which the message is no longer
            // valid; the error buffer must likewise be read before that.
            const CURLcode result = message->data.result;
            if (result != CURLE_OK) Fail(response, curl_easy_strerror(result), transfer->errorBuffer);
            Finish(it);
        }
    }

    void Perform() {
        int running = 0;
        curl_multi_perform(multi, &running);
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {
    GlobalInit();
    impl->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    while (!impl->transfers.empty()) {
        auto& transfer = impl->transfers.back();
        // Callers may still hold the operation; they find it done, with a partial answer
        // discarded. The multi handle is released only after the last transfer has left it.
        transfer->op->response = HttpResponse{};
        Impl::Fail(transfer->op->response, "Cancelled");
        impl->Finish(impl->transfers.end() - 1);
    }
    if (impl->multi) curl_multi_cleanup(impl->multi);
}

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
    auto op = std::make_shared<HttpOperation>();
    op->request = std::move(request);
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->op = op;
    op->handle = transfer.get();
    if (!impl->multi) {
        transfer->earlyError = "Out of memory";
    } else if (auto error = impl->Configure(*transfer)) {
        if (transfer->easy) {
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
        }
        transfer->earlyError = std::move(error);
    }
    // Read before the move below empties the pointer.
    const bool started = !transfer->earlyError;
    impl->transfers.push_back(std::move(transfer));
    // Resolving and connecting begin now; completion is left to Poll.
    if (started) impl->Perform();
    return op;
}

void HttpClient::Poll() {
    if (impl->multi) impl->Perform();
    // Runs even without a multi handle, so that requests refused in Send still complete.
    impl->CompleteFinished();
}

bool HttpClient::Drain(double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    // A NaN or infinite limit counts as 0, which gives a single Poll and no waiting.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                           std::isfinite(timeoutSeconds) ? std::clamp(timeoutSeconds, 0.0, 86400.0) : 0.0));
    Poll();
    while (!impl->transfers.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        // Returns early when there is activity, otherwise after 100 ms at most or the time left if
        // shorter. The multi handle exists here: without one, every request was refused and the
        // first Poll has emptied the list.
        curl_multi_poll(impl->multi, nullptr, 0, static_cast<int>(std::min<long long>(left, 100)), nullptr);
        Poll();
    }
    return impl->transfers.empty();
}

void HttpClient::Cancel(const std::shared_ptr<HttpOperation>& op) {
    if (!op || op->done || !op->handle) return;
    auto it = impl->Find(op->handle);
    if (it == impl->transfers.end()) return;
    // Drops whatever had arrived, so a cancelled operation reports Status 0 and an empty body.
    op->response = HttpResponse{};
    Impl::Fail(op->response, "Cancelled");
    impl->Finish(it);
}

// Includes refused requests until the next Poll completes them.
size_t HttpClient::Running() const { return impl->transfers.size(); }

}  // namespace engine
