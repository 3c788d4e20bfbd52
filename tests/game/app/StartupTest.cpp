/*
 * Drives the game from its first scene to the start screen inside a test fixture and checks what a
 * start leaves on disk: preference rows, value files, the stored password and the copied sound
 * archive. A test sets up the files first, calls the fixture's start helper, then compares the
 * data directory or the captured log with what it expects. Several tests start the game more than
 * once in one process, so what singletons and files keep from the earlier start is part of the
 * test. The later tests call the app delegate's background and foreground hooks directly, with a
 * faked clock where elapsed time matters.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "account/GameBegin.h"
#include "app/AppDelegate.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LogoLayer.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/FishArchive.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "tide/base/Value.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Plist.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Label.h"
#include "tide/services/CredentialStore.h"
#include "tide/services/UserDefault.h"

using deepshot::test::runningLayer;

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream truncates the file and closes at the end of the statement, so the bytes are
// on disk on return. An empty string leaves an empty file, which the damaged-archive test uses.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A small sound archive with one entry holding `text`, as bytes.
std::string archiveBytes(const std::string& text) {
    // Built under its own name, so an installed mimi.zip in the same directory is not touched, and
    // removed again once its bytes are read.
    const std::string path = deepshot::test::testAssetsDir() + "archive-under-construction.zip";
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return "";
    // The last argument 0 leaves ownership of the buffer with the caller. libzip reads it only in
    // zip_close, so `text` has to live until then.
    zip_source_t* source = zip_source_buffer(z, text.data(), text.size(), 0);
    zip_file_add(z, "track/task/task.dat", source, ZIP_FL_OVERWRITE);
    // libzip writes the archive to disk here; reading the file any earlier would not find the
    // entry.
    zip_close(z);
    const std::string bytes = fileBytes(path);
    std::remove(path.c_str());
    return bytes;
}

// Shared setup for the start tests: message texts in the assets directory, a start that can be
// repeated, and two snapshots of the data directory as maps, so that whole states compare with one
// EXPECT_EQ.
class StartupTest : public GameTest {
  protected:
    StartupTest() {
        // The fish tables find no archive here; they report it instead of ending the test.
        FishArchive::SetExitHandler([](int) {});
        // Tests below depend on these texts: "Diver" turns up as the player_name of a first run,
        // and the two %d of the reward message are filled with 888 and 0.
        tide::ValueMap messages;
        messages["user_name"] = tide::Value("Diver");
        messages["denglu_success"] = tide::Value("Rating reward: %d coins and %d diamonds");
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
    }
    // The handler is set through a static call and would outlast this fixture, so it is reset for
    // whatever test runs next.
    ~StartupTest() override { FishArchive::SetExitHandler(nullptr); }

    // One start of the game up to its start screen.
    void startGame() {
        // Only the first start in a test finds no running scene. Later calls replace the scene
        // that is there, which is what lets one test start the game several times.
        if (director()->getRunningScene()) {
            director()->replaceScene(LogoLayer::createScene());
        } else {
            director()->runWithScene(LogoLayer::createScene());
        }
        // On a repeated start the running scene can still be the previous start screen, which
        // would satisfy the wait below at once; this step lets the logo scene take over first.
        driver.step();
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run and may fail as well.
        ASSERT_TRUE(driver.stepUntil(
            [this] { return runningLayer<GameBegin>(director()) != nullptr; }, 10));
    }

    // What the preferences database holds, as text.
    std::map<std::string, std::string> storedKeys() {
        // The rows are read through a second SQLite connection, which sees only what has been
        // written to the database, so pending values go out first.
        tide::UserDefault::getInstance()->flush();
        std::map<std::string, std::string> keys;
        sqlite3* db = nullptr;
        // Read-only without the create flag: looking at the store can neither change it nor bring
        // a missing database into being.
        sqlite3_open_v2(tide::UserDefault::getInstance()->getDatabasePath().c_str(), &db,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // SQLite returns a null pointer for an SQL NULL, and a std::string must not be built
            // from one, so NULL is recorded as empty text.
            const unsigned char* v = sqlite3_column_text(st, 1);
            keys[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                v ? reinterpret_cast<const char*>(v) : "";
        }
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has an unfinalized one.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return keys;
    }

    // Maps each .txt file name in the data directory to its raw content, after asking FileUtils to
    // finish its delayed writes.
    std::map<std::string, std::string> valueFiles() {
        std::map<std::string, std::string> files;
        tide::FileUtils::getInstance()->flushWritesBehind();
        DIR* dir = opendir(data.path().c_str());
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            // The length test also protects substr: for the entry "." the subtraction 1 - 4 would
            // wrap round and substr would throw.
            if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") {
                files[name] = fileBytes(data.file(name));
            }
        }
        closedir(dir);
        return files;
    }
};

// The complete expected content of the preferences after a first run, as text because storedKeys()
// reads both columns as text. It comes to 93 keys: 26 zeros, 11 single values, 36 numbered keys
// and 20 keys by room. A key newly seeded by the game has to be added here too.
std::map<std::string, std::string> firstRunKeys() {
    std::map<std::string, std::string> k;
    auto put = [&k](const std::string& key, const std::string& v) { k[key] = v; };
    for (const char* key :
         {"firstdjuese",    "firstxinshou", "time_fish_block", "time_fish_index", "gonggao_version",
          "missionTime",    "missionLevel", "fishKind1",       "fishKind2",       "fishKind3",
          "bossNum",        "player_vip",   "preTime",         "ZaiXianMin",      "ZaiXianMiao",
          "ZaiXianTime",    "prevTime",     "LoginDays",       "yiyuangoumai",    "ishadmatch",
          "deng_flag",      "weixin_fen_1", "weixin_fen_time", "weixin_fen_2",    "zd_jiangli_time",
          "hall_room_index"}) {
        put(key, "0");
    }
    put("firstdenglu", "1");
    put("DeviceNo", "quzdetarnu");
    put("gg_title", "");
    put("gg_content", "");
    put("fishNum1", "1");
    put("fishNum2", "1");
    put("fishNum3", "1");
    put("player_touxiang", "1");
    // Taken from the user_name entry that the fixture writes to gameinfo.plist; the two must
    // change together.
    put("player_name", "Diver");
    put("unlockRoomNum", "1");
    put("user_id", "");
    // Three families numbered 1 to 12, from bag_boss_1 to shuangbei_times_12.
    for (int i = 1; i <= 12; ++i) {
        put("bag_boss_" + std::to_string(i), "0");
        put("zd_jiangli_" + std::to_string(i), "0");
        put("shuangbei_times_" + std::to_string(i), "0");
    }
    // Five keys for each of four rooms: bag_bisai_1_1 to bag_bisai_4_3, and two bag_duizhan keys a
    // room.
    for (int room = 1; room <= 4; ++room) {
        for (int place = 1; place <= 3; ++place) {
            put("bag_bisai_" + std::to_string(room) + "_" + std::to_string(place), "0");
        }
        put("bag_duizhan_" + std::to_string(room) + "_1", "0");
        put("bag_duizhan_" + std::to_string(room) + "_2", "0");
    }
    return k;
}

TEST_F(StartupTest, FirstRunWritesExactlyTheStartingState) {
    startGame();
    EXPECT_EQ(storedKeys(), firstRunKeys());
    const std::map<std::string, std::string> files = {
        {"quzer.txt", "2000"},     {"quzopl.txt", "200"},    {"gamePlayerlv.txt", "1"},
        {"gameExp.txt", "0"},      {"typeJiGuang.txt", "1"}, {"typeFanWei.txt", "1"},
        {"gameMaxPao.txt", "1"},   {"wflei.txt", "0"},       {"wfsound.txt", "0"},
        {"double_chi.txt", "3500"}};
    // Whole maps are compared, so an additional .txt file fails the test just as a changed number
    // does.
    EXPECT_EQ(valueFiles(), files);
}

// Looks for the password from both sides: it must be readable through PlayerPrefs and the
// credential store, yet absent from the database both as a row and as raw bytes.
TEST_F(StartupTest, PasswordNeverReachesThePreferencesFile) {
    startGame();
    PlayerPrefs::setString("user_pwd", "hunter22secret");
    PlayerPrefs::flush();
    EXPECT_EQ(PlayerPrefs::getString("user_pwd"), "hunter22secret");
    EXPECT_EQ(tide::CredentialStore::getInstance()->get("user_pwd"), "hunter22secret");
    EXPECT_EQ(storedKeys().count("user_pwd"), 0u);
    const std::string database = tide::UserDefault::getInstance()->getDatabasePath();
    // The store is closed before its file is read raw, so nothing it still holds back is missed.
    tide::UserDefault::getInstance()->close();
    const std::string bytes = fileBytes(database);
    // An unreadable file would come back empty, and the search below would then pass without
    // having looked at anything.
    ASSERT_FALSE(bytes.empty());
    // Searching the bytes for just the start of the password also catches a copy under another key
    // or a partly overwritten one.
    EXPECT_EQ(bytes.find("hunter22"), std::string::npos);
}

TEST_F(StartupTest, SecondStartSkipsTheFirstRunAndTheArchiveCopy) {
    const std::string first = archiveBytes("ARCHIVE-1");
    writeBytes(deepshot::test::testAssetsDir() + "mimi.zip", first);
    startGame();
    EXPECT_EQ(fileBytes(data.file("mimi.zip")), first);

    // Both values differ from what a first run writes (2000 and "Diver"), so seeding a second time
    // would show.
    StaticFunc::getInstance()->setFileData("quzer.txt", 5120);
    PlayerPrefs::setString("player_name", "Renamed");
    PlayerPrefs::flush();
    // Created after the first start, which does copy the archive, so that only the second start's
    // messages are judged.
    deepshot::test::LogCapture log;
    startGame();
    EXPECT_EQ(fileBytes(data.file("mimi.zip")), first);
    EXPECT_FALSE(log.contains("zipcpy"));
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), 5120);
    EXPECT_EQ(PlayerPrefs::getString("player_name"), "Renamed");
}

TEST_F(StartupTest, AnUpgradedPacksArchiveReplacesTheCopyAndKeepsTheProgress) {
    writeBytes(deepshot::test::testAssetsDir() + "mimi.zip", archiveBytes("ARCHIVE-1"));
    startGame();
    StaticFunc::getInstance()->setFileData("quzer.txt", 5120);
    // The same size, other fish: the bytes decide, not the length.
    const std::string upgraded = archiveBytes("ARCHIVE-2");
    // Only the pack in the assets changes; the data directory still holds the copy made by the
    // first start.
    writeBytes(deepshot::test::testAssetsDir() + "mimi.zip", upgraded);
    deepshot::test::LogCapture log;
    startGame();
    EXPECT_EQ(fileBytes(data.file("mimi.zip")), upgraded);
    EXPECT_TRUE(log.contains("differs from the installed copy; replaced from the asset pack"));
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), 5120);
}

TEST_F(StartupTest, ADamagedArchiveInTheDataDirectoryIsReplacedFromThePack) {
    const std::string pack = archiveBytes(std::string(5000, 'p'));
    writeBytes(deepshot::test::testAssetsDir() + "mimi.zip", pack);
    // Three kinds of damage: a file cut in half, which loses the directory a zip keeps at its end,
    // plain text, and an empty file. Each pass damages the good copy that the pass before
    // restored.
    for (const std::string& damaged :
         {pack.substr(0, pack.size() / 2), std::string("not an archive"), std::string()}) {
        writeBytes(data.file("mimi.zip"), damaged);
        deepshot::test::LogCapture log;
        startGame();
        EXPECT_EQ(fileBytes(data.file("mimi.zip")), pack) << damaged.size();
        EXPECT_TRUE(log.contains("damaged; replaced from the asset pack"));
    }
}

// The first-run marker lives in the preferences store, which can be lost or unusable on its own:
// the wallet and progression in the value files and the stored password must survive that.
TEST_F(StartupTest, APlayerWhosePreferencesAreLostOrUnusableKeepsTheirProgress) {
    struct Case {
        const char* name;
        bool setAside;  // real damage: the file is kept beside a fresh store
    };
    const std::string database = data.file(tide::UserDefault::kFileName);
    // The passes share one data directory, so each has to leave a store that the next pass can
    // start from.
    for (const Case c : {Case{"garbage", true}, Case{"removed", false}, Case{"locked", false},
                         Case{"unreadable", false}}) {
        SCOPED_TRACE(c.name);
        startGame();
        StaticFunc* files = StaticFunc::getInstance();
        // None of these four numbers equals its first-run value (2000, 0, 1 and 0), so any file
        // that is seeded again is noticed.
        files->setFileData("quzer.txt", 2149);
        files->setFileData("gameExp.txt", 111);
        files->setFileData("gamePlayerlv.txt", 2);
        files->setFileData("wflei.txt", 5);
        PlayerPrefs::setString("user_pwd", "pw-kept");
        PlayerPrefs::setString("player_name", "Before");
        PlayerPrefs::flush();
        // Closed before its file is overwritten, removed or locked, so the next start has to open
        // whatever is found there.
        tide::UserDefault::getInstance()->close();
        files->reloadValueFiles();

        sqlite3* holder = nullptr;
        if (std::string(c.name) == "garbage") {
            // A readable file without SQLite's header: the one case in which the content itself is
            // bad and the file is expected to be set aside.
            writeBytes(database, std::string(4096, 'x'));
        } else if (std::string(c.name) == "removed") {
            ASSERT_EQ(unlink(database.c_str()), 0);
        } else if (std::string(c.name) == "locked") {
            // A second connection keeps an exclusive lock during the whole start. The database is
            // intact, so it must not be treated as damaged.
            ASSERT_EQ(sqlite3_open(database.c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        } else {
            ASSERT_EQ(unlink(database.c_str()), 0);
            // A directory in the database's place cannot be opened as a file by any user, whereas
            // removed permission bits would not stop root.
            ASSERT_EQ(mkdir(database.c_str(), 0755), 0);
        }

        deepshot::test::LogCapture log;
        startGame();
        EXPECT_EQ(files->getFileData("quzer.txt"), 2149);
        EXPECT_EQ(files->getFileData("gameExp.txt"), 111);
        EXPECT_EQ(files->getFileData("gamePlayerlv.txt"), 2);
        EXPECT_EQ(files->getFileData("wflei.txt"), 5);
        EXPECT_EQ(PlayerPrefs::getString("user_pwd"), "pw-kept");
        EXPECT_TRUE(log.contains("kept the player's quzer.txt (2149)"));
        EXPECT_EQ(PlayerPrefs::getInt("fishNum1"), 1);  // the keys are seeded all the same
        tide::UserDefault::getInstance()->close();

        bool setAside = false;
        DIR* dir = opendir(data.path().c_str());
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name.find(".damaged") != std::string::npos) {
                setAside = true;
                // Deleted so that the next pass does not take this pass's leftover for its own.
                unlink(data.file(name).c_str());
            }
        }
        closedir(dir);
        EXPECT_EQ(setAside, c.setAside);
        if (holder) {
            // Nothing was renamed or written while another program held the store.
            EXPECT_TRUE(log.contains("cannot be used"));
            sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(holder);
            // The store was closed above and the lock is gone by now, so this name comes from the
            // original database, still in place.
            EXPECT_EQ(PlayerPrefs::getString("player_name"), "Before");
        }
        if (std::string(c.name) == "unreadable") {
            EXPECT_TRUE(log.contains("cannot be used"));
            rmdir(database.c_str());
        }
        // The checks above may have opened the store again; it is closed so the next pass begins
        // from the file.
        tide::UserDefault::getInstance()->close();
    }
}

TEST_F(StartupTest, MissingArchiveIsNotCopiedSoTheNextStartTriesAgain) {
    startGame();
    // Not even an empty mimi.zip may be left behind. The start screen is reached without the
    // archive as well.
    EXPECT_NE(access(data.file("mimi.zip").c_str(), F_OK), 0);
}

TEST_F(StartupTest, VipSheetIsLoadedOnlyForPlayersWithoutBothPacks) {
    // A sheet with a single 8 by 8 frame; finding vip_probe.png in the frame cache afterwards
    // shows that the sheet was loaded.
    deepshot::test::addBlankPicture("common/common_vip.png", 8, 8);
    tide::ValueMap frame, frames, meta, sheet;
    frame["frame"] = tide::Value("{{0,0},{8,8}}");
    frame["offset"] = tide::Value("{0,0}");
    frame["sourceSize"] = tide::Value("{8,8}");
    frames["vip_probe.png"] = tide::Value(frame);
    meta["textureFileName"] = tide::Value("common_vip.png");
    sheet["frames"] = tide::Value(frames);
    sheet["metadata"] = tide::Value(meta);
    tide::writePlistFile(sheet, deepshot::test::testAssetsDir() + "common/common_vip.plist");

    struct Case {
        int starterPack, vip;
        bool loaded;
    };
    const Case cases[] = {{1, 1, false}, {0, 1, true}, {1, 0, true}};
    for (const Case& c : cases) {
        // The frame cache outlives a start, so a frame loaded in an earlier pass would otherwise
        // count for the next one.
        tide::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(
            "common/common_vip.plist");
        // Marks the first run as done. A first run writes 0 to both pack keys, which would
        // overwrite the values set below.
        PlayerPrefs::setInt("firstdenglu", 1);
        PlayerPrefs::setInt("yiyuangoumai", c.starterPack);
        PlayerPrefs::setInt("player_vip", c.vip);
        startGame();
        EXPECT_EQ(
            tide::SpriteFrameCache::getInstance()->getSpriteFrameByName("vip_probe.png") != nullptr,
            c.loaded)
            << c.starterPack << c.vip;
    }
}

class HooksTest : public StartupTest {
  protected:
    AppDelegate app;
};

TEST_F(HooksTest, StartRunsTheLogoSceneAndReachesTheStartScreen) {
    // The clock is fixed, so both timestamps can be compared exactly.
    GameClock::fake(1700000000);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(GameScene::houtaiTime, 1700000000);
    EXPECT_EQ(GameScene::qiantaiTime, 1700000000);
    EXPECT_TRUE(driver.stepUntil([this] { return runningLayer<GameBegin>(director()); }, 10));
}

TEST_F(HooksTest, BackgroundEndsOnlyAMatchSuspendedAfterTenMinutes) {
    struct Case {
        int mode;
        int elapsed;
        bool broken;
    };
    // The limit is exclusive: 601 seconds break a match in mode 1 and 600 do not. Modes 0 and 2
    // are not broken even after 5000.
    const Case cases[] = {
        {1, 601, true}, {1, 600, false}, {1, 5, false}, {0, 5000, false}, {2, 5000, false}};
    int removeTouches = 0;
    director()->getEventDispatcher()->addCustomEventListener(
        GameEvents::REMOVETOUCH, [&removeTouches](tide::EventCustom*) { ++removeTouches; });
    for (const Case& c : cases) {
        GameScene::isduankai = false;
        GameScene::cGameType = static_cast<int8_t>(c.mode);
        GameClock::fake(1000000);
        // Both times start at the faked present, so advancing the clock gives exactly `elapsed`
        // seconds whichever one the hook compares with. The flag is checked before the return to
        // the foreground, so entering the background must set it.
        GameScene::houtaiTime = GameScene::qiantaiTime = 1000000;
        GameClock::advance(c.elapsed);
        app.applicationDidEnterBackground();
        EXPECT_EQ(GameScene::isduankai, c.broken) << c.mode << " after " << c.elapsed;
        EXPECT_FALSE(director()->isAnimating());
        app.applicationWillEnterForeground();
        EXPECT_TRUE(director()->isAnimating());
    }
    // One event for each of the five trips to the background and back, whether or not the match
    // was broken.
    EXPECT_EQ(removeTouches, 5);
}

TEST_F(HooksTest, RatingRewardIsCreditedOnceOnReturnToTheHall) {
    // The flag is 1 while the reward waits and 2 once it has been credited.
    PlayerPrefs::setInt("deng_flag", 1);
    StaticFunc::getInstance()->setFileData("quzer.txt", 100);

    // In the play scene nobody listens: nothing is credited and the flag waits.
    director()->runWithScene(GameScene::createScene());
    driver.step();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), 100);
    EXPECT_EQ(PlayerPrefs::getInt("deng_flag"), 1);

    director()->replaceScene(HallBase::createScene(1));
    driver.step();
    deepshot::test::LogCapture log;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(log.contains("qian tai "));
    // 100 coins before plus the reward of 888.
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), 988);
    EXPECT_EQ(PlayerPrefs::getInt("deng_flag"), 2);
    std::vector<Gongxi*> popups;
    deepshot::test::collect(director()->getRunningScene(), &popups);
    ASSERT_EQ(popups.size(), 1u);
    std::vector<tide::Label*> lines;
    deepshot::test::collect(popups[0], &lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getString(), "Rating reward: 888 coins and 0 diamonds");

    // A second round trip with the flag at 2 must add nothing; a repeated credit would give 1876.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), 988);
}

}  // namespace
