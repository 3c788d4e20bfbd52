#pragma once

#include <string>

#include "account/AccountRequests.h"
#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"
#include "tide/ui/EditBox.h"

namespace tide {
class Scene;
}

// The start screen: the logo over the hall background, a start button into the hall as a guest
// on the device's own state, and an account button that opens the login form: the user-id and
// password boxes (filled from the stored account), LOG IN (the server's copy of the progress
// then replaces the device's), RANDOM (the server makes an account), REGISTER (SignAcount) and
// close. One account request runs at a time: while it runs, the waiting overlay (tag 23) covers
// the form and the start button. The host's login success leads into the hall too; the back key
// ends the application.
class GameBegin : public tide::Layer, public tide::ui::EditBoxDelegate {
  public:
    static tide::Scene* createScene();
    static GameBegin* create();
    bool init() override;

    void goXiuxian();
    void enterRoom();
    void enterRoom1(float dt);
    // A new account was stored: the congratulation, and its id and password into the boxes.
    void zhuceSuc();
    void initEvents();

    // The account operations of the form's buttons.
    void openAccountForm();
    void closeAccountForm();
    void denglu();
    void suijiaccout();
    void zhucezhanghao();

    tide::ui::EditBox* getUserIdBox() const { return _userIdBox; }
    tide::ui::EditBox* getPasswordBox() const { return _passwordBox; }
    tide::Node* getAccountForm() const { return _form; }
    // An account request is running (the waiting overlay is up).
    bool isWaiting() const;

    // Shows the message of `key` in a pop-up of `kind` at z 1000, named after the key.
    static void showMessage(tide::Node* host, const std::string& key, int kind = 2);
    // 6 to 18 characters (UTF-8 code points), the rule for ids and passwords.
    static bool lengthAllowed(const std::string& text);

    static constexpr int kWaitingTag = 23;
    static constexpr int kFormZ = 150;
    static constexpr int kWaitingZ = 200;

    // The cannon-look thresholds: a normal cannon, bullet or net of kind k takes the look of the
    // first entry k is below. The server may replace them.
    static int WangW[6];

  private:
    void buildAccountForm();
    void fillBoxesFromStore();
    // `id` and `password` as sent: stored only when the server accepts them.
    void onHttpDenglu(bool ok, const std::string& body, const std::string& id,
                      const std::string& password);
    void onHttpSuiji(bool ok, const std::string& body);
    void showWaiting();
    void toHall();

    tide::Node* _form = nullptr;                // child, hidden until the account button
    tide::Node* _formPanel = nullptr;           // the form's panel, in the form
    tide::ui::EditBox* _userIdBox = nullptr;    // in the form
    tide::ui::EditBox* _passwordBox = nullptr;  // in the form
    OwnedListeners _events;
    AccountRequests::ReplyToken _replies;
};
