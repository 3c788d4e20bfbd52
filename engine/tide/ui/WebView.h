#pragma once

#include <functional>
#include <string>

#include "tide/scene/Node.h"

namespace tide {
namespace ui {

// A web page area. The desktop game has no embedded browser: an allowed page opens in the
// system's browser (Application::openURL), and the view keeps the address. Before any address
// is opened the should-start-loading callback may refuse it. Only http and https addresses are
// ever handed to the system, so a page cannot make the desktop run a local file or a program.
// Anchor (0.5, 0.5).
class WebView : public Node {
  public:
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadEvent = std::function<void(WebView* sender, const std::string& url)>;
    // Opens a URL outside the game; true when it was handed over.
    using UrlOpener = std::function<bool(const std::string& url)>;

    static WebView* create();
    WebView();

    void loadURL(const std::string& url);
    void reload();
    const std::string& getURL() const { return _url; }

    void setOnShouldStartLoading(ShouldStartLoading callback) {
        _shouldStart = std::move(callback);
    }
    void setOnDidFinishLoading(LoadEvent callback) { _didFinish = std::move(callback); }
    void setOnDidFailLoading(LoadEvent callback) { _didFail = std::move(callback); }

    void setScalesPageToFit(bool scales) { _scalesPageToFit = scales; }

    // Replaces the process-wide opener (tests); null restores Application::openURL.
    static void setUrlOpener(UrlOpener opener);

  private:
    std::string _url;
    ShouldStartLoading _shouldStart;
    LoadEvent _didFinish;
    LoadEvent _didFail;
    bool _scalesPageToFit = false;
};

}  // namespace ui
}  // namespace tide
