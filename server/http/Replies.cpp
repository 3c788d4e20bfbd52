/*
 * Sends plain-text replies and turns a request body into a map of fields. formOf answers the 400
 * itself through text, so on an empty result the caller only has to return.
 */
#include "server/http/Replies.h"

#include "server/http/FormFields.h"

namespace deepshot::server {

void text(httplib::Response& res, const std::string& body, int status) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

std::optional<std::map<std::string, std::string>> formOf(const httplib::Request& req,
                                                         httplib::Response& res,
                                                         std::initializer_list<const char*> need) {
    auto form = parseForm(req.body);
    if (form) {
        // Only presence is checked; a field that is there but empty passes.
        for (const char* name : need) {
            if (!form->count(name)) {
                form.reset();
                break;
            }
        }
    }
    // An unparsable body and a missing field both end here, with the same reply.
    if (!form) {
        std::string names;
        for (const char* name : need) names += std::string(names.empty() ? "" : ", ") + name;
        text(res, "bad form: expected the fields " + names + "\n", 400);
    }
    return form;
}

}  // namespace deepshot::server
