#pragma once

#include <string>

#include "tide/scene/Layer.h"

namespace tide::ui {
class WebView;
}

// A web-shop payment page for one item. The page is the provider's address with the device
// number and the item added to its query; the provider reports back by navigating to the web
// shop's own pages, which the layer takes instead of loading:
//   ".../pondara/setok?status=1&...&...&giftid=N"  the purchase of item N is complete
//   ".../pondara/addvalue?coins=N&..."              N coins are paid
//   ".../pondara/closewindows"                      the page is done
// Only exact addresses of the configured web shop count, only the page's own item, and only one
// report per page. On the desktop the page opens in the browser; the layer keeps a close button.
class WebViewLayer : public tide::Layer {
  public:
    static constexpr const char* kName = "webview";
    static constexpr const char* kSetOkPath = "/index.php/index/pondara/setok";
    static constexpr const char* kAddValuePath = "/index.php/index/pondara/addvalue";
    static constexpr const char* kClosePath = "/index.php/index/pondara/closewindows";

    // Null (nothing opened) unless `providerUrl` is an http or https address.
    static WebViewLayer* create(const std::string& providerUrl, int item);
    bool init(const std::string& providerUrl, int item);

    // The page to open: `providerUrl` with "accountid" (the device number) and "giftid" added to
    // its query (percent-encoded, before any "#"); "" when it is not an http(s) address.
    static std::string pageUrl(const std::string& providerUrl, const std::string& deviceNo,
                               int item);
    static std::string percentEncode(const std::string& text);
    // A whole decimal number without sign that fits an int; -1 for anything else.
    static long long plainNumber(const std::string& text);

    // The navigation handler: true lets the page load, false takes the navigation as a report.
    bool onWebViewShouldStartLoading(const std::string& url);
    void exit();

    int getItem() const { return _item; }
    bool hasReported() const { return _reported; }
    tide::ui::WebView* getWebView() const { return _web; }

  private:
    void closeSoon();
    void creditCoins(long long coins);

    int _item = 0;
    bool _reported = false;
    bool _closing = false;
    tide::ui::WebView* _web = nullptr;
};
