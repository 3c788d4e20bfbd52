// The message formatter with random messages and random arguments: the first byte gives the
// number of arguments, each argument a kind byte and its value, and the rest is the message.
#include <cstring>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "data/MessageFormat.h"

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    uint8_t byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::string text(size_t most) {
        const size_t n = std::min(most, size);
        std::string out(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return out;
    }
};

}  // namespace

DEEPSHOT_FUZZ_TARGET(message_format) {
    fuzzQuietLog();
    Bytes input{data, size};
    std::vector<MessageArg> args;
    const int count = input.byte() % 7;
    for (int i = 0; i < count; ++i) {
        const uint8_t kind = input.byte() % 3;
        if (kind == 0) {
            long long value = 0;
            const std::string raw = input.text(sizeof value);
            std::memcpy(&value, raw.data(), raw.size());
            args.emplace_back(value);
        } else if (kind == 1) {
            args.emplace_back(input.text(input.byte() % 64));
        } else {
            args.emplace_back(static_cast<double>(input.byte()));
        }
    }
    formatMessage("fuzz", input.text(input.size), args);
}
