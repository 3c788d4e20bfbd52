// The replies of the account, game-data and web-shop servers: every reader sees every input.
#include <string>

#include "../FuzzTarget.h"
#include "account/AccountReplies.h"
#include "data/StaticFunc.h"

// The results are dropped, since only the readers' behaviour on odd bytes matters here.
DEEPSHOT_FUZZ_TARGET(server_replies) {
    fuzzQuietLog();
    const std::string body(reinterpret_cast<const char*>(data), size);
    int number = 0;
    AccountReplies::readWholeInt(body, &number);
    AccountReplies::readServerTime(body, &number);
    AccountReplies::readRedeemResult(body, &number);
    const AccountReplies::Announcement notice = AccountReplies::readAnnouncement(body);
    // Takes the content field as readAnnouncement returned it, not the raw body.
    AccountReplies::announcementLines(notice.content);
    AccountReplies::readLoginReply(body);
    std::string id, password;
    AccountReplies::readRandomAccount(body, &id, &password);
    AccountReplies::registrationErrorKey(body);
    // Half the size can fall inside a multi-byte character: a two-byte character alone is cut at
    // 1.
    AccountReplies::cutAtCharacter(body, size / 2);
    StaticFunc::applyPayConfig(body);
}
