#pragma once

#include <string>

#include "account/AccountRequests.h"
#include "tide/scene/Layer.h"
#include "tide/ui/EditBox.h"

// The redeem-code pop-up. The built-in code (the setting "builtin_redeem_code") gives 2000 coins
// once per device without asking anyone; every other code goes to the account server, whose
// answer is a shop item (0..7 a pack, 8 the VIP pack, 9 the starter pack while it is not owned)
// or a coin amount, credited by the shop's rules, then confirmed to the server. Mode 1 credits
// through the hall's wallet events, mode 2 through the player station of the play scene; a reply
// that comes after the pop-up has gone still credits, into the value files, since the server has
// used the code. The server keeps a code to one use per account, so both requests carry the
// stored account's id and password, and a guest is asked to log in before anything is sent. No
// answer from the server is a network error ("check_order_13"), never a wrong code.
class RightDHM : public tide::Layer {
  public:
    static RightDHM* create(int mode);
    bool init(int mode);

    void duihuan();
    void duihuan_fail();
    void duihuan_suc(int result);
    void duihuanma_woshou();
    void exit();

    tide::ui::EditBox* getCodeBox() const { return _box; }
    const std::string& getCode() const { return _code; }

    static constexpr int kWaitingTag = 101;
    static constexpr size_t kCodeLength = 80;
    static constexpr int kGiftCoins = 2000;

  private:
    void onHttpRequestCompleted(bool ok, const std::string& body);
    void closeSoon();

    tide::ui::EditBox* _box = nullptr;
    tide::Node* _confirm = nullptr;
    std::string _code;
    int _mode = 1;
    AccountRequests::ReplyToken _replies;
};

// What a redeem result gives, credited `into` the hall, the scene or the files; the message of
// the outcome and its numbers for a pop-up. Shared by the pop-up and by a reply that outlived it.
namespace RedeemCredit {

struct Outcome {
    bool credited = false;      // something was paid (the VIP pack owned already pays nothing)
    bool confirm = false;       // the code was used: confirm it to the server
    std::string message;        // message key
    int first = 0, second = 0;  // the message's numbers
    bool starterPack = false;
};
// `into` is one of ShopCredit::Into, as an int to keep the shop's header out of this one.
Outcome credit(int result, int into);

}  // namespace RedeemCredit
