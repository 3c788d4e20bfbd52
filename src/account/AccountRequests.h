#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tide {
class Node;
}

// Requests to the account server, and the rules every one of them keeps:
// - a body is always form-encoded, so an '&' or '=' that a player typed stays inside its value;
// - every request carries a secret: the login, the registration, a redeem and its confirmation
//   send a password, and the random account's reply holds one. So each goes only to an https
//   address (certificate verified) or to plain http on this machine (no proxy in between), and
//   never follows a redirect; any other address refuses it before a byte leaves
//   ("check_order_13" for the player, a line in the log without the password);
// - a reply is handed over as its body, or as a failure, and only while its screen still lives
//   (see ReplyToken).
namespace AccountRequests {

using Fields = std::vector<std::pair<std::string, std::string>>;
// `ok` is false for no reply, a refused or failed request, or a status outside 2xx.
using Handler = std::function<void(bool ok, const std::string& body)>;

// The whole address of `path` on the account server ("" when no base address is set).
std::string accountUrl(const std::string& path);

// POSTs `fields` to `path` on the account server, or GETs `path`. False when the address rule
// above refused the request (nothing was sent, `handler` is not called).
bool post(const std::string& path, const Fields& fields, Handler handler,
          const std::vector<std::string>& headers = {});
bool get(const std::string& path, Handler handler);

// "userid" and "userpwd" of the stored account, or nothing when no account is stored.
Fields storedCredentials();

// A screen's life as its replies see it: the screen holds the token, a reply holds a watcher,
// and the watcher says whether the screen still exists and is on the running scene.
class ReplyToken {
  public:
    ReplyToken() : _alive(std::make_shared<int>(0)) {}
    // A check for a reply to call before it touches `node` (which must own this token).
    std::function<bool()> watch(tide::Node* node) const;

  private:
    std::shared_ptr<int> _alive;
};

}  // namespace AccountRequests
