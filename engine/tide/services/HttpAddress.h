#pragma once

#include <string>

namespace tide {

// What the HTTP client needs to know about an address before it sends anything to it, read with
// libcurl's own URL parser, so that the host judged here is the host the transfer connects to
// (user info, IPv4 shorthand such as "127.1" and IPv6 brackets are read exactly as curl reads
// them).
//
// "This machine" is every address of 127.0.0.0/8, ::1 and the name localhost (which curl never
// asks a resolver about). A request that carries a secret (a password, or a reply that holds one)
// may go only to an https address, whose certificate is then verified, or to this machine, which
// no proxy may stand between.
namespace HttpAddress {

// True for an http or https address whose host is this machine.
bool isThisMachine(const std::string& url);
// True for https://host... (any host) and for http:// to this machine.
bool secretMayGoTo(const std::string& url);
// `url` without its query and fragment, for messages: a query may hold a code or an id.
std::string withoutQuery(const std::string& url);

}  // namespace HttpAddress

}  // namespace tide
