#pragma once

#include <string>
#include <type_traits>
#include <vector>

// Messages of the message table are data, not code: a text that is filled with numbers is
// formatted here, where its placeholders are checked against the arguments the caller passes.
// A message can never read an argument that was not passed: on any mismatch the problem is
// logged and the text is returned as it stands. What counts as a placeholder is the shared rule
// of the message table (datagen/messages/MessageCallers.h): %d, %i and %s with flags and a width.

// One argument of a formatted message.
class MessageArg {
  public:
    enum class Kind { Integer, Text, Other };

    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    MessageArg(T v) : _kind(Kind::Integer), _integer(static_cast<long long>(v)) {}  // NOLINT
    MessageArg(const char* v) : _kind(Kind::Text), _text(v ? v : "") {}             // NOLINT
    MessageArg(std::string v) : _kind(Kind::Text), _text(std::move(v)) {}           // NOLINT
    // Reals have no placeholder in a message; passing one is always a mismatch.
    MessageArg(double) : _kind(Kind::Other) {}  // NOLINT

    Kind kind() const { return _kind; }
    long long integer() const { return _integer; }
    const std::string& text() const { return _text; }
    // The letter this argument answers to: 'd' an integer, 's' a text, '?' anything else.
    char letter() const;

  private:
    Kind _kind;
    long long _integer = 0;
    std::string _text;
};

std::string argumentLetters(const std::vector<MessageArg>& args);

// Fills the placeholders of `text` with `args` when their types match one for one; otherwise
// logs the mismatch (naming `what`, usually the message key) and returns `text` unchanged.
std::string formatMessage(const std::string& what, const std::string& text,
                          const std::vector<MessageArg>& args);
