// The built-in player's account and server steps: the start screen's account form, the hall's
// profile and small panels, and the room's help and gift items.
#include "app/AutoplayAccount.h"

#include <string>
#include <vector>

#include "account/AccountRequests.h"
#include "account/GameBegin.h"
#include "account/InitPlayer.h"
#include "account/RightDHM.h"
#include "account/RightGG.h"
#include "account/RightGY.h"
#include "account/SignAcount.h"
#include "app/Autoplay.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "tide/base/Log.h"
#include "tide/scene/MenuItem.h"
#include "tide/services/Settings.h"
#include "tide/ui/EditBox.h"

using namespace tide;

namespace AutoplayAccount {

namespace {

struct Walk {
    int startStep = 0;
    bool startDone = false;
    int profileStep = 0;
    int hallVisits = 0;
    int featureStep = -1;      // -1: this visit's feature is done
    std::string id, password;  // of the account the player registers
    int redeemVisits = 0;
    std::string code;
};

Walk& walk() {
    static Walk w;
    return w;
}

void tapBox(ui::EditBox* box) {
    if (box) Autoplay::press(Autoplay::worldCentre(box));
}

// What a keyboard sends to the focused box: the text, then return.
void type(const std::string& text) {
    if (ui::EditBox* box = ui::EditBox::getFocused()) {
        box->insertText(text);
        box->finishEditing();
    }
}

std::string seededId() {
    return "auto" + std::to_string(Random::raw() % 100000000);
}

// A redeem code through the bottom row's button: the built-in code on the first try, the setting
// "autoplay_redeem_code" on later ones (none: nothing to redeem).
bool redeem(HallBase* hall, Walk& w) {
    RightDHM* popup = Autoplay::find<RightDHM>(hall);
    switch (w.featureStep++) {
        case 0: {
            const std::string code =
                w.redeemVisits == 0
                    ? Settings::getInstance()->getString(Settings::kBuiltInRedeemCode, "407215")
                    : Settings::getInstance()->getString(Settings::kAutoplayRedeemCode);
            if (code.empty()) {
                w.featureStep = -1;
                return false;
            }
            w.code = code;
            ++w.redeemVisits;
            Autoplay::press(Autoplay::worldCentre(hall->bottomItem(HallBase::kRedeemCode)));
            return true;
        }
        case 1:
            if (popup) tapBox(popup->getCodeBox());
            return true;
        case 2:
            type(w.code);
            return true;
        case 3:
            if (popup) Autoplay::tapItem(popup, "confirm");
            return true;
        default:
            if (popup && popup->getChildByTag(RightDHM::kWaitingTag)) {
                --w.featureStep;  // the server has not answered yet
                return true;
            }
            // Paid (it closes by itself within a second) or refused (it stays): closed either way.
            if (popup && popup->getNumberOfRunningActions() == 0) Autoplay::tapItem(popup, "close");
            w.featureStep = -1;
            return true;
    }
}

}  // namespace

void reset() {
    walk() = Walk();
}

bool startScreen(GameBegin* begin) {
    Walk& w = walk();
    if (w.startDone) return false;
    if (AccountRequests::accountUrl("/").empty()) {
        w.startDone = true;
        return false;
    }
    if (begin->isWaiting() || Autoplay::closeMessage(begin)) return true;
    Node* form = begin->getAccountForm();
    SignAcount* signUp = Autoplay::find<SignAcount>(begin);
    switch (w.startStep++) {
        case 0:
            return Autoplay::tapItem(begin, "account") || (w.startDone = true, false);
        case 1:
            if (!PlayerPrefs::getString("user_id").empty()) {
                w.startStep = 20;  // log in with the stored account
                return true;
            }
            Autoplay::tapItem(form, "register");
            return true;
        case 2:
            if (signUp) tapBox(signUp->getUserIdBox());
            return true;
        case 3:
            w.id = seededId();
            type(w.id);
            return true;
        case 4:
            if (signUp) tapBox(signUp->getPasswordBox());
            return true;
        case 5:
            w.password = "pw" + std::to_string(Random::raw() % 100000000);
            type(w.password);
            return true;
        case 6:
            if (signUp) tapBox(signUp->getRepeatBox());
            return true;
        case 7:
            type(w.password);
            return true;
        case 8:
            if (signUp) Autoplay::tapItem(signUp, "register");
            return true;
        case 9:
            // Still open: the id was taken or the server said no; a random account instead.
            if (signUp) {
                Autoplay::tapItem(signUp, "close");
                return true;
            }
            w.startStep = 20;
            return true;
        case 10:
            Autoplay::tapItem(form, "random");
            w.startStep = 20;
            return true;
        case 20:
            Autoplay::tapItem(form, "login");
            return true;
        default:
            // Still here: the login failed. Close the form and play as a guest.
            tide::log("autoplay: no login, playing as a guest");
            Autoplay::tapItem(form, "close");
            w.startDone = true;
            return true;
    }
}

bool hall(HallBase* hall, bool arrived) {
    Walk& w = walk();
    if (arrived) {
        ++w.hallVisits;
        w.profileStep = 0;
        w.featureStep = w.hallVisits >= 2 ? 0 : -1;
    }
    // An announcement that opened by itself covers everything: read and closed first.
    const bool readingNews = w.featureStep >= 0 && (w.hallVisits - 2) % 4 == 1;
    if (RightGG* news = Autoplay::find<RightGG>(hall); news && !readingNews)
        return Autoplay::tapItem(news, "close") || true;
    if (InitPlayer* profile = Autoplay::find<InitPlayer>(hall)) {
        if (Autoplay::closeMessage(profile)) return true;
        switch (w.profileStep++) {
            case 0:
                Autoplay::tapItem(profile, "dice");
                break;
            case 1:
                Autoplay::tapItem(
                    profile, "avatar" + std::to_string(1 + static_cast<int>(Random::raw() % 8)));
                break;
            default:
                if (!Autoplay::tapItem(profile, "confirm")) profile->exit();
                break;
        }
        return true;
    }
    if (w.featureStep < 0) {
        // The hall's own walk deals with its messages.
        return false;
    }
    if (Autoplay::closeMessage(hall)) return true;
    const int feature = (w.hallVisits - 2) % 4;
    switch (feature) {
        case 1:  // the announcement, and 2 the service panel: from the settings drop-down
        case 2: {
            Node* panel = feature == 1 ? static_cast<Node*>(Autoplay::find<RightGG>(hall))
                                       : static_cast<Node*>(Autoplay::find<RightGY>(hall));
            switch (w.featureStep++) {
                case 0:
                    Autoplay::press(Autoplay::worldCentre(hall->settingsToggle()));
                    return true;
                case 1:
                    Autoplay::press(
                        Autoplay::worldCentre(hall->dropDownItem(feature == 1 ? 0 : 2)));
                    return true;
                case 2:
                    if (panel) Autoplay::tapItem(panel, "close");
                    return true;
                default:
                    Autoplay::press(Autoplay::worldCentre(hall->settingsToggle()));
                    w.featureStep = -1;
                    return true;
            }
        }
        case 3:  // free gold
            if (w.featureStep++ == 0) return Autoplay::tapItem(hall, "freeGold");
            w.featureStep = -1;
            return Autoplay::closeMessage(hall);
        default:
            return redeem(hall, w);
    }
}

bool room(GameScene* scene, int framesOnScreen, bool firstRoom) {
    if (!firstRoom || framesOnScreen < 300 || framesOnScreen > 560 || framesOnScreen % 40 != 20)
        return false;
    switch ((framesOnScreen - 300) / 40) {
        case 0:
        case 3:
            return Autoplay::tapItem(scene, GameScene::kSettingsName);
        case 1:
            return Autoplay::tapItem(scene, GameScene::kHelpName);
        case 4:
            return Autoplay::tapItem(scene, GameScene::kGiftName);
        default:
            if (RightGG* news = Autoplay::find<RightGG>(scene))
                return Autoplay::tapItem(news, "close");
            if (RightGY* service = Autoplay::find<RightGY>(scene))
                return Autoplay::tapItem(service, "close");
            return false;
    }
}

}  // namespace AutoplayAccount
