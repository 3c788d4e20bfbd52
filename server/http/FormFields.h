#pragma once

#include <map>
#include <optional>
#include <string>

namespace deepshot::server {

// An application/x-www-form-urlencoded body ("a=1&b=x%20y"), read whatever content type the
// request names (the game sends its redeem confirmation as "JSON" that is really a form).
// Nothing when a pair has no '=', a name repeats or a '%' escape is broken.
std::optional<std::map<std::string, std::string>> parseForm(const std::string& body);

}  // namespace deepshot::server
