#pragma once
// The kind of request CustomWebRequest::Create builds.

namespace pryl {

enum class WebRequestType { GET = 0, PUT = 1 };

}  // namespace pryl
