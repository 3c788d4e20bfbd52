#include "tide/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "tide/base/Log.h"

namespace tide {
namespace ui {

namespace {
WebView::UrlOpener& opener() {
    static WebView::UrlOpener instance;
    return instance;
}
}  // namespace

WebView* WebView::create() {
    return createAutoreleased<WebView>();
}

WebView::WebView() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

void WebView::setUrlOpener(UrlOpener urlOpener) {
    opener() = std::move(urlOpener);
}

bool WebView::isOpenableUrl(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    // Control characters and spaces have no place in an address handed to another program.
    const bool clean = std::none_of(url.begin(), url.end(),
                                    [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
    return web && clean && url.size() > (lower[4] == 's' ? 8u : 7u);
}

void WebView::loadURL(const std::string& url) {
    RefPtr<WebView> keep(this);  // callbacks may remove the view
    if (_shouldStart && !_shouldStart(this, url)) return;
    _url = url;
    if (!isOpenableUrl(url)) {
        log("WebView: not opening %s (only http and https pages are opened)", url.c_str());
        if (_didFail) _didFail(this, url);
        return;
    }
    bool opened = false;
    if (opener()) {
        opened = opener()(url);
    } else {
        log("WebView: page %s", url.c_str());
        opened = true;
    }
    if (opened) {
        if (_didFinish) _didFinish(this, url);
    } else if (_didFail) {
        _didFail(this, url);
    }
}

void WebView::reload() {
    if (!_url.empty()) loadURL(_url);
}

}  // namespace ui
}  // namespace tide
