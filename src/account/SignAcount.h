#pragma once

#include <string>

#include "account/AccountRequests.h"
#include "tide/scene/Layer.h"
#include "tide/ui/EditBox.h"

// The registration form over the start screen: user id, password and the password again. A
// registered account is stored as the device's account ("ZHUCESUC" fills the login boxes) and
// the form closes; the server's refusals are shown as messages and the form stays.
class SignAcount : public tide::Layer, public tide::ui::EditBoxDelegate {
  public:
    static SignAcount* create();
    bool init() override;

    void zhuce();
    void exit();

    tide::ui::EditBox* getUserIdBox() const { return _userIdBox; }
    tide::ui::EditBox* getPasswordBox() const { return _passwordBox; }
    tide::ui::EditBox* getRepeatBox() const { return _repeatBox; }

  private:
    void onHttpZhuce(bool ok, const std::string& body, const std::string& id,
                     const std::string& password, const std::function<bool()>& alive);

    tide::ui::EditBox* _userIdBox = nullptr;
    tide::ui::EditBox* _passwordBox = nullptr;
    tide::ui::EditBox* _repeatBox = nullptr;
    AccountRequests::ReplyToken _replies;
};
