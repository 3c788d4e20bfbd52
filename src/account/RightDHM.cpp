/*
 * Redeems a typed code for coins or a shop pack. duihuan pays the built-in code on the spot and
 * posts other codes with the stored account; the reply goes through onHttpRequestCompleted to
 * duihuan_suc or duihuan_fail, or is settled in the request's own handler when the pop-up has
 * gone. Both ways use RedeemCredit::credit, which pays and returns the message, its numbers and
 * whether to confirm. Payment comes first, the confirmation to the server second. The overlay with
 * kWaitingTag keeps a second request out.
 */
#include "account/RightDHM.h"

#include "account/AccountReplies.h"
#include "account/GameBegin.h"
#include "app/Loading.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "shop/Gongxi.h"
#include "shop/ShopCredit.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"

using namespace tide;

namespace {

constexpr const char* kRedeemPath = "/google/v1/gift.php";
constexpr const char* kConfirmPath = "/google/v1/gift_hand.php";

ShopCredit::Into intoFor(int mode) {
    return mode == 2 ? ShopCredit::Into::Scene : ShopCredit::Into::Hall;
}

// The first `n` characters (UTF-8 code points) of `text`.
std::string firstCharacters(const std::string& text, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // count rises only on bytes that start a character, so the cut falls just before character
        // n + 1 and never inside one. With n = 1 and the bytes C3 A9 61, C3 raises count to 1, A9
        // is skipped and 61 cuts at i = 2, leaving C3 A9.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == n)
            return text.substr(0, i);
    }
    return text;
}

// The code with the stored account's id and password, which the server redeems it for.
bool sendCode(const std::string& path, const std::string& code, AccountRequests::Handler handler,
              const std::vector<std::string>& headers = {}) {
    AccountRequests::Fields fields{{"code", code}};
    for (auto& field : AccountRequests::storedCredentials()) fields.push_back(field);
    return AccountRequests::post(path, fields, std::move(handler), headers);
}

// Holds on to nothing of the pop-up, so it also serves a reply that outlived it.
void confirmCode(const std::string& code) {
    // Its outcome is not looked at.
    sendCode(kConfirmPath, code, [](bool, const std::string&) {},
             {"Content-Type: application/json; charset=utf-8"});
}

}  // namespace

namespace RedeemCredit {

Outcome credit(int result, int intoValue) {
    const auto into = static_cast<ShopCredit::Into>(intoValue);
    Outcome outcome;
    if (result < 0) {
        outcome.message = "duihuan_shibai";
        return outcome;
    }
    // A result that is not negative means the code is used up, so it is confirmed even where a
    // branch below pays nothing.
    outcome.confirm = true;
    outcome.credited = true;
    if (ShopCredit::isPack(result)) {
        const ShopCredit::PackCredit paid = ShopCredit::creditPack(result, into);
        outcome.message = paid.diamonds ? "duihuan_success1" : "duihuan_success";
        outcome.first = paid.amount;
    } else if (result == ShopCredit::kVipPack) {
        // A VIP pack already owned returns here: the outcome is unpaid but still confirmed, and
        // redeemed is not raised.
        if (PlayerPrefs::getInt("player_vip") != 0) {
            outcome.credited = false;
            outcome.message = "duihuan_vip_no";
            return outcome;
        }
        ShopCredit::creditVipPack(into);
        outcome.message = "goumai_chenggong2";
        outcome.first = ShopCredit::kVipPackCoins;
        outcome.second = ShopCredit::kVipPackDiamonds;
    } else if (result == ShopCredit::kStarterPack && PlayerPrefs::getInt("yiyuangoumai") == 0) {
        ShopCredit::creditStarterPack(into);
        outcome.message = "goumai_yiyuan";
        outcome.first = ShopCredit::kStarterCoins;
        outcome.starterPack = true;
    } else {
        // Whatever is left is an amount of coins: 500 pays 500 and shows 500. A kStarterPack
        // result also lands here once yiyuangoumai is not 0, and then counts as an amount.
        ShopCredit::addCoins(result, into);
        outcome.message = "duihuan_success";
        outcome.first = result;
    }
    ++PlayStats::current().redeemed;
    return outcome;
}

}  // namespace RedeemCredit

RightDHM* RightDHM::create(int mode) {
    return createAutoreleased<RightDHM>(mode);
}

bool RightDHM::init(int mode) {
    if (!Layer::init()) return false;
    _mode = mode;
    Sprite* panel = buildPopupPanel(
        this, "common_bg_style_3.png",
        [](const Size& p) { return Vec2(p.width - 60, p.height - 13); }, [this] { exit(); });
    const Size p = panel->getContentSize();
    if (Sprite* title = Sprite::create("title_duihuan.png")) {
        title->setPosition(p.width / 2, p.height);
        panel->addChild(title, 2);
    }
    _box = ui::EditBox::create(Size(300, 45), "common_shuru.png");
    _box->setPosition(p.width / 2, p.height * 0.6f);
    _box->setFont("Arail", 28);
    _box->setFontColor(Color3B::WHITE);
    _box->setPlaceHolder(GameData::sharedGameData()->stringFromKey("duihuan_tishi"));
    // The box takes more than is used: duihuan keeps the first kCodeLength characters, 80 of up to
    // 100.
    _box->setMaxLength(100);
    _box->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    panel->addChild(_box, 5);
    _confirm = addPictureButton(panel, "common_queren.png", Vec2(p.width / 2, p.height * 0.23f),
                                [this] { duihuan(); });
    if (_confirm) _confirm->setName("confirm");
    return true;
}

void RightDHM::exit() {
    StaticFunc::buttonSound();
    removeFromParent();
}

void RightDHM::closeSoon() {
    // The pop-up stays for one more second, and with the button disabled the code cannot be sent
    // again in that time. Without a button the cast gives null and this step is skipped.
    if (auto* item = dynamic_cast<MenuItem*>(_confirm)) item->setEnabled(false);
    runAction(Sequence::create(DelayTime::create(1.0f), RemoveSelf::create()));
}

void RightDHM::duihuan() {
    StaticFunc::buttonSound();
    if (getChildByTag(kWaitingTag)) return;
    _code = firstCharacters(_box->getText(), kCodeLength);
    const std::string builtIn =
        Settings::getInstance()->getString(Settings::kBuiltInRedeemCode, "407215");
    // The message hangs on the parent, since this pop-up removes itself a second later and would
    // take its children along.
    Node* host = getParent() ? getParent() : this;
    // The empty test keeps an empty setting from matching an empty box. Once guanzhuflag is set,
    // the same code is treated like any other and goes to the server.
    if (!builtIn.empty() && _code == builtIn && PlayerPrefs::getInt("guanzhuflag") == 0) {
        // The flag is on record before the coins are paid, so an interruption in between loses the
        // gift and does not leave it open to be given again.
        PlayerPrefs::setInt("guanzhuflag", 1);
        PlayerPrefs::flush();
        Gongxi* gift =
            Gongxi::create(1, GameData::sharedGameData()->format("duihuan_success", kGiftCoins));
        gift->setName("duihuan_success");
        host->addChild(gift, 1000);
        ShopCredit::addCoins(kGiftCoins, intoFor(_mode));
        ++PlayStats::current().redeemed;
        closeSoon();
        return;
    }
    if (_code.empty()) {
        GameBegin::showMessage(this, "duihuan_tishi");
        return;
    }
    // The server keeps each code to one use per account and refuses a request without one: a
    // guest hears that before anything is sent, not that the code is wrong.
    if (AccountRequests::storedCredentials().empty()) {
        GameBegin::showMessage(this, "duihuan_denglu");
        return;
    }
    const auto alive = _replies.watch(this);
    // A copy for the handler, which may run when the pop-up and its _code no longer exist.
    const std::string code = _code;
    const bool sent =
        sendCode(kRedeemPath, code, [this, alive, code](bool ok, const std::string& body) {
            if (alive()) {
                onHttpRequestCompleted(ok, body);
                return;
            }
            // The pop-up has gone, but the server has used the code: pay into the files.
            int result = 0;
            if (!ok || !AccountReplies::readRedeemResult(body, &result)) return;
            const RedeemCredit::Outcome outcome =
                RedeemCredit::credit(result, static_cast<int>(ShopCredit::Into::Files));
            tide::log("redeem reply after the pop-up closed: %s", outcome.message.c_str());
            if (outcome.confirm) confirmCode(code);
        });
    if (!sent) {
        GameBegin::showMessage(this, "check_order_13");
        return;
    }
    addChild(Loading::create(0), 1000, kWaitingTag);
}

void RightDHM::onHttpRequestCompleted(bool ok, const std::string& body) {
    removeChildByTag(kWaitingTag);
    if (!ok) {
        // No answer says nothing about the code: it may well be good.
        GameBegin::showMessage(this, "check_order_13");
        return;
    }
    int result = 0;
    if (!AccountReplies::readRedeemResult(body, &result)) {
        duihuan_fail();
        return;
    }
    duihuan_suc(result);
}

void RightDHM::duihuan_fail() {
    removeChildByTag(kWaitingTag);
    GameBegin::showMessage(this, "duihuan_shibai");
}

void RightDHM::duihuan_suc(int result) {
    removeChildByTag(kWaitingTag);
    Node* host = getParent() ? getParent() : this;
    const RedeemCredit::Outcome outcome =
        RedeemCredit::credit(result, static_cast<int>(intoFor(_mode)));
    GameData* messages = GameData::sharedGameData();
    // Messages differ in how many numbers they take: two for the VIP pack, one where first is set,
    // none otherwise. duihuan_success is named apart so that it is formatted even for the amount
    // 0.
    std::string text;
    if (outcome.message == "goumai_chenggong2")
        text = messages->format(outcome.message, outcome.first, outcome.second);
    else if (outcome.first != 0 || outcome.message == "duihuan_success")
        text = messages->format(outcome.message, outcome.first);
    else
        text = messages->stringFromKey(outcome.message);
    Gongxi* popup = Gongxi::create(outcome.credited ? 1 : 2, text);
    popup->setName(outcome.message);
    host->addChild(popup, 1000);
    if (outcome.starterPack && _mode == 1) ShopCredit::flyStarterCannons(host);
    // A refused code ends here with the pop-up still open, so another one can be typed.
    if (!outcome.confirm) return;
    duihuanma_woshou();
    closeSoon();
}

void RightDHM::duihuanma_woshou() {
    // _code is still the code that was sent: duihuan returns before assigning it while the overlay
    // is up.
    confirmCode(_code);
}
