/*
 * Runs the start screen: init builds the picture, the menu, the hidden login form and the event
 * listeners, and the form's buttons send the account requests. A handler raises the waiting
 * overlay once its request is accepted, and the reply method takes it down before anything else;
 * isWaiting reads that overlay as the lock the other handlers test. Accepted accounts pass through
 * PlayerPrefs, from which the boxes are refilled. The start button, a login reply and the host's
 * login event all meet in toHall, which tears this screen down.
 */
#include "account/GameBegin.h"

#include "account/AccountReplies.h"
#include "account/SignAcount.h"
#include "app/Backdrop.h"
#include "app/GameEvents.h"
#include "app/InputGuards.h"
#include "app/Loading.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerAcceleration.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/ui/FocusRing.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

// The entries rise, as the rule of the first entry that k is below needs: k = 5 passes 2 and 4 and
// stops at 6, while k = 2 is not below 2 and goes on to 4.
int GameBegin::WangW[6] = {2, 4, 6, 9, 12, 20};

using namespace tide;

namespace {

constexpr const char* kLoginPath = "/tarnu/guge/get_acount.php";
constexpr const char* kRandomPath = "/tarnu/guge/suijiname.php";

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. For the
// bytes C3 A9 the mask gives C0, counted, and 80, skipped, so n is 1.
size_t characters(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

ui::EditBox* makeBox(Node* parent, const Vec2& at, bool password) {
    ui::EditBox* box = ui::EditBox::create(Size(300, 42), "img/begin_enter.png");
    box->setPosition(at);
    box->setFont(HallBase::wordKind, 26);
    box->setFontColor(Color3B::WHITE);
    box->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
    if (password) box->setInputFlag(ui::EditBox::InputFlag::PASSWORD);
    parent->addChild(box, 5);
    return box;
}

}  // namespace

Scene* GameBegin::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(GameBegin::create());
    return scene;
}

GameBegin* GameBegin::create() {
    return createAutoreleased<GameBegin>();
}

bool GameBegin::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getVisibleSize();
    StaticFunc::playMusic(0);

    addBackdrop(this, "img/hall_bg.png");
    if (Sprite* logo = Sprite::create("img/common_icon.png")) {
        logo->setPosition(size.width / 2, size.height * 0.55f);
        addChild(logo, 10);
    }
    for (float x : {0.25f, 0.75f}) {
        if (ParticleSystem* stars = ParticleSystem::create("star.plist")) {
            stars->setPosition(size.width * x, 0);
            addChild(stars);
        }
    }
    auto* start =
        MenuItemImage::create("hall_start.png", "hall_start_d.png", [this](Ref*) { goXiuxian(); });
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    if (start) {
        start->setName("start");
        start->setPosition(size.width / 2, size.height * 0.15f);
        menu->addChild(start);
    }
    if (auto* account = MenuItemImage::create("img/begin_account.png", "img/begin_account_d.png",
                                              [this](Ref*) { openAccountForm(); })) {
        account->setName("account");
        account->setPosition(size.width * 0.82f, size.height * 0.15f);
        menu->addChild(account);
    }
    // The parts stack by z: the menu at 100 lies under the form at 150, the waiting overlay at 200
    // and the pop-ups at 1000.
    addChild(menu, 100);

    buildAccountForm();
    initEvents();
    addChild(ui::FocusRing::create(), ui::FocusRing::kZOrder);
    StaticFunc::getconfig();
    return true;
}

void GameBegin::buildAccountForm() {
    Layer* form = Layer::create();
    form->setVisible(false);
    addChild(form, kFormZ);
    _form = form;
    Sprite* panel = buildPopupPanel(
        form, "common_bg_style_3.png",
        [](const Size& p) { return Vec2(p.width - 40, p.height - 13); },
        [this] { closeAccountForm(); });
    _formPanel = panel;
    const Size p = panel->getContentSize();
    if (Sprite* title = Sprite::create("img/begin_denglu_word.png")) {
        title->setPosition(p.width / 2, p.height);
        panel->addChild(title, 2);
    }
    const float rows[2] = {p.height * 0.68f, p.height * 0.46f};
    const char* words[2] = {"img/begin_id.png", "img/begin_mima.png"};
    for (int i = 0; i < 2; ++i) {
        if (Sprite* word = Sprite::create(words[i])) {
            word->setAnchorPoint(Vec2(0, 0.5f));
            word->setPosition(p.width * 0.06f, rows[i]);
            panel->addChild(word, 2);
        }
    }
    _userIdBox = makeBox(panel, Vec2(p.width * 0.62f, rows[0]), false);
    _passwordBox = makeBox(panel, Vec2(p.width * 0.62f, rows[1]), true);
    _userIdBox->setDelegate(this);
    _passwordBox->setDelegate(this);

    struct Button {
        const char* picture;
        const char* name;
        float x;
        void (GameBegin::*press)();
    };
    const Button buttons[] = {{"img/begin_denglu.png", "login", 0.2f, &GameBegin::denglu},
                              {"img/begin_suiji.png", "random", 0.5f, &GameBegin::suijiaccout},
                              {"img/begin_zhuce.png", "register", 0.8f, &GameBegin::zhucezhanghao}};
    for (const Button& b : buttons) {
        // The lambda outlives the local table, so it takes its own copy of the member pointer and
        // not a reference to b.
        auto press = b.press;
        if (Node* item = addPictureButton(panel, b.picture, Vec2(p.width * b.x, p.height * 0.2f),
                                          [this, press] { (this->*press)(); }))
            item->setName(b.name);
    }
    fillBoxesFromStore();
}

// Both boxes must exist: buildAccountForm calls this after making them, and zhuceSuc tests for
// them first. Text typed so far is overwritten.
void GameBegin::fillBoxesFromStore() {
    _userIdBox->setText(PlayerPrefs::getString("user_id"));
    _passwordBox->setText(PlayerPrefs::getString("user_pwd"));
}

void GameBegin::initEvents() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        StaticFunc::buttonSound();
        Director::getInstance()->end();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* tilt = EventListenerAcceleration::create([](Acceleration*, Event*) {});
    dispatcher->addEventListenerWithSceneGraphPriority(tilt, this);

    // Results from elsewhere arrive as events: a login leads to the hall through enterRoom, and
    // SignAcount's registration ends in zhuceSuc, which needs the new account stored before the
    // event is sent.
    _events.add(GameEvents::DENGLUSUC, [this](EventCustom*) { enterRoom(); });
    _events.add(GameEvents::ZHUCESUC, [this](EventCustom*) { zhuceSuc(); });
}

void GameBegin::openAccountForm() {
    StaticFunc::buttonSound();
    if (_form->isVisible() || isWaiting()) return;
    _form->setVisible(true);
    popIn(_formPanel);
}

void GameBegin::closeAccountForm() {
    StaticFunc::buttonSound();
    if (isWaiting()) return;
    // A box still being edited is finished before it disappears with the form. The form is just
    // hidden, so the boxes keep their text for the next opening.
    if (ui::EditBox::getFocused()) ui::EditBox::getFocused()->finishEditing();
    _form->setVisible(false);
}

void GameBegin::goXiuxian() {
    StaticFunc::buttonSound();
    if (isWaiting()) return;
    toHall();
}

void GameBegin::enterRoom() {
    // The delay lets the event's dispatch finish before toHall removes listeners and children.
    // enterRoom1 then goes straight to toHall, without the isWaiting test of goXiuxian.
    scheduleOnce([this](float dt) { enterRoom1(dt); }, 0.1f, "enterRoom1");
}

void GameBegin::enterRoom1(float) {
    toHall();
}

void GameBegin::toHall() {
    removeAllChildren();
    // These pointed at the children just removed. denglu and zhuceSuc test _userIdBox, so null
    // tells them the form is gone.
    _form = _formPanel = nullptr;
    _userIdBox = _passwordBox = nullptr;
    // Also cancels an enterRoom1 still pending, which would otherwise replace the scene a second
    // time.
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    // The hall is created after the dispatcher was emptied; made earlier, it would lose any
    // listeners it registers while being built.
    Scene* hall = HallBase::createScene(1);
    // A double click on START must not press the hall's button under the second click.
    ignoreTouchesAtFirst(hall, 0.4f);
    Director::getInstance()->replaceScene(hall);
}

void GameBegin::zhuceSuc() {
    showMessage(this, "zc_tishi_4", 4);
    if (_userIdBox) fillBoxesFromStore();
}

bool GameBegin::isWaiting() const {
    if (getChildByTag(kWaitingTag)) return true;
    // A registration puts its overlay, under the same tag, inside the SignAcount child and not on
    // this layer, so that child is searched too.
    for (Node* child : getChildren()) {
        if (dynamic_cast<SignAcount*>(child) && child->getChildByTag(kWaitingTag)) return true;
    }
    return false;
}

// Called after the request was accepted. The reply method removes the overlay by its tag, so the
// reply has to arrive later than this call, or the overlay would stay.
void GameBegin::showWaiting() {
    addChild(Loading::create(0), kWaitingZ, kWaitingTag);
}

void GameBegin::showMessage(Node* host, const std::string& key, int kind) {
    Gongxi* popup = Gongxi::create(kind, GameData::sharedGameData()->stringFromKey(key));
    popup->setName(key);
    host->addChild(popup, 1000);
}

bool GameBegin::lengthAllowed(const std::string& text) {
    const size_t n = characters(text);
    // Both ends are included and bytes do not matter: six three-byte characters make 18 bytes but
    // n = 6, and pass. An empty text is refused.
    return n >= 6 && n <= 18;
}

void GameBegin::denglu() {
    StaticFunc::buttonSound();
    if (isWaiting() || !_userIdBox) return;
    // Copies, so that the pair stored after a success is the one that was sent, whatever the boxes
    // hold by then.
    const std::string id = _userIdBox->getText();
    const std::string password = _passwordBox->getText();
    if (!lengthAllowed(id) || !lengthAllowed(password)) {
        showMessage(this, "zc_tishi_0");
        return;
    }
    // The typed pair is kept apart until the server accepts it: a mistyped password stored now
    // would go with every later code and lock the account.
    const auto alive = _replies.watch(this);
    if (!AccountRequests::post(kLoginPath, {{"userid", id}, {"userpwd", password}},
                               [this, alive, id, password](bool ok, const std::string& body) {
                                   if (alive()) onHttpDenglu(ok, body, id, password);
                               })) {
        showMessage(this, "check_order_13");
        return;
    }
    showWaiting();
}

void GameBegin::onHttpDenglu(bool ok, const std::string& body, const std::string& id,
                             const std::string& password) {
    // Must come first: on an error the form becomes usable again, and on success goXiuxian would
    // turn back at isWaiting with the overlay still up.
    removeChildByTag(kWaitingTag);
    if (!ok) {
        showMessage(this, "check_order_13");
        return;
    }
    const AccountReplies::LoginReply reply = AccountReplies::readLoginReply(body);
    if (!reply.loggedIn) {
        showMessage(this, reply.errorKey);
        return;
    }
    PlayerPrefs::setString("user_id", id);
    PlayerPrefs::setString("user_pwd", password);
    StaticFunc* files = StaticFunc::getInstance();
    // Each value goes where its field says, into a value file or an integer preference, and
    // replaces what the device held. This happens before goXiuxian creates the hall, so a hall
    // that reads them at creation finds the account's progress.
    for (const auto& [field, value] : reply.values) {
        if (field->isValueFile())
            files->setFileData(field->target, value);
        else
            PlayerPrefs::setInt(field->target, value);
    }
    PlayerPrefs::flush();
    ++PlayStats::current().logins;
    goXiuxian();
}

void GameBegin::suijiaccout() {
    StaticFunc::buttonSound();
    if (isWaiting()) return;
    const auto alive = _replies.watch(this);
    if (!AccountRequests::get(kRandomPath, [this, alive](bool ok, const std::string& body) {
            if (alive()) onHttpSuiji(ok, body);
        })) {
        showMessage(this, "check_order_13");
        return;
    }
    showWaiting();
}

void GameBegin::onHttpSuiji(bool ok, const std::string& body) {
    removeChildByTag(kWaitingTag);
    if (!ok) {
        showMessage(this, "check_order_13");
        return;
    }
    std::string id, password;
    if (!AccountReplies::readRandomAccount(body, &id, &password)) {
        // The stored account stays: it may be the only copy of a password.
        showMessage(this, "zc_tishi_3");
        return;
    }
    // The pair is stored before zhuceSuc, which fills the boxes from the store. No login follows
    // by itself: the player still has to press the login button.
    PlayerPrefs::setString("user_id", id);
    PlayerPrefs::setString("user_pwd", password);
    PlayerPrefs::flush();
    ++PlayStats::current().registrations;
    zhuceSuc();
}

void GameBegin::zhucezhanghao() {
    StaticFunc::buttonSound();
    if (isWaiting()) return;
    // Has to be a direct child of this layer, since isWaiting looks for a SignAcount only among
    // its own children.
    addChild(SignAcount::create(), 1000);
}
