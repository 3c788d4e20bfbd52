/*
 * Keeps one counted reference to the request for the response's whole life; null is accepted.
 */
#include "tide/services/HttpResponse.h"

#include "tide/services/HttpRequest.h"

namespace tide {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    if (_request) _request->retain();
}

HttpResponse::~HttpResponse() {
    if (_request) _request->release();
}

}  // namespace tide
