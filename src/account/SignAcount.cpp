/*
 * Registers an account with an id and password chosen by the player. zhuce checks the three boxes
 * and posts the pair; onHttpZhuce stores an accepted pair, then reports to the start screen
 * through the ZHUCESUC event and closes the form. The waiting overlay, a child with GameBegin's
 * tag, blocks both buttons here and is also what GameBegin::isWaiting looks for.
 */
#include "account/SignAcount.h"

#include "account/AccountReplies.h"
#include "account/GameBegin.h"
#include "app/GameEvents.h"
#include "app/Loading.h"
#include "app/PopupPanel.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

constexpr const char* kRegisterPath = "/tarnu/guge/zhuce.php";

}  // namespace

SignAcount* SignAcount::create() {
    return createAutoreleased<SignAcount>();
}

bool SignAcount::init() {
    if (!Layer::init()) return false;
    Sprite* panel = buildPopupPanel(
        this, "common_bg_style_3.png",
        [](const Size& p) { return Vec2(p.width - 40, p.height - 13); }, [this] { exit(); });
    const Size p = panel->getContentSize();
    if (Sprite* heading = Sprite::create("img/begin_zhuce_word.png")) {
        heading->setPosition(p.width / 2, p.height);
        panel->addChild(heading, 2);
    }
    // The addresses of the members let one loop build the three rows and fill each pointer, so
    // boxes, ys and words must keep the same order.
    ui::EditBox** boxes[3] = {&_userIdBox, &_passwordBox, &_repeatBox};
    const float ys[3] = {210, 160, 110};
    const char* words[3] = {"img/begin_id.png", "img/begin_mima.png", "img/begin_mima2.png"};
    for (int i = 0; i < 3; ++i) {
        if (Sprite* word = Sprite::create(words[i])) {
            word->setAnchorPoint(Vec2(0, 0.5f));
            word->setPosition(8, ys[i]);
            panel->addChild(word, 2);
        }
        ui::EditBox* box = ui::EditBox::create(Size(300, 42), "img/begin_enter.png");
        box->setPosition(310, ys[i]);
        box->setFont(HallBase::wordKind, 26);
        box->setFontColor(Color3B::WHITE);
        box->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
        box->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
        // Row 0 is the id and stays readable; the password and its repeat are masked.
        if (i > 0) box->setInputFlag(ui::EditBox::InputFlag::PASSWORD);
        box->setDelegate(this);
        panel->addChild(box, 5);
        *boxes[i] = box;
    }
    if (Node* item = addPictureButton(panel, "img/begin_zhuce.png", Vec2(p.width / 2, 45),
                                      [this] { zhuce(); }))
        item->setName("register");
    return true;
}

void SignAcount::exit() {
    StaticFunc::buttonSound();
    // While a request runs the form stays open, so that its outcome can be shown on it.
    if (getChildByTag(GameBegin::kWaitingTag)) return;
    removeFromParent();
}

void SignAcount::zhuce() {
    StaticFunc::buttonSound();
    if (getChildByTag(GameBegin::kWaitingTag)) return;
    const std::string id = _userIdBox->getText();
    const std::string password = _passwordBox->getText();
    const std::string repeat = _repeatBox->getText();
    // Lengths are tested before equality, so two equal but short passwords get the length message.
    if (!GameBegin::lengthAllowed(id) || !GameBegin::lengthAllowed(password) ||
        !GameBegin::lengthAllowed(repeat)) {
        GameBegin::showMessage(this, "zc_tishi_0");
        return;
    }
    if (password != repeat) {
        GameBegin::showMessage(this, "zc_tishi_1");
        return;
    }
    const auto alive = _replies.watch(this);
    if (!AccountRequests::post(kRegisterPath, {{"userid", id}, {"userpwd", password}},
                               [this, alive, id, password](bool ok, const std::string& body) {
                                   onHttpZhuce(ok, body, id, password, alive);
                               })) {
        GameBegin::showMessage(this, "check_order_13");
        return;
    }
    addChild(Loading::create(0), 100, GameBegin::kWaitingTag);
}

void SignAcount::onHttpZhuce(bool ok, const std::string& body, const std::string& id,
                             const std::string& password, const std::function<bool()>& alive) {
    // An empty key stands for success from here on; no answer at all becomes the network message
    // without reading the body.
    const std::string error = ok ? AccountReplies::registrationErrorKey(body) : "check_order_13";
    if (error.empty()) {
        // The account exists on the server now: keep it even when the form is already gone.
        PlayerPrefs::setString("user_id", id);
        PlayerPrefs::setString("user_pwd", password);
        PlayerPrefs::flush();
        ++PlayStats::current().registrations;
    }
    // The steps above use the parameters and shared stores; those below touch the form and need it
    // alive.
    if (!alive()) return;
    removeChildByTag(GameBegin::kWaitingTag);
    if (!error.empty()) {
        GameBegin::showMessage(this, error);
        return;
    }
    // GameBegin answers with zhuceSuc, which refills its boxes from PlayerPrefs, so the pair has
    // to be stored by now.
    GameEvents::dispatch(GameEvents::ZHUCESUC);
    removeFromParent();
}
