#pragma once
// The request builders of the system's own HTTPS clients (the network client
// builds each of its requests from Get). They give plain requests over the
// engine's HTTP, which always validates certificates and host names: nothing
// here can switch that off. The answer is buffered whole; redirects are
// answers like any other.
#include <string>

#include "engine/Http.h"
#include "platform/WebRequestType.h"

namespace pryl {

class CustomWebRequest {
public:
    // A GET of the address, without headers or body.
    static engine::HttpRequest Get(const std::string& url);
    // A PUT carrying body when type is PUT; any other type gives Get(url)
    // (the body is not sent).
    static engine::HttpRequest Create(const std::string& url, WebRequestType type, const std::string& body);
    static engine::HttpRequest Put(const std::string& url, const std::string& body);
};

}  // namespace pryl
