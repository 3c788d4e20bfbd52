// The small server queries: the feature switch and the payment configuration of the start-up,
// the server time and the announcement of the hall.
#include <rapidjson/document.h>

#include <cstdlib>
#include <string>

#include "account/AccountReplies.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "tide/base/Json.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"
#include "tide/services/HttpResponse.h"
#include "tide/services/Settings.h"

namespace {

// Takes the server by its name, such as "game_data_server", and not by its address. The handler is
// a plain function, so no object has to outlive the request.
void sendGet(const std::string& server, const char* path,
             void (*handler)(tide::HttpClient*, tide::HttpResponse*)) {
    tide::HttpRequest* request = tide::HttpRequest::create();
    request->setServerPath(server, path);
    request->setRequestType(tide::HttpRequest::Type::GET);
    request->setResponseCallback(handler);
    tide::HttpClient::getInstance()->send(request);
}

// Resets the entry first, so a missing member or one of the wrong type leaves 0 and an empty url
// instead of values from an earlier reply.
void readEntry(const rapidjson::Document& doc, const char* name, StaticFunc::PayEntry* entry) {
    entry->start = 0;
    entry->url.clear();
    auto member = doc.FindMember(name);
    if (member == doc.MemberEnd() || !member->value.IsObject()) return;
    const auto& obj = member->value;
    auto start = obj.FindMember("start");
    if (start != obj.MemberEnd() && start->value.IsInt()) entry->start = start->value.GetInt();
    auto url = obj.FindMember("url");
    if (url != obj.MemberEnd() && url->value.IsString()) {
        entry->url.assign(url->value.GetString(), url->value.GetStringLength());
    }
}

}  // namespace

// Tells a failed request from an empty reply: on failure it gives false and leaves the body
// untouched, while a success without data gives true and an empty body.
bool StaticFunc::replyBody(tide::HttpResponse* response, std::string* body) {
    if (!response || !response->isSucceed()) return false;
    const std::vector<char>* data = response->getResponseData();
    // Without data both iterators are value-initialised and compare equal, which makes an empty
    // range.
    body->assign(data ? data->begin() : std::vector<char>::const_iterator(),
                 data ? data->end() : std::vector<char>::const_iterator());
    return true;
}

void StaticFunc::checkDenglu() {
    sendGet("game_data_server", "/yuenan/melq/gugeeng/v1.0.0/denglu_flag.php", &onCheckDenglu);
}

void StaticFunc::onCheckDenglu(tide::HttpClient*, tide::HttpResponse* response) {
    std::string body;
    if (!replyBody(response, &body)) return;
    tide::log("myStr : %s", tide::printable(body).c_str());
    // Only a reply that starts with the number 1 clears the flag. An empty or non-numeric body
    // reads as 0 and sets it, and a failed request has already returned with the flag unchanged.
    dengluFlag = std::strtol(body.c_str(), nullptr, 10) != 1;
}

void StaticFunc::getconfig() {
    sendGet("web_shop_server", "/index.php/index/Pondara/getconfig", &onHttpCompleteConfig);
}

void StaticFunc::onHttpCompleteConfig(tide::HttpClient*, tide::HttpResponse* response) {
    std::string body;
    if (!replyBody(response, &body)) return;
    tide::log("myStr : %s", tide::printable(body).c_str());
    applyPayConfig(body);
}

// A body that is not a JSON object changes nothing and gives false. Any object rewrites all four
// entries: {"bp":{"start":1}} sets payBp.start to 1 and resets the other three to 0 and an empty
// url.
bool StaticFunc::applyPayConfig(const std::string& body) {
    rapidjson::Document doc;
    if (!tide::parseJson(doc, body) || !doc.IsObject()) return false;
    readEntry(doc, "google", &payGoogle);
    readEntry(doc, "bp", &payBp);
    readEntry(doc, "ml", &payMl);
    readEntry(doc, "openurl", &payOpenurl);
    tide::log("googleurl : %s", tide::printable(payGoogle.url).c_str());
    tide::log("mlurl : %s", tide::printable(payMl.url).c_str());
    tide::log("bpurl : %s", tide::printable(payBp.url).c_str());
    return true;
}

void StaticFunc::getTime() {
    sendGet("game_data_server", "/yuenan/melq/gugeeng/v1.0.0/time.php", &onHttpComplete);
}

namespace {

// A nowTime up to and including this value counts as no server time; 10000 is the first that is
// taken.
constexpr int kNoServerTime = 9999;

bool hasGameDataServer() {
    return !tide::Settings::getInstance()->baseUrl(tide::Settings::kGameDataServer).empty();
}

}  // namespace

// Clears the last server time before asking again. Until onHttpComplete() stores a new one,
// rewardTime() and rewardClaimTime() use their fallbacks.
void StaticFunc::requestRewardTime() {
    // No snapshot of the device clock stands in for the server's: a long session would go on
    // reading it after midnight and miss the next day's reward.
    nowTime = 0;
    if (hasGameDataServer()) getTime();
}

// Falls back to the device clock whenever the server's time is absent, even while a reply is still
// awaited.
int StaticFunc::rewardTime() {
    return nowTime > kNoServerTime ? nowTime : GameClock::now();
}

// Stricter than rewardTime(): with a server configured it gives 0 until that server has answered,
// and the device clock counts only when no server is set.
int StaticFunc::rewardClaimTime() {
    if (nowTime > kNoServerTime) return nowTime;
    return hasGameDataServer() ? 0 : GameClock::now();
}

void StaticFunc::onHttpComplete(tide::HttpClient*, tide::HttpResponse* response) {
    std::string body;
    int seconds = 0;
    if (!replyBody(response, &body)) return;
    // An unreadable reply leaves nowTime alone, so after requestRewardTime() it is still 0 and the
    // fallbacks stay in force.
    if (!AccountReplies::readServerTime(body, &seconds)) {
        tide::log("time reply is not a number of seconds, the clock stays as it was");
        return;
    }
    nowTime = seconds;
}

void StaticFunc::checkGG() {
    sendGet("game_data_server", "/yuenan/melq/gugeeng/v1.0.0/gonggao.php", &onGGComplete);
}

void StaticFunc::onGGComplete(tide::HttpClient*, tide::HttpResponse* response) {
    std::string body;
    if (!replyBody(response, &body)) return;
    applyAnnouncement(body);
}

void StaticFunc::applyAnnouncement(const std::string& body) {
    const AccountReplies::Announcement reply = AccountReplies::readAnnouncement(body);
    // Tested before the version, so the order to stop works whatever version was stored, and it
    // stores nothing itself.
    if (reply.endsGame) {
        // The server's way to stop an old game: leave through the normal exit, so that every
        // value file and the preferences reach the disk.
        tide::log("announcement: the server ends this game");
        tide::Director::getInstance()->end();
        return;
    }
    // Only a higher version passes: once 5 is stored, another 5 is ignored and 6 is announced.
    if (reply.version <= PlayerPrefs::getInt("gonggao_version")) return;
    PlayerPrefs::setInt("gonggao_version", reply.version);
    PlayerPrefs::setString("gg_title", reply.title);
    PlayerPrefs::setString("gg_content", reply.content);
    PlayerPrefs::flush();
    ++PlayStats::current().announcements;
    // Sent last, so that listeners find the new title and content already in the preferences.
    GameEvents::dispatch(GameEvents::HALLGONGGAO);
}
