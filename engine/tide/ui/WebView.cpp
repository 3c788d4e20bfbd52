/*
 * Passes web addresses to a replaceable opener, or to the application when none is set, and
 * reports the outcome through callbacks. loadURL asks the start callback first, and reload repeats
 * loadURL with the stored address.
 */
#include "tide/ui/WebView.h"

#include "tide/base/Log.h"
#include "tide/core/Application.h"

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

void WebView::loadURL(const std::string& url) {
    RefPtr<WebView> keep(this);  // callbacks may remove the view
    if (_shouldStart && !_shouldStart(this, url)) return;
    // Stored before the address is checked, so a failed one is kept and reload retries it; a
    // refusal above leaves the old address.
    _url = url;
    if (!Application::isOpenableUrl(url)) {
        log("WebView: not opening %s (only http and https pages are opened)", url.c_str());
        if (_didFail) _didFail(this, url);
        return;
    }
    const bool opened = opener() ? opener()(url) : Application::getInstance()->openURL(url);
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
