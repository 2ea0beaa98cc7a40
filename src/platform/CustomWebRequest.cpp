/*
 * Builds HTTP requests in layers: Get fills in the common base, Create starts from it and adds
 * method and body for PUT alone, and Put is Create with the type fixed, so a change in Get reaches
 * all three.
 */
#include "platform/CustomWebRequest.h"

namespace pryl {

engine::HttpRequest CustomWebRequest::Get(const std::string& url) {
    engine::HttpRequest request;
    request.Method = "GET";
    request.Url = url;
    request.FollowRedirects = false;
    return request;
}

engine::HttpRequest CustomWebRequest::Create(const std::string& url, WebRequestType type, const std::string& body) {
    engine::HttpRequest request = Get(url);
    if (type == WebRequestType::PUT) {
        request.Method = "PUT";
        request.Body = body;
    }
    return request;
}

engine::HttpRequest CustomWebRequest::Put(const std::string& url, const std::string& body) {
    return Create(url, WebRequestType::PUT, body);
}

}  // namespace pryl
