#pragma once

#include <httplib.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace deepshot::server {

// The shapes of reply the routes share.

// A plain-text reply.
void text(httplib::Response& res, const std::string& body, int status = 200);
// The form's fields, or a 400 reply and nothing when the body is no form or lacks a field.
std::optional<std::map<std::string, std::string>> formOf(const httplib::Request& req,
                                                         httplib::Response& res,
                                                         std::initializer_list<const char*> need);

}  // namespace deepshot::server
