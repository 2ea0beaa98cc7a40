/*
 * Runs the HTTP client against a loopback server and checks what each side sees. Send only queues
 * or starts a transfer; progress and completion come from Poll, so the helpers poll in a loop with
 * a deadline and the tests read the response once the operation is done. An answer with any HTTP
 * status is a result, whereas a failed transfer has an error text and status 0. Further tests
 * cover malformed requests, cancelling, timeouts, redirects and the lifetime of the client, and a
 * small TLS server checks that an unknown certificate is refused.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/LoopbackServer.h"
#include "engine/Http.h"

namespace {

using engine::HttpClient;
using engine::HttpOperation;
using engine::HttpRequest;
using testsupport::LoopbackServer;
using testsupport::ScriptedAnswer;
using namespace std::chrono_literals;

// Drives Poll() as a frame loop would, until the operation is done.
bool PollUntilDone(HttpClient& client, const std::shared_ptr<HttpOperation>& op,
                   std::chrono::milliseconds limit = 2000ms) {
    // The steady clock is used so that a change of the system time can neither cut the wait short
    // nor stretch it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        // Asked again so that the poll which finishes the transfer is not followed by a needless
        // sleep.
        if (!op->IsDone()) std::this_thread::sleep_for(1ms);
    }
    return op->IsDone();
}

// Polls until the server has seen that many requests (the transfers only
// advance while polled).
bool PollUntilReceived(HttpClient& client, const LoopbackServer& server, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 1000ms;
    while (server.RequestCount() < count && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // Counts again after the loop, as the last request may arrive just when the deadline passes.
    return server.RequestCount() >= count;
}

// Leaves the method at its default; tests that need another one set it on the returned request.
HttpRequest Get(std::string url, double timeout = 2) {
    HttpRequest request;
    request.Url = std::move(url);
    request.TimeoutSeconds = timeout;
    return request;
}

class HttpTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the client closes its connections before the
    // server stops.
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpTest, AnswerCarriesStatusHeadersAndBodyAndRequestArrivesAsSent) {
    server.Answer("GET", "/time",
                  {.Status = 200,
                   .Headers = {{"Date", "Wed, 21 Oct 2015 07:28:00 GMT"}, {"X-Served-By", "loopback"}},
                   .Body = "tick"});

    // Routes match on the path without the query: the answer set for "/time" serves this URL, and
    // Requests finds it under "/time" as well.
    HttpRequest request = Get(server.Url("/time?123456"));
    request.Headers = {{"gameid", "qel"}, {"Accept", "text/plain"}};
    auto op = client.Send(request);
    // Even a local request is not done when Send returns, because completion is left to a later
    // poll.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(client.Running(), 1u);
    ASSERT_TRUE(PollUntilDone(client, op));

    const auto& response = op->Response();
    // The streamed part is evaluated only when the check fails, which is when Error holds a value
    // to dereference.
    EXPECT_FALSE(response.Error.has_value()) << *response.Error;
    EXPECT_TRUE(response.Ok());
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Body, "tick");
    EXPECT_EQ(response.Header("date"), "Wed, 21 Oct 2015 07:28:00 GMT");
    // Lookup ignores case, while the header list keeps the spelling the server used.
    EXPECT_EQ(response.Header("DATE"), response.Header("Date"));
    EXPECT_FALSE(response.Header("Missing").has_value());
    // Names as the server sent them, no status line among them.
    bool sawOriginalName = false;
    for (const auto& [name, value] : response.Headers) {
        EXPECT_EQ(name.find("HTTP/"), std::string::npos);
        sawOriginalName = sawOriginalName || (name == "X-Served-By" && value == "loopback");
    }
    EXPECT_TRUE(sawOriginalName);
    EXPECT_EQ(client.Running(), 0u);

    auto received = server.Requests("GET", "/time");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Header("gameid"), "qel");
    EXPECT_EQ(received[0].Header("Accept"), "text/plain");
    EXPECT_EQ(received[0].Header("Expect"), std::nullopt);
}

TEST_F(HttpTest, ErrorStatusesAreAnswersNotTransportErrors) {
    for (int status : {201, 204, 403, 404, 409, 500}) {
        SCOPED_TRACE(status);
        // Setting the same route again replaces its answer, so one path serves all the statuses in
        // turn. A 204 has no body by definition.
        server.Answer("GET", "/status", {.Status = status, .Body = status == 204 ? "" : "why"});
        auto op = client.Send(Get(server.Url("/status")));
        ASSERT_TRUE(PollUntilDone(client, op));
        const auto& response = op->Response();
        EXPECT_EQ(response.Status, status);
        EXPECT_FALSE(response.Error.has_value());
        // Of the listed statuses, 201 and 204 count as Ok; the others are answers but not
        // successes.
        EXPECT_EQ(response.Ok(), status < 300);
        EXPECT_EQ(response.Body, status == 204 ? "" : "why");
    }
}

TEST_F(HttpTest, MethodsSendTheirBodies) {
    struct Case {
        std::string method;
        std::string body;
        // The method as the server should see it: "post" has to arrive in upper case.
        std::string expectedMethod;
    };
    const std::vector<Case> cases = {
        {"PUT", R"({"SaveJson": {"Meta": null}, "Version": "1.2.3"})", "PUT"},
        {"POST", R"({"PlatformName":"Android"})", "POST"},
        {"post", "lower-case method", "POST"},
        {"POST", "", "POST"},
        {"PUT", "", "PUT"},
        {"DELETE", "", "DELETE"},
        {"DELETE", "gone", "DELETE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " '" + c.body + "'");
        // Without this, requests of earlier cases would add to the count of one expected below.
        server.ClearRequests();
        server.Handle(c.expectedMethod, "/save", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("echo:" + req.body, "application/json");
        });
        HttpRequest request = Get(server.Url("/save"));
        request.Method = c.method;
        request.Body = c.body;
        request.Headers = {{"Content-Type", "application/json"}};
        auto op = client.Send(request);
        ASSERT_TRUE(PollUntilDone(client, op));
        EXPECT_EQ(op->Response().Status, 200);
        EXPECT_EQ(op->Response().Body, "echo:" + c.body);
        auto received = server.Requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].Method, c.expectedMethod);
        EXPECT_EQ(received[0].Body, c.body);
        EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
    }
}

TEST_F(HttpTest, LargeUploadGoesWithoutContinueHandshake) {
    // A save is easily beyond curl's threshold for "Expect: 100-continue".
    const std::string body(2 * 1024 * 1024, 'x');
    // The server answers with the number of bytes it received, 2097152, which proves that the
    // whole body arrived without sending it back.
    server.Handle("PUT", "/save", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(req.body.size()), "text/plain");
    });
    HttpRequest request = Get(server.Url("/save"));
    request.Method = "PUT";
    request.Body = body;
    request.Headers = {{"Content-Type", "application/octet-stream"}};
    auto op = client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, op));
    EXPECT_EQ(op->Response().Body, std::to_string(body.size()));
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("Expect"), std::nullopt);
}

TEST_F(HttpTest, HeadGetsHeadersWithoutBody) {
    // The route is set for GET and serves HEAD too.
    server.Answer("GET", "/file", {.Headers = {{"Date", "Thu, 01 Jan 2026 00:00:00 GMT"}}, .Body = "content"});
    HttpRequest request = Get(server.Url("/file"));
    request.Method = "HEAD";
    auto op = client.Send(request);
    // A HEAD answer may announce the length of a body that is not sent; a client waiting for that
    // body would run into its timeout here.
    ASSERT_TRUE(PollUntilDone(client, op));
    EXPECT_EQ(op->Response().Status, 200);
    EXPECT_EQ(op->Response().Body, "");
    EXPECT_EQ(op->Response().Header("Date"), "Thu, 01 Jan 2026 00:00:00 GMT");
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].Method, "HEAD");
}

TEST_F(HttpTest, SlowServerTimesOut) {
    server.Answer("GET", "/slow", {.Body = "late", .Delay = 3000ms});
    const auto start = std::chrono::steady_clock::now();
    // The timeout of 0.2 s lies far below the server's delay of 3 s, so the late answer cannot
    // win.
    auto op = client.Send(Get(server.Url("/slow"), 0.2));
    ASSERT_TRUE(PollUntilDone(client, op));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound leaves 10 ms for timer rounding below the 200 ms timeout; the upper one
    // shows that the delay was not waited out.
    EXPECT_GE(elapsed, 190ms);
    EXPECT_LT(elapsed, 900ms);
    // Error holds a fixed text that can be compared, and further information goes into
    // ErrorDetail.
    EXPECT_EQ(op->Response().Error, "Timeout was reached");
    EXPECT_EQ(op->Response().Status, 0);
    EXPECT_FALSE(op->Response().Ok());
    EXPECT_FALSE(op->Response().ErrorDetail.empty());
}

TEST(HttpRefused, NothingListeningGivesConnectError) {
    int port;
    {
        // A server that has already stopped supplies a port number on which nothing listens any
        // more.
        LoopbackServer closed;
        port = closed.Port();
    }
    HttpClient client;
    auto op = client.Send(Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    ASSERT_TRUE(PollUntilDone(client, op));
    EXPECT_EQ(op->Response().Error, "Couldn't connect to server");
    EXPECT_EQ(op->Response().Status, 0);
}

TEST(HttpRefused, BadRequestsFailAtThePollNotInSend) {
    struct Case {
        std::string name;
        HttpRequest request;
    };
    auto with = [](std::string url, std::string method = "GET",
                   std::vector<std::pair<std::string, std::string>> headers = {}) {
        HttpRequest r = Get(std::move(url));
        r.Method = std::move(method);
        r.Headers = std::move(headers);
        return r;
    };
    const std::vector<Case> cases = {
        {"empty url", with("")},
        {"not a url", with("not a url at all")},
        {"bad host", with("http://[::1/x")},
        {"ftp scheme", with("ftp://127.0.0.1/file")},
        {"file scheme", with("file:///etc/hostname")},
        {"method with a space", with("http://127.0.0.1:1/", "GET /other")},
        {"header with line break", with("http://127.0.0.1:1/", "GET", {{"X-Token", "a\r\nInjected: yes"}})},
        {"header name with colon", with("http://127.0.0.1:1/", "GET", {{"X:Bad", "v"}})},
    };
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = client.Send(c.request);
        // Send reports no failure itself, so callers handle a malformed request in the same way as
        // a failed transfer.
        EXPECT_FALSE(op->IsDone());
        // A single poll has to be enough, since these requests are refused without waiting for a
        // network.
        client.Poll();
        ASSERT_TRUE(op->IsDone());
        EXPECT_TRUE(op->Response().Error.has_value());
        EXPECT_EQ(op->Response().Status, 0);
        EXPECT_EQ(op->Response().Body, "");
    }
    EXPECT_EQ(client.Running(), 0u);
}

TEST(HttpRefused, ReservedInvalidNamesFailAtTheFirstPollWithoutALookup) {
    HttpClient client;
    // The top-level name "invalid" is reserved and never resolves. The cases vary letter case, a
    // trailing dot, the bare name and a port, none of which may hide it from the check.
    for (const char* url : {"https://kaz.invalid/live", "http://TIME.Invalid./tmstmp.txt?", "https://invalid/",
                            "http://a.b.invalid:8080/x?y=1"}) {
        SCOPED_TRACE(url);
        auto op = client.Send(Get(url));
        // One poll and no waiting loop: a real lookup would usually need longer.
        client.Poll();
        ASSERT_TRUE(op->IsDone());
        EXPECT_EQ(op->Response().Error, "Couldn't resolve host name");
        EXPECT_EQ(op->Response().Status, 0);
    }
    EXPECT_EQ(client.Running(), 0u);
}

TEST_F(HttpTest, HeaderWithLineBreakNeverReachesTheServer) {
    server.Answer("GET", "/", {});
    HttpRequest request = Get(server.Url("/"));
    // Sent as it stands, the line break would end this header and turn the rest of the value into
    // a second one.
    request.Headers = {{"userid", "7\r\nveskhubid: forged"}};
    auto op = client.Send(request);
    ASSERT_TRUE(PollUntilDone(client, op));
    // The error gives the header's name but leaves out its value.
    EXPECT_EQ(op->Response().Error, "Invalid request header: userid");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpTest, CancelEndsARunningTransfer) {
    server.Answer("GET", "/slow", {.Body = "late", .Delay = 3000ms});
    // The timeout of 5 s exceeds the server's delay of 3 s, so neither transfer can time out while
    // the test looks at it.
    auto op = client.Send(Get(server.Url("/slow"), 5));
    auto other = client.Send(Get(server.Url("/slow"), 5));
    // Waits until both requests have reached the server, so that Cancel meets transfers that are
    // really under way.
    ASSERT_TRUE(PollUntilReceived(client, server, 2));
    ASSERT_FALSE(op->IsDone());

    client.Cancel(op);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Response().Error, "Cancelled");
    EXPECT_EQ(op->Response().Status, 0);
    // The cancelled transfer leaves the count at once, without a poll, and the other one goes on.
    EXPECT_EQ(client.Running(), 1u);
    // A later poll must not replace the "Cancelled" result with anything else.
    client.Poll();
    EXPECT_EQ(op->Response().Error, "Cancelled");
    EXPECT_FALSE(other->IsDone());

    // Cancelling again, or an operation of another client, changes nothing.
    client.Cancel(op);
    HttpClient stranger;
    stranger.Cancel(other);
    EXPECT_FALSE(other->IsDone());
    client.Cancel(other);
    EXPECT_EQ(client.Running(), 0u);
}

TEST_F(HttpTest, CancelLeavesAFinishedAnswerAlone) {
    server.Answer("GET", "/", {.Body = "kept"});
    auto op = client.Send(Get(server.Url("/")));
    ASSERT_TRUE(PollUntilDone(client, op));
    client.Cancel(op);
    EXPECT_FALSE(op->Response().Error.has_value());
    EXPECT_EQ(op->Response().Body, "kept");
}

TEST(HttpClientLifetime, DestroyingTheClientCancelsWhatRuns) {
    LoopbackServer server;
    server.Answer("GET", "/slow", {.Delay = 3000ms});
    // Declared outside the block because the operation is read after its client is gone; the
    // shared pointer keeps it alive.
    std::shared_ptr<HttpOperation> op;
    const auto start = std::chrono::steady_clock::now();
    {
        HttpClient client;
        op = client.Send(Get(server.Url("/slow"), 5));
        ASSERT_TRUE(PollUntilReceived(client, server, 1));
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Response().Error, "Cancelled");
    // Stopping is part of the measured time, so neither the client nor the server may sit out the
    // delay of 3 s.
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
}

TEST_F(HttpTest, DrainWaitsForAllOrGivesUp) {
    server.Answer("GET", "/a", {.Body = "a", .Delay = 50ms});
    server.Answer("GET", "/b", {.Body = "b", .Delay = 100ms});
    auto a = client.Send(Get(server.Url("/a")));
    auto b = client.Send(Get(server.Url("/b")));
    // Drain does the polling itself, so no helper loop is needed here.
    EXPECT_TRUE(client.Drain(2));
    EXPECT_EQ(a->Response().Body, "a");
    EXPECT_EQ(b->Response().Body, "b");

    server.Answer("GET", "/slow", {.Delay = 3000ms});
    auto slow = client.Send(Get(server.Url("/slow"), 5));
    const auto start = std::chrono::steady_clock::now();
    // Giving up returns false and leaves the transfer running; it is neither cancelled nor marked
    // as done.
    EXPECT_FALSE(client.Drain(0.1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(slow->IsDone());
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyWhenAsked) {
    server.Answer("GET", "/old", {.Status = 302, .Headers = {{"Location", "/new"}}});
    server.Answer("GET", "/new", {.Headers = {{"X-Final", "yes"}}, .Body = "moved here"});

    // Without FollowRedirects the 302 itself is the answer, and the caller can read its Location
    // header.
    auto plain = client.Send(Get(server.Url("/old")));
    ASSERT_TRUE(PollUntilDone(client, plain));
    EXPECT_EQ(plain->Response().Status, 302);
    EXPECT_EQ(plain->Response().Header("Location"), "/new");

    HttpRequest follow = Get(server.Url("/old"));
    follow.FollowRedirects = true;
    auto followed = client.Send(follow);
    ASSERT_TRUE(PollUntilDone(client, followed));
    EXPECT_EQ(followed->Response().Status, 200);
    EXPECT_EQ(followed->Response().Body, "moved here");
    // Only the final answer's headers.
    EXPECT_EQ(followed->Response().Header("X-Final"), "yes");
    EXPECT_FALSE(followed->Response().Header("Location").has_value());
}

TEST_F(HttpTest, AnswerSequenceRepeatsItsLastAnswer) {
    // Two answers serve three requests: 500, then 200, then the last one again.
    server.AnswerSequence("PUT", "/save", {{.Status = 500, .Body = "first"}, {.Status = 200, .Body = "second"}});
    std::vector<long> statuses;
    for (int i = 0; i < 3; ++i) {
        HttpRequest request = Get(server.Url("/save"));
        request.Method = "PUT";
        auto op = client.Send(request);
        ASSERT_TRUE(PollUntilDone(client, op));
        statuses.push_back(op->Response().Status);
    }
    EXPECT_EQ(statuses, (std::vector<long>{500, 200, 200}));
    auto unrouted = client.Send(Get(server.Url("/nowhere")));
    ASSERT_TRUE(PollUntilDone(client, unrouted));
    EXPECT_EQ(unrouted->Response().Status, 404);
    // Three PUTs and the request without a route make four, so requests answered with 404 are
    // counted too.
    EXPECT_EQ(server.RequestCount(), 4u);
}

// A TLS server whose certificate no authority signed: the client must refuse it.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer() {
        // The object's address and the clock form the name, so that servers alive at the same time
        // do not share a directory.
        dir = std::filesystem::temp_directory_path() /
              ("qel-tls-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir);
        // The files must exist before the next line, because the SSL server loads them in its
        // constructor.
        WriteCertificate();
        server = std::make_unique<httplib::SSLServer>((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
        server->Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            answered = true;
            res.set_content("secret", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known here and the system can
        // pick a free one.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SelfSignedTlsServer() {
        // stop makes listen_after_bind return, without which the join would wait forever. The
        // thread uses the server object, so it has to end before the members are destroyed.
        server->stop();
        thread.join();
        std::filesystem::remove_all(dir);
    }

    int port = 0;
    // Atomic because the server's thread writes it and the test's thread reads it.
    std::atomic<bool> answered = false;

private:
    void WriteCertificate() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from now for 3600 seconds, so the certificate is within its dates during the test
        // and expiry is not what the client objects to.
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        // This pointer belongs to the certificate and is not freed separately; the entry added
        // below changes the certificate directly.
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same, which makes the certificate its own and only authority.
        X509_set_issuer_name(cert, name);
        // The signature covers the fields set above, so it has to be made after them.
        X509_sign(cert, key, EVP_sha256());
        FILE* keyFile = std::fopen((dir / "key.pem").c_str(), "w");
        PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(keyFile);
        FILE* certFile = std::fopen((dir / "cert.pem").c_str(), "w");
        PEM_write_X509(certFile, cert);
        std::fclose(certFile);
        X509_free(cert);
        // The certificate holds its own reference to the key, so both are released.
        EVP_PKEY_free(key);
    }

    std::filesystem::path dir;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
};

TEST(HttpTls, UntrustedCertificateIsRefused) {
    SelfSignedTlsServer tls;
    HttpClient client;
    auto op = client.Send(Get("https://127.0.0.1:" + std::to_string(tls.port) + "/"));
    ASSERT_TRUE(PollUntilDone(client, op));
    ASSERT_TRUE(op->Response().Error.has_value());
    EXPECT_EQ(op->Response().Status, 0);
    EXPECT_EQ(op->Response().Body, "");
    // The client must break off during the TLS handshake, before any request is sent, so the
    // handler never runs.
    EXPECT_FALSE(tls.answered);
}

}  // namespace
