// The web shop's addresses: the provider address from the configuration reply turned into the
// page to open, and the numbers its purchase reports carry.
#include <string>

#include "../FuzzTarget.h"
#include "shop/WebViewLayer.h"

DEEPSHOT_FUZZ_TARGET(web_shop) {
    fuzzQuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    WebViewLayer::pageUrl(text, text.substr(0, size / 3), static_cast<int>(size));
    WebViewLayer::plainNumber(text);
    WebViewLayer::percentEncode(text);
}
