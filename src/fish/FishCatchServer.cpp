// The game-data server's catch-probability tables for matches and duels.
#include <string>
#include <vector>

#include "data/StaticFunc.h"
#include "fish/FishCatch.h"
#include "tide/base/Log.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"
#include "tide/services/HttpResponse.h"

// Sends the request for one table set and returns at once; the reply arrives in
// onHttpCompleteGailv. An index outside 0 to 3 is logged and sends nothing.
void StaticFunc::load_gailv1(char index) {
    if (index < 0 || index > 3) {
        tide::log("gailv index %d out of range", static_cast<int>(index));
        return;
    }
    tide::HttpRequest* request = tide::HttpRequest::create();
    request->setServerPath(
        "game_data_server",
        "/yuenan/melq/guge/gailv" + std::to_string(static_cast<int>(index)) + ".php");
    request->setRequestType(tide::HttpRequest::Type::GET);
    request->setResponseCallback(&StaticFunc::onHttpCompleteGailv);
    tide::HttpClient::getInstance()->send(request);
}

// A failed reply or one without data returns early and leaves the tables in use untouched. The
// text is built from the byte range, so it needs no terminator.
void StaticFunc::onHttpCompleteGailv(tide::HttpClient*, tide::HttpResponse* response) {
    if (!response || !response->isSucceed()) return;
    const std::vector<char>* data = response->getResponseData();
    if (!data) return;
    FishCatch::applyServerTables(std::string(data->begin(), data->end()));
}
