#include "fish/FishDataText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace fishdata {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        if (end > begin) lines.emplace_back(text, begin, end - begin);
        begin = end + 1;
    }
    return lines;
}

std::vector<std::string> scanFields(const std::string& line, std::size_t start,
                                    const char* separators, const char* terminators) {
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = start; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\0' && std::strchr(separators, c)) {
            fields.push_back(field);
            field.clear();
        } else if (c != '\0' && std::strchr(terminators, c)) {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else if (field.size() < kMaxFieldChars) {
            field += c;
        }
    }
    return fields;
}

int toInt(const std::string& field) {
    errno = 0;
    const long value = std::strtol(field.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double toDouble(const std::string& field) {
    return std::strtod(field.c_str(), nullptr);
}

int intField(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? toInt(fields[i]) : 0;
}

double doubleField(const std::vector<std::string>& fields, std::size_t i) {
    return i < fields.size() ? toDouble(fields[i]) : 0.0;
}

}  // namespace fishdata
