/*
 * Assembles the key-to-text tables in memory from texts, tuning, name lists and fish rosters;
 * writing them is left to the caller. Each builder fills a fresh table. A key set by two sources
 * keeps its first text and appears in duplicateKeys(), so check that before writing.
 */
#include "messages/MessageTables.h"

#include <vector>

#include "content/FishRoster.h"
#include "messages/FishGeometry.h"
#include "messages/MessageTexts.h"
#include "messages/PlayerNames.h"
#include "messages/Tuning.h"

namespace content {

namespace {

// Bosses are built as kinds 62..85 and look up their geometry under that kind: boss n is 61 + n.
constexpr int kFirstBossKind = 62;

void addFishFrames(MessageTable& table, const FishRow& fish) {
    table.setInt(formatString("fish_%d_num", fish.id), fish.swimFrames);
}

}  // namespace

MessageTable buildGameInfo() {
    MessageTable table;
    addMessageTexts(table);
    addTuning(table);

    // Both end numbers count, so 0 to 3000 asks for 3001 names.
    const std::vector<std::string> names =
        playerNames(static_cast<std::size_t>(kLastPlayerName - kFirstPlayerName + 1));
    for (std::size_t i = 0; i < names.size(); ++i)
        table.set(formatString("robotNName%d", kFirstPlayerName + static_cast<int>(i)), names[i]);

    const std::vector<std::string> banned = bannedWords();
    for (std::size_t i = 0; i < banned.size(); ++i)
        table.set(formatString("minganku%d", static_cast<int>(i) + 1), banned[i]);

    for (const FishRow& fish : kCommonFish) {
        addFishFrames(table, fish);
        addHitGeometry(table, fish.id, fish, false);
    }
    // Bosses get hit geometry only, with no frame count entry.
    for (const FishRow& boss : kBosses)
        addHitGeometry(table, kFirstBossKind - 1 + boss.id, boss, false);
    return table;
}

MessageTable buildSceneTable(int scene) {
    MessageTable table;
    // An unknown scene yields an empty table, which the generator treats as failure; the check
    // also keeps scene - 1 a valid index.
    if (scene < 1 || scene > static_cast<int>(kSceneThemeCount)) return table;
    for (const FishRow& fish : kSceneFish[scene - 1].fish) {
        addFishFrames(table, fish);
        // The fish halves the scene table's picture size in whole pixels.
        addHitGeometry(table, fish.id, fish, true);
    }
    return table;
}

std::string sceneTablePath(int scene) {
    return formatString("scenefish/scenefish%dinfo.plist", scene);
}

}  // namespace content
