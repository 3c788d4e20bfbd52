/*
 * Reads a catch table from text or a file and writes it back as the server's reply. parse() splits
 * the text, checks each number by its position and stores it after a pass through shortNumber, the
 * same shortening reply() uses, so the table holds the values a reader of the reply would get.
 * read() only loads the file and leaves the checks to parse().
 */
#include "balance/CatchTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The minus and plus chances, then the stored value, the plus share and the interval, in that
// order.
constexpr int kFields = 2 * FishCatch::kRates + 3;

// The shortest text of at most 9 characters that reads back within a rounding of `value`, as the
// server writes it.
std::string shortNumber(double value) {
    char text[32];
    // Drops one significant digit at a time until the text fits: 0.01234567 takes 10 characters at
    // 7 digits and becomes 0.0123457 at 6.
    for (int digits = 7; digits > 0; --digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::string(text).size() <= 9) break;
    }
    return text;
}

}  // namespace

// The table is filled as the numbers are checked, so after a failure it may be partly overwritten;
// use it only when the result is true.
bool CatchTable::parse(const std::string& text, CatchTable* table, std::string* error) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        // Runs of separators count as one, so the closing '%' of a reply adds no empty number.
        if (c == '%' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(current);
    if (tokens.size() != kFields) {
        *error = "a catch table holds " + std::to_string(kFields) + " numbers, this one " +
                 std::to_string(tokens.size());
        return false;
    }
    for (int i = 0; i < kFields; ++i) {
        char* end = nullptr;
        const double value = std::strtod(tokens[i].c_str(), &end);
        const std::string where = "number " + std::to_string(i + 1) + " (\"" + tokens[i] + "\")";
        // The whole token must be a number, so "5x" is refused; isfinite also stops "nan" and
        // "inf", which strtod accepts.
        if (*end != '\0' || !std::isfinite(value)) {
            *error = where + " is not a number";
            return false;
        }
        // The interval is handled before the range check for chances, as a valid one such as 600
        // lies above 100.
        if (i == kFields - 1) {
            if (value != std::floor(value) || value < 1 || value > 3600) {
                *error = where + ": the interval is a whole number of seconds in 1..3600";
                return false;
            }
            table->interval = static_cast<int>(value);
            continue;
        }
        if (value < 0 || value > 100) {
            *error = where + ": chances lie in 0..100";
            return false;
        }
        // What the game reads back from the server's shortened text.
        const float read = std::strtof(shortNumber(value).c_str(), nullptr);
        if (i < FishCatch::kRates) {
            table->minus[i] = read;
        } else if (i < 2 * FishCatch::kRates) {
            table->plus[i - FishCatch::kRates] = read;
        } else if (i == 2 * FishCatch::kRates) {
            table->stored = read;
        } else {
            table->plusShare = read;
        }
    }
    return true;
}

bool CatchTable::read(const std::string& path, CatchTable* table, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the catch table " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!parse(text.str(), table, error)) {
        *error = path + ": " + *error;
        return false;
    }
    table->path = path;
    return true;
}

std::string CatchTable::reply() const {
    std::string out;
    // The order has to stay the one parse() expects.
    for (float v : minus) out += shortNumber(v) + "%";
    for (float v : plus) out += shortNumber(v) + "%";
    out += shortNumber(stored) + "%" + shortNumber(plusShare) + "%";
    out += std::to_string(interval) + "%";
    return out;
}
