#pragma once

#include <string>

namespace deepshot::server {

// What an announcement may hold so that the game reads it back whole: the reply separates its
// fields with '-', the game keeps at most 254 bytes of title and of content, and the pop-up has
// room for nine lines (the content's '#'-separated pieces). New lines in the content given on
// the command line become '#'. Returns the empty string when acceptable, else the reason.
std::string announcementProblem(const std::string& title, const std::string& content);

// The content with its new lines turned into the game's '#' separators.
std::string announcementContent(const std::string& typed);

}  // namespace deepshot::server
