/*
 * Opens a payment provider's page inside the game and checks each address the page is about to
 * load. Three addresses of the web shop are messages and not pages: a finished purchase, a number
 * of coins, and a wish to close. A purchase is passed on as "BUYRESULT" for the shop to credit,
 * while coins are credited here through ShopCredit. The layer accepts one report at most, kept in
 * _reported, and starts closing only once, kept in _closing.
 */
#include "shop/WebViewLayer.h"

#include <climits>
#include <vector>

#include "app/GameEvents.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "shop/ShopCredit.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Application.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"
#include "tide/ui/WebView.h"

using namespace tide;

namespace {

// Empty parts are kept and the result has at least one element, even for empty text, so callers
// may read part 0 unchecked. "1&&x" gives "1", "" and "x".
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The value of a "key=value" part ("" without '=').
std::string valueOf(const std::string& part) {
    // Cuts at the first '=', so "a=b=c" gives "b=c".
    const size_t eq = part.find('=');
    return eq == std::string::npos ? std::string() : part.substr(eq + 1);
}

std::string webShop(const char* path) {
    return Settings::getInstance()->baseUrl(Settings::kWebShopServer) + path;
}

}  // namespace

std::string WebViewLayer::percentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte above 127 would otherwise be negative and c >> 4 would
    // index outside kHex. A space becomes "%20", and the byte 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Accepts digits only, so signs, spaces and empty text give -1.
long long WebViewLayer::plainNumber(const std::string& text) {
    // INT_MAX has 10 digits. Text of that length cannot overflow the 64-bit value, and the limit
    // at the end then turns down a number such as 9999999999.
    if (text.empty() || text.size() > 10) return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= INT_MAX ? value : -1;
}

std::string WebViewLayer::pageUrl(const std::string& providerUrl, const std::string& deviceNo,
                                  int item) {
    if (!Application::isOpenableUrl(providerUrl)) return "";
    // The fragment has to stay at the very end, or the added parameters would become part of it.
    // For device "A 1" and item 3, an address ending in "p?x=1#top" ends in
    // "p?x=1&accountid=A%201&giftid=3#top".
    const size_t hash = providerUrl.find('#');
    const std::string base = providerUrl.substr(0, hash);
    const std::string fragment = hash == std::string::npos ? "" : providerUrl.substr(hash);
    const char join = base.find('?') == std::string::npos ? '?' : '&';
    return base + join + "accountid=" + percentEncode(deviceNo) +
           "&giftid=" + std::to_string(item) + fragment;
}

WebViewLayer* WebViewLayer::create(const std::string& providerUrl, int item) {
    // Only the form of the address is tested here, so an empty device number will do. Callers must
    // expect null for an address that cannot be opened.
    if (pageUrl(providerUrl, "", item).empty()) {
        tide::log("web shop: the provider address \"%s\" is not a web page",
                  tide::printable(providerUrl).c_str());
        return nullptr;
    }
    return createAutoreleased<WebViewLayer>(providerUrl, item);
}

bool WebViewLayer::init(const std::string& providerUrl, int item) {
    if (!Layer::init()) return false;
    _item = item;
    PopupPanel::addDimmer(this);
    PopupPanel::swallowTouches(this);
    Sprite* panel = PopupPanel::addPanel(this, "common_bg_style_3.png");
    const Size ps = panel->getContentSize();
    if (Label* note = Label::createWithSystemFont(
            GameData::sharedGameData()->stringFromKey("pay_web_open"), HallBase::wordKind, 26)) {
        note->setPosition(ps.width / 2, ps.height / 2);
        panel->addChild(note, 10);
    }
    PopupPanel::addClose(panel, 60, 13, [this] {
        StaticFunc::buttonSound();
        exit();
    });
    _web = ui::WebView::create();
    addChild(_web);
    _web->setOnShouldStartLoading(
        [this](ui::WebView*, const std::string& url) { return onWebViewShouldStartLoading(url); });
    _web->setOnDidFinishLoading([](ui::WebView*, const std::string& url) {
        tide::log("onWebViewDidFinishLoading, url is %s", tide::printable(url).c_str());
    });
    _web->setOnDidFailLoading([](ui::WebView*, const std::string& url) {
        tide::log("onWebViewDidFailLoading, url is %s", tide::printable(url).c_str());
    });
    // Loaded after the callbacks are set, so the first address passes through
    // onWebViewShouldStartLoading as well.
    _web->loadURL(pageUrl(providerUrl, PlayerPrefs::getString("DeviceNo"), item));
    return true;
}

// Returning false keeps the web view from loading the address, which is how a report is consumed
// here. Any address outside the three paths loads normally.
bool WebViewLayer::onWebViewShouldStartLoading(const std::string& url) {
    tide::log("onWebViewShouldStartLoading, url is %s", tide::printable(url).c_str());
    const size_t q = url.find('?');
    const std::string base = url.substr(0, q);
    const std::string query = q == std::string::npos ? "" : url.substr(q + 1);
    if (base == webShop(kSetOkPath)) {
        const std::vector<std::string> parts = split(query, '&');
        // Values are read by position and not by key: the first must be "1" and the fourth this
        // page's item. For item 3, "r=1&a=&b=&g=3" passes. The size test comes first because it
        // guards parts[3].
        if (!_reported && parts.size() >= 4 && valueOf(parts[0]) == "1" &&
            plainNumber(valueOf(parts[3])) == _item) {
            // Set before the dispatch, so another report is refused even while the listeners are
            // still running.
            _reported = true;
            GameEvents::dispatchNumber(GameEvents::BUYRESULT, _item);
        } else {
            tide::log("web shop: report \"%s\" is not this page's purchase",
                      tide::printable(url).c_str());
        }
        // The page closes after a refused report too.
        closeSoon();
        return false;
    }
    if (base == webShop(kAddValuePath)) {
        const long long coins = plainNumber(valueOf(split(query, '&')[0]));
        // Zero coins and the -1 of an unreadable number are both turned down.
        if (!_reported && coins > 0) {
            _reported = true;
            creditCoins(coins);
        } else {
            tide::log("web shop: coin report \"%s\" refused", url.c_str());
        }
        closeSoon();
        return false;
    }
    if (base == webShop(kClosePath)) {
        closeSoon();
        return false;
    }
    return true;
}

void WebViewLayer::creditCoins(long long coins) {
    Scene* scene = Director::getInstance()->getRunningScene();
    const std::string name = scene ? scene->getName() : "";
    // Starts with the value files and changes only when the hall or the game scene is running,
    // since only those have a wallet on screen to take the coins.
    ShopCredit::Into into = ShopCredit::Into::Files;
    if (name == "HallScene") into = ShopCredit::Into::Hall;
    if (name == "GameScene") into = ShopCredit::Into::Scene;
    PlayStats::current().purchases += 1;
    ShopCredit::addCoins(coins, into);
    if (scene) {
        // The message hangs on the scene because this layer is about to remove itself. The cast
        // loses nothing, as plainNumber stops at INT_MAX.
        scene->addChild(Gongxi::create(1, GameData::sharedGameData()->format(
                                              "goumai_chenggong", static_cast<int>(coins))),
                        1000);
    }
}

void WebViewLayer::closeSoon() {
    if (_closing) return;
    _closing = true;
    // Runs from inside a callback of the web view, which is a child of this layer. The short delay
    // lets that callback return before the view is removed.
    runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create()));
}

void WebViewLayer::exit() {
    // If closeSoon() has already started, its delayed removal finishes the job.
    if (_closing) return;
    _closing = true;
    removeFromParent();
}
