#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace deepshot::server {

// A command line split into its words and its "--name value" (or "--name=value") options. Options may stand
// anywhere; each takes exactly one value; an option given twice or without a value is an error.
class Arguments {
  public:
    // error is set (and the result empty) when the line is malformed.
    static Arguments parse(const std::vector<std::string>& args, std::string* error);

    const std::vector<std::string>& words() const { return _words; }
    std::optional<std::string> option(const std::string& name) const;
    // Names of options not among the known ones, for a clear "unknown option" message.
    std::vector<std::string> unknownOptions(const std::vector<std::string>& known) const;

  private:
    std::vector<std::string> _words;
    std::map<std::string, std::string> _options;
};

}  // namespace deepshot::server
