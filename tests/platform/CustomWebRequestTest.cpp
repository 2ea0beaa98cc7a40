// The request builders, as what reaches a back end: the method, and a body
// only for a PUT.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Http.h"
#include "platform/CustomWebRequest.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using pryl::CustomWebRequest;
using pryl::WebRequestType;

// A real request goes to a loopback server for each builder, and the checks read what the server
// received, not what the builder returned. The same path answers GET and PUT, so a GET sent as a
// PUT still gets a reply and is caught by the recorded method.
TEST(CustomWebRequest, EachBuilderSendsItsMethodAndOnlyAPutItsBody) {
    testsupport::LoopbackServer server;
    server.Answer("GET", "/slot", {.Status = 200, .Body = "got"});
    server.Answer("PUT", "/slot", {.Status = 200, .Body = "put"});
    struct Case {
        const char* Name;
        std::function<engine::HttpRequest(const std::string&)> Build;
        const char* Method;
        const char* Body;
    };
    const std::vector<Case> cases = {
        {"Get", [](const std::string& url) { return CustomWebRequest::Get(url); }, "GET", ""},
        {"Create GET drops the body",
         [](const std::string& url) { return CustomWebRequest::Create(url, WebRequestType::GET, R"({"a":1})"); }, "GET",
         ""},
        {"Create PUT",
         [](const std::string& url) { return CustomWebRequest::Create(url, WebRequestType::PUT, R"({"a":1})"); }, "PUT",
         R"({"a":1})"},
        {"Put", [](const std::string& url) { return CustomWebRequest::Put(url, "save-text"); }, "PUT", "save-text"},
    };
    engine::HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The server keeps its requests, so they are cleared to let the count of 1 below stand for
        // this row.
        server.ClearRequests();
        auto op = client.Send(c.Build(server.Url("/slot")));
        const auto deadline = std::chrono::steady_clock::now() + 2000ms;
        // The operation moves on while the client is polled; the two-second limit keeps a request
        // that gets no answer from hanging the test.
        while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(op->IsDone());
        EXPECT_EQ(op->Response().Status, 200);
        const auto received = server.Requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].Method, c.Method);
        EXPECT_EQ(received[0].Body, c.Body);
    }
}

}  // namespace
