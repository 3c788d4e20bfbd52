/*
 * Turns an operator's list of numbers into the reply the game reads, and works out from such a
 * reply what the table pays back. catchTablesReply splits, checks and rewrites the text, and
 * catchTableReturn parses that '%'-ended form again. Both rest on one field order, counted from 0:
 * 0 to 32 without the plus state, 33 to 65 with it, 66 the stored value, 67 the plus share and 68
 * the interval.
 */
#include "server/content/CatchTables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace deepshot::server {

namespace {

constexpr int kFields = 69;

// The shortest text of at most 9 characters that reads back within a rounding of value.
std::string shortNumber(double value) {
    char text[32];
    // Drops one significant digit at a time until the text fits: 0.01234567 takes 10 characters at
    // seven digits, so six give 0.0123457.
    for (int digits = 7; digits > 0; --digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::string(text).size() <= 9) break;
    }
    return text;
}

// The value in cannon units of the ordinary fish kinds 0 to 23, as the game pays them.
constexpr int kOrdinaryValues[24] = {2, 2, 2, 2, 3, 3,  4,  4,  5,  5,  6,  6,
                                     7, 7, 8, 8, 9, 10, 20, 30, 35, 40, 80, 120};
constexpr int kStates = 33;

}  // namespace

CatchTableReturn catchTableReturn(const std::string& reply) {
    std::vector<double> fields;
    size_t at = 0;
    for (size_t end; (end = reply.find('%', at)) != std::string::npos; at = end + 1)
        fields.push_back(std::strtod(reply.substr(at, end - at).c_str(), nullptr));
    CatchTableReturn r;
    // A reply with too few fields gives an all-zero result instead of reading past the end.
    if (fields.size() < kFields) return r;
    for (int i = 0; i < 24; ++i) {
        // Dividing each term by 24 makes the sum an average: a chance of 50 on kind 23, worth 120,
        // adds 250.
        r.minus += fields[i] * kOrdinaryValues[i] / 24;
        r.plus += fields[kStates + i] * kOrdinaryValues[i] / 24;
    }
    r.plusShare = fields[2 * kStates + 1];
    r.mixed = (1 - r.plusShare / 100) * r.minus + r.plusShare / 100 * r.plus;
    return r;
}

std::optional<std::string> catchTablesReply(const std::string& fileText, std::string* error) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : fileText) {
        if (c == '%' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last number may end with the file, without a separator.
    if (!current.empty()) tokens.push_back(current);
    if (tokens.size() != kFields) {
        *error = "a catch table holds " + std::to_string(kFields) + " numbers, this file " +
                 std::to_string(tokens.size());
        return std::nullopt;
    }
    std::string reply;
    for (int i = 0; i < kFields; ++i) {
        const std::string& token = tokens[i];
        char* end = nullptr;
        double value = std::strtod(token.c_str(), &end);
        const std::string where = "number " + std::to_string(i + 1) + " (\"" + token + "\")";
        // Leftover characters turn down "12x", and the finite check stops "inf" and "nan", which
        // strtod accepts.
        if (*end != '\0' || !std::isfinite(value)) {
            *error = where + " is not a number";
            return std::nullopt;
        }
        if (i == kFields - 1) {
            if (value != std::floor(value) || value < 1 || value > 3600) {
                *error = where + ": the interval is a whole number of seconds in 1..3600";
                return std::nullopt;
            }
            reply += std::to_string(static_cast<int>(value)) + "%";
        } else {
            if (value < 0 || value > 100) {
                *error = where + ": chances lie in 0..100";
                return std::nullopt;
            }
            reply += shortNumber(value) + "%";
        }
    }
    return reply;
}

}  // namespace deepshot::server
