/*
 * Builds a pop-up for picking a display name and an avatar, and writes each choice to PlayerPrefs
 * as it is made. A name comes from the edit box, where editBoxEditingDidEnd checks it with
 * bannedWordsIn, or from suijiName, which turns a random number into a table key through
 * diceNumber. The avatar faces and their ticks share one index from 0, while the stored avatar
 * number is one higher. The confirm button and the panel's own callback both end in exit().
 */
#include "account/InitPlayer.h"

#include <cmath>

#include "app/GameEvents.h"
#include "app/PopupPanel.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// `format` must take exactly one int. The buffer holds 47 characters and the terminator, and
// snprintf cuts off anything longer; "robotNName2999" needs 14.
std::string numbered(const char* format, int n) {
    char key[48];
    std::snprintf(key, sizeof(key), format, n);
    return key;
}

}  // namespace

InitPlayer* InitPlayer::create() {
    return createAutoreleased<InitPlayer>();
}

bool InitPlayer::init() {
    if (!Layer::init()) return false;
    const int avatar = PlayerPrefs::getInt("player_touxiang");
    Sprite* panel = buildPopupPanel(
        this, "common_bg_style_1.png",
        [](const Size& p) { return Vec2(p.width - 30, p.height - 22); }, [this] { exit(); });
    const Size p = panel->getContentSize();
    if (Sprite* title = Sprite::create("title_create.png")) {
        title->setPosition(p.width / 2, p.height);
        panel->addChild(title, 2);
    }
    if (Sprite* label = Sprite::create("create_bg.png")) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(80, 342);
        panel->addChild(label, 2);
    }
    _nameBox = ui::EditBox::create(Size(320, 48), "common_shuru.png");
    _nameBox->setPosition(555, 342);
    _nameBox->setFont(HallBase::wordKind, 30);
    _nameBox->setFontColor(Color3B::WHITE);
    _nameBox->setPlaceholderFontColor(Color3B::WHITE);
    _nameBox->setPlaceHolder(PlayerPrefs::getString("player_name"));
    _nameBox->setMaxLength(kNameLength);
    _nameBox->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    _nameBox->setDelegate(this);
    panel->addChild(_nameBox, 5);
    if (Node* dice = addPictureButton(
            panel, "create_saizi.png", Vec2(760, 342), [this] { suijiName(); }, false))
        dice->setName("dice");

    Menu* avatars = Menu::create();
    avatars->setPosition(0, 0);
    panel->addChild(avatars, 5);
    for (int i = 0; i < 8; ++i) {
        // Subtracting 3.5 centres the eight faces, 100 apart: face 0 lies 350 left of the middle
        // and face 7 lies 350 right of it.
        const Vec2 at(p.width / 2 + (i - 3.5f) * 100, p.height / 2);
        const std::string face = numbered("scene_tou_%d.png", i + 1);
        if (auto* item = MenuItemImage::create(face, face, [this, i](Ref*) { chooseAvatar(i); })) {
            item->setScale(0.75f);
            item->setTag(i);
            item->setName(numbered("avatar%d", i + 1));
            item->setPosition(at);
            avatars->addChild(item);
        }
        Sprite* tick = Sprite::create("create_xz.png");
        // An empty sprite stands in for a missing picture, because chooseAvatar indexes _ticks by
        // avatar and a skipped entry would shift the later ones.
        if (!tick) tick = Sprite::create();
        tick->setPosition(at + Vec2(30, 30));
        // Stored numbers start at 1: a stored 3 shows the tick at i = 2, and a value outside 1 to
        // 8 shows none.
        tick->setVisible(avatar == i + 1);
        panel->addChild(tick, 6);
        _ticks.push_back(tick);
    }
    if (Node* confirm = addPictureButton(panel, "common_queren.png",
                                         Vec2(p.width / 2, p.height * 0.2f), [this] { exit(); })) {
        confirm->setName("confirm");
        confirm->getParent()->setLocalZOrder(100);
    }
    return true;
}

// Scales r to the name count and rounds down: 0 gives 1, and 0.5 gives floor(1500.5) = 1500. The
// clamp catches r = 1, which would otherwise give 3000.
int InitPlayer::diceNumber(double r) {
    const int n = static_cast<int>(std::floor(r * kNames + 1));
    return n < 1 ? 1 : (n > kNames ? kNames : n);
}

std::vector<std::string> InitPlayer::bannedWordsIn(const std::string& name) {
    std::vector<std::string> found;
    GameData* messages = GameData::sharedGameData();
    for (int k = 1; k <= kBannedWords; ++k) {
        const std::string word = messages->stringFromKey(numbered("minganku%d", k));
        // The empty check is needed because find("") succeeds at position 0 and would refuse every
        // name.
        if (!word.empty() && name.find(word) != std::string::npos) found.push_back(word);
    }
    return found;
}

void InitPlayer::suijiName() {
    StaticFunc::buttonSound();
    const int n = diceNumber(Random::uniform01());
    const std::string name = GameData::sharedGameData()->stringFromKey(numbered("robotNName%d", n));
    _nameBox->setText(name);
    PlayerPrefs::setString("player_name", name);
    PlayerPrefs::flush();
}

void InitPlayer::chooseAvatar(int index) {
    StaticFunc::buttonSound();
    if (index < 0 || index >= static_cast<int>(_ticks.size())) return;
    for (Sprite* tick : _ticks) tick->setVisible(false);
    Sprite* tick = _ticks[index];
    // A tick chosen twice in quick succession may still be running its last animation, so that is
    // stopped before popIn starts again.
    tick->stopAllActions();
    tick->setVisible(true);
    popIn(tick);
    PlayerPrefs::setInt("player_touxiang", index + 1);
}

void InitPlayer::editBoxEditingDidEnd(ui::EditBox* box) {
    if (box != _nameBox) return;
    const std::vector<std::string> banned = bannedWordsIn(box->getText());
    for (const std::string& word : banned) {
        Gongxi* refusal = Gongxi::create(2, GameData::sharedGameData()->format("init_feifa", word));
        refusal->setName("init_feifa");
        addChild(refusal, 100);
    }
    // Putting the stored name back first means the write below stores the old name again, not the
    // refused one.
    if (!banned.empty()) box->setText(PlayerPrefs::getString("player_name"));
    PlayerPrefs::setString("player_name", box->getText());
    PlayerPrefs::flush();
    tide::log("editBox name = %s", box->getText().c_str());
}

void InitPlayer::exit() {
    StaticFunc::buttonSound();
    // A typed name is stored only in editBoxEditingDidEnd, so an open edit is finished before the
    // refresh events go out.
    if (ui::EditBox::getFocused() == _nameBox) _nameBox->finishEditing();
    PlayerPrefs::flush();
    GameEvents::dispatch(GameEvents::HALLFRESHNAME);
    GameEvents::dispatch(GameEvents::BAGFRESHNAME);
    removeFromParent();
}
