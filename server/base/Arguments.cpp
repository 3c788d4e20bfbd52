/*
 * Splits a command line in one pass into words, kept in order, and options, kept in a map by name.
 * A malformed line gives an empty result, so a caller must look at error before using it.
 */
#include "server/base/Arguments.h"

#include <algorithm>

namespace deepshot::server {

Arguments Arguments::parse(const std::vector<std::string>& args, std::string* error) {
    Arguments out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "--" is a word, and so is -5, since a single dash marks nothing.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            out._words.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        // The first equals sign splits, so a value may contain others.
        if (const size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as it stands, even if it starts with "--".
            value = args[++i];
        } else {
            *error = "--" + name + " needs a value";
            return {};
        }
        if (!out._options.emplace(name, value).second) {
            *error = "--" + name + " is given twice";
            return {};
        }
    }
    return out;
}

std::optional<std::string> Arguments::option(const std::string& name) const {
    auto it = _options.find(name);
    // An absent option differs from one given as an empty string.
    if (it == _options.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Arguments::unknownOptions(const std::vector<std::string>& known) const {
    std::vector<std::string> unknown;
    for (const auto& kv : _options) {
        if (std::find(known.begin(), known.end(), kv.first) == known.end())
            unknown.push_back(kv.first);
    }
    return unknown;
}

}  // namespace deepshot::server
