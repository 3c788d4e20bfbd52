/*
 * A relative name becomes a path in the asset pack, the parsed dictionary is cached under that
 * name, and values are read from it as text or as checked integers. A bad number records a test
 * failure and returns 0, so the calling test carries on.
 */
#include "GeneratedTables.h"

#include <gtest/gtest.h>

#include <map>

#include "tide/resources/Plist.h"

namespace deepshot::test {

std::string generatedAsset(const std::string& name) {
    return std::string(DEEPSHOT_ASSETS_DIR) + "/" + name;
}

const tide::ValueMap& generatedTable(const std::string& name) {
    // Map nodes stay in place, so references returned earlier remain valid as tables are added. An
    // empty result is cached too.
    static std::map<std::string, tide::ValueMap> cache;
    auto found = cache.find(name);
    if (found == cache.end())
        found = cache.emplace(name, tide::readPlistFile(generatedAsset(name))).first;
    return found->second;
}

std::optional<std::string> tableText(const tide::ValueMap& table, const std::string& key) {
    auto entry = table.find(key);
    if (entry == table.end() || entry->second.getType() != tide::Value::Type::STRING)
        return std::nullopt;
    return entry->second.asString();
}

long long tableNumber(const tide::ValueMap& table, const std::string& key) {
    const std::optional<std::string> text = tableText(table, key);
    if (!text) {
        ADD_FAILURE() << "missing number " << key;
        return 0;
    }
    // Skips one leading minus: "-12" passes, while "", "-", "+5" and "1.5" fail.
    std::size_t digits = (!text->empty() && (*text)[0] == '-') ? 1 : 0;
    bool ok = text->size() > digits;
    for (std::size_t i = digits; i < text->size(); ++i)
        ok = ok && (*text)[i] >= '0' && (*text)[i] <= '9';
    if (!ok) {
        ADD_FAILURE() << key << " is not a decimal number: \"" << *text << "\"";
        return 0;
    }
    return std::stoll(*text);
}

}  // namespace deepshot::test
