// Writes the message table "gameinfo.plist" at the root of the asset pack, one translation of its
// texts per shipped language ("lang/<code>.plist"), and the four scene tables
// "scenefish/scenefish1info.plist" .. "scenefish4info.plist" beside the room fish sheets.
// English texts that a translation lacks are listed (they show in English).
// Refuses to write a table that breaks what the game counts on (see checkTable).

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/GeneratorRegistry.h"
#include "messages/Languages.h"
#include "messages/MessageCallers.h"
#include "messages/MessageTables.h"
#include "messages/PlayerNames.h"
#include "messages/Translations.h"
#include "tide/base/Value.h"
#include "tide/resources/Plist.h"

namespace content {

namespace {

constexpr int kSceneTableCount = 4;

// The faults that would otherwise reach players silently: an entry replaced by a later one, a
// formatted message whose placeholders differ from its callers' arguments, a conversion in a
// message nobody formats, or a short name or banned-word list.
bool checkTable(const char* name, const MessageTable& table) {
    bool ok = true;
    for (const std::string& key : table.duplicateKeys()) {
        std::fprintf(stderr, "messages: %s sets \"%s\" twice\n", name, key.c_str());
        ok = false;
    }
    for (const auto& [key, text] : table.entries()) {
        std::string types;
        const bool readable = readMessagePlaceholders(text, types);
        const MessageCaller* caller = findMessageCaller(key);
        const std::string expected = caller ? caller->args : "";
        if (!readable || types != expected) {
            std::fprintf(stderr,
                         "messages: %s: \"%s\" has placeholders \"%s\", callers pass \"%s\"\n",
                         name, key.c_str(), types.c_str(), expected.c_str());
            ok = false;
        }
    }
    return ok;
}

bool checkGameInfo(const MessageTable& table) {
    bool ok = checkTable("gameinfo.plist", table);
    for (std::size_t i = 0; i < kMessageCallerCount; ++i) {
        if (!table.entries().count(kMessageCallers[i].key)) {
            std::fprintf(stderr, "messages: formatted message \"%s\" is missing\n",
                         kMessageCallers[i].key);
            ok = false;
        }
    }
    if (!table.entries().count(formatString("robotNName%d", kLastPlayerName)) ||
        !table.entries().count(formatString("minganku%d", static_cast<int>(kBannedWordCount)))) {
        std::fprintf(stderr, "messages: the name or banned-word list is short\n");
        ok = false;
    }
    return ok;
}

bool makeDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    std::fprintf(stderr, "messages: cannot create %s\n", path.c_str());
    return false;
}

bool writeTable(const MessageTable& table, const std::string& path) {
    tide::ValueMap root;
    for (const auto& [key, text] : table.entries()) root.emplace(key, tide::Value(text));
    if (tide::writePlistFile(root, path)) return true;
    std::fprintf(stderr, "messages: cannot write %s\n", path.c_str());
    return false;
}

// A translation keeps the English table's placeholders and keys; a text it lacks is only listed,
// so that a new English text does not stop the build before it is translated.
bool writeTranslations(const GeneratorContext& ctx) {
    if (!makeDirectory(ctx.outDir + "lang")) return false;
    for (const ShippedLanguage& language : kLanguages) {
        if (std::string(language.code) == kReferenceLanguage) continue;
        const std::string path = translationTablePath(language.code);
        const MessageTable table = buildTranslation(language.code);
        bool ok = checkTable(path.c_str(), table);
        for (const std::string& key : strayTranslations(language.code)) {
            std::fprintf(stderr, "messages: %s: \"%s\" is no English text\n", path.c_str(),
                         key.c_str());
            ok = false;
        }
        for (const std::string& key : missingTranslations(language.code))
            std::fprintf(stderr, "messages: %s lacks \"%s\" (shown in English)\n", path.c_str(),
                         key.c_str());
        if (!ok || !writeTable(table, ctx.outDir + path)) return false;
    }
    return true;
}

bool generateMessageTables(const GeneratorContext& ctx) {
    const MessageTable gameInfo = buildGameInfo();
    if (!checkGameInfo(gameInfo) || !writeTable(gameInfo, ctx.outDir + "gameinfo.plist"))
        return false;
    if (!writeTranslations(ctx)) return false;
    if (!makeDirectory(ctx.outDir + "scenefish")) return false;
    for (int scene = 1; scene <= kSceneTableCount; ++scene) {
        const MessageTable sceneTable = buildSceneTable(scene);
        const std::string path = sceneTablePath(scene);
        if (sceneTable.entries().empty() || !checkTable(path.c_str(), sceneTable) ||
            !writeTable(sceneTable, ctx.outDir + path))
            return false;
    }
    return true;
}

const GeneratorRegistration kMessages("messages", generateMessageTables);

}  // namespace

}  // namespace content
