#pragma once

// The captions baked into pictures (a manifest entry's text= and header=), in the shipped
// languages other than English. Each language's pack holds its own copy of every sheet and
// picture whose captions it translates, under lang/<code>/, which the game searches before the
// shared pack; what a language does not translate stays as the English picture.

#include <string>

namespace assetgen {

// The caption in language `code`; empty where the English one stays.
std::string translatedCaption(const std::string& code, const std::string& english);

}  // namespace assetgen
