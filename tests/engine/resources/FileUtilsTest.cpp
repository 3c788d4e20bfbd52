/*
 * Exercises file access on a real temporary directory: name lookup, direct writes, writes behind,
 * zip reading, permissions and the clearing of leftover temporaries. Writes behind are the part
 * with most rules: a call only queues the content, a background thread or flushWritesBehind brings
 * it to the file, and syncDeferredWrites also empties the list counted by deferredWriteCount. All
 * tests share the one FileUtils instance, so guards restore the search paths and the sync interval
 * where a test changes them. Failures are provoked with real obstacles, such as a directory in a
 * file's place, cut archives and a forked child, and are checked through return values, the log
 * and directory listings.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDataDir.h"
#include "tide/resources/FileUtils.h"

using deepshot::test::LogCapture;
using deepshot::test::TempDataDir;
using tide::FileUtils;

namespace {

// Returns the names as a set, so comparisons do not depend on the order in which the system lists
// them. A directory that cannot be opened gives the same empty set as an empty one.
std::set<std::string> listDirectory(const std::string& path) {
    std::set<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        closedir(dir);
    }
    return names;
}

// The old paths are saved when the guard is constructed, so it has to be declared before a test
// changes them. The destructor also runs when a failed ASSERT leaves the test early.
struct SearchPathGuard {
    std::vector<std::string> saved = FileUtils::getInstance()->getSearchPaths();
    ~SearchPathGuard() { FileUtils::getInstance()->setSearchPaths(saved); }
};

// Writes an archive with libzip: `stored` uncompressed, `packed` deflated.
void writeArchive(const std::string& path, const std::string& stored, const std::string& packed) {
    int error = 0;
    // ZIP_TRUNCATE lets a test write a second archive over the first one at the same path.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // The final 0 tells libzip not to free the buffer, and it makes no copy either. The data is
    // read when the archive is closed, so both strings must live until zip_close has returned.
    zip_source_t* a = zip_source_buffer(z, stored.data(), stored.size(), 0);
    zip_int64_t ia = zip_file_add(z, "plain.txt", a, ZIP_FL_OVERWRITE);
    ASSERT_GE(ia, 0);
    // Stored bytes appear unchanged in the archive, which lets tests find and alter "hello" in the
    // raw file.
    zip_set_file_compression(z, ia, ZIP_CM_STORE, 0);
    zip_source_t* b = zip_source_buffer(z, packed.data(), packed.size(), 0);
    zip_int64_t ib = zip_file_add(z, "dir/track.txt", b, ZIP_FL_OVERWRITE);
    ASSERT_GE(ib, 0);
    zip_set_file_compression(z, ib, ZIP_CM_DEFLATE, 9);
    // The archive is written at this point and not by the calls before it, so the result has to be
    // checked here.
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace

TEST(FileUtilsTest, SearchPathsResolveInOrderAndMissingNamesGiveEmpty) {
    TempDataDir tmp;
    SearchPathGuard guard;
    auto* fu = FileUtils::getInstance();
    ASSERT_TRUE(fu->createDirectory(tmp.file("pack/img")));
    ASSERT_TRUE(fu->createDirectory(tmp.file("extra")));
    // Each file's content names the directory it lies in, so reading it shows which search path
    // won.
    ASSERT_TRUE(fu->writeStringToFile("pack", tmp.file("pack/img/a.png")));
    ASSERT_TRUE(fu->createDirectory(tmp.file("extra/img")));
    ASSERT_TRUE(fu->writeStringToFile("extra", tmp.file("extra/img/a.png")));
    ASSERT_TRUE(fu->writeStringToFile("only extra", tmp.file("extra/b.txt")));

    fu->setSearchPaths({tmp.file("pack"), tmp.file("extra")});
    // Paths are kept with a trailing separator even when they are given without one.
    EXPECT_EQ(fu->getSearchPaths().front(), tmp.file("pack/"));
    EXPECT_EQ(fu->fullPathForFilename("img/a.png"), tmp.file("pack/img/a.png"));
    EXPECT_EQ(fu->getStringFromFile("img/a.png"), "pack");
    EXPECT_EQ(fu->getStringFromFile("b.txt"), "only extra");

    fu->addSearchPath(tmp.file("extra"), /*front=*/true);  // already present: not duplicated
    EXPECT_EQ(fu->getSearchPaths().size(), 2u);
    fu->setSearchPaths({tmp.file("pack")});
    // The list was reset to one path, so this time the directory really is added, and at the front
    // it hides the copy of img/a.png in pack.
    fu->addSearchPath(tmp.file("extra"), /*front=*/true);
    EXPECT_EQ(fu->getStringFromFile("img/a.png"), "extra");

    EXPECT_EQ(fu->fullPathForFilename("img/none.png"), "");
    EXPECT_EQ(fu->fullPathForFilename("img"), "");  // directories are not files
    EXPECT_EQ(fu->fullPathForFilename(""), "");
    EXPECT_FALSE(fu->isFileExist("img/none.png"));
    EXPECT_TRUE(fu->getDataFromFile("img/none.png").empty());
    // A full path is used as it stands, without going through the search paths.
    EXPECT_EQ(fu->fullPathForFilename(tmp.file("extra/b.txt")), tmp.file("extra/b.txt"));
}

TEST(FileUtilsTest, WritablePathEndsInSeparatorAndIsCreatedOnFirstUse) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    fu->setWritablePath(tmp.file("nested/data"));
    // Setting the path creates nothing; the directory appears only when getWritablePath is called.
    EXPECT_FALSE(fu->isDirectoryExist(tmp.file("nested/data")));
    EXPECT_EQ(fu->getWritablePath(), tmp.file("nested/data/"));
    EXPECT_TRUE(fu->isDirectoryExist(tmp.file("nested/data")));

    const char* saved = getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned. The
    // pointer itself is only tested for null later, to tell a variable that was unset from one
    // that was empty.
    std::string savedValue = saved ? saved : "";
    // The variable is pointed into the temporary directory, so the default location is created
    // there and not among the user's real data.
    setenv("XDG_DATA_HOME", tmp.file("xdg").c_str(), 1);
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), tmp.file("xdg/deepshot/"));
    EXPECT_TRUE(fu->isDirectoryExist(tmp.file("xdg/deepshot")));
    if (saved) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(FileUtilsTest, WritesReplaceAtomicallyAndLeaveNoTemporaries) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    std::string target = tmp.file("quzer.txt");
    ASSERT_TRUE(fu->writeStringToFile("2000", target));
    ASSERT_TRUE(fu->writeStringToFile("-250", target));
    EXPECT_EQ(fu->getStringFromFile(target), "-250");
    // A zero byte and a 255 show that the content is treated as binary and does not end at the
    // first zero.
    std::vector<uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(fu->writeDataToFile(bytes, tmp.file("raw.bin")));
    EXPECT_EQ(fu->getDataFromFile(tmp.file("raw.bin")), bytes);
    ASSERT_TRUE(fu->writeStringToFile("", tmp.file("empty.txt")));
    EXPECT_TRUE(fu->isFileExist(tmp.file("empty.txt")));
    // An exact listing is compared, so a temporary file left behind by any of the writes above
    // would fail the test.
    EXPECT_EQ(listDirectory(tmp.path()),
              (std::set<std::string>{"quzer.txt", "raw.bin", "empty.txt"}));

    // Writing does not create missing parent directories; it reports failure instead.
    EXPECT_FALSE(fu->writeStringToFile("x", tmp.file("missing-dir/f.txt")));
    EXPECT_FALSE(fu->writeStringToFile("x", tmp.path()));  // a directory name is no file name

    EXPECT_TRUE(fu->renameFile(target, tmp.file("moved.txt")));
    EXPECT_FALSE(fu->isFileExist(target));
    EXPECT_TRUE(fu->removeFile(tmp.file("moved.txt")));
    EXPECT_FALSE(fu->removeFile(tmp.file("moved.txt")));
}

TEST(FileUtilsTest, ReadsZipEntriesWholeAndRefusesMissingOrDamagedOnes) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    std::string big;
    // The digits come to 88,890 and the commas to 20,000, so the entry is 108,890 bytes long, and
    // nearly every position differs from its surroundings, which would expose chunks that are lost
    // or swapped.
    for (int i = 0; i < 20000; ++i) big += std::to_string(i) + ",";  // spans several read chunks
    std::string archive = tmp.file("mimi.zip");
    writeArchive(archive, "hello", big);

    auto plain = fu->getFileDataFromZip(archive, "plain.txt");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "hello");
    bool ok = false;
    std::vector<uint8_t> packed = fu->getFileDataFromZip(archive, "dir/track.txt", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(packed.begin(), packed.end()), big);

    EXPECT_FALSE(fu->getFileDataFromZip(archive, "nope.txt").has_value());
    // `ok` is still true from the read above, so the failing call has to set it to false and must
    // not leave it untouched.
    fu->getFileDataFromZip(tmp.file("absent.zip"), "plain.txt", &ok);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(fu->writeStringToFile("not a zip at all", tmp.file("junk.zip")));
    EXPECT_FALSE(fu->getFileDataFromZip(tmp.file("junk.zip"), "plain.txt").has_value());

    // Damage the stored entry's bytes: its CRC no longer matches, so the read must fail.
    std::vector<uint8_t> raw = fu->getDataFromFile(archive);
    std::string rawText(raw.begin(), raw.end());
    size_t at = rawText.find("hello");
    ASSERT_NE(at, std::string::npos);
    raw[at] = 'j';
    ASSERT_TRUE(fu->writeDataToFile(raw, archive));
    EXPECT_FALSE(fu->getFileDataFromZip(archive, "plain.txt").has_value());
    // Only the altered entry is refused: each entry is checked by its own CRC, so the other one
    // can still be read.
    EXPECT_TRUE(fu->getFileDataFromZip(archive, "dir/track.txt").has_value());
}

namespace {

// Restores the flusher's interval that a test shortens.
struct SyncIntervalGuard {
    std::chrono::milliseconds saved = FileUtils::getInstance()->deferredSyncInterval();
    ~SyncIntervalGuard() { FileUtils::getInstance()->setDeferredSyncInterval(saved); }
};

// Polls until the file holds `content` or the deadline passes; true when it does.
bool waitForContent(const std::string& path, const std::string& content) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FileUtils::getInstance()->getStringFromFile(path) != content) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(FileUtilsTest, WritesBehindReachTheDiskWithTheNewestContent) {
    TempDataDir tmp;
    SyncIntervalGuard interval;
    auto* fu = FileUtils::getInstance();
    fu->setDeferredSyncInterval(std::chrono::hours(1));  // only the explicit syncs below run
    // Entries still waiting from earlier tests would spoil the counts below, so they are synced
    // first.
    fu->syncDeferredWrites();
    const std::string coins = tmp.file("quzer.txt");
    const std::string money = tmp.file("gameMoney.txt");
    ASSERT_TRUE(fu->writeStringToFile("1", coins));
    // The file receives 501 contents in a row, and only the last, "500", has to survive; the ones
    // in between may be skipped.
    for (int i = 0; i <= 500; ++i) fu->writeStringToFileBehind(std::to_string(i), coins);
    fu->writeStringToFileBehind("7", money);
    EXPECT_LE(fu->deferredWriteCount(), 2u) << "one entry per file, however often it is written";

    fu->syncDeferredWrites();
    EXPECT_EQ(fu->getStringFromFile(coins), "500");
    EXPECT_EQ(fu->getStringFromFile(money), "7");
    EXPECT_EQ(fu->deferredWriteCount(), 0u);
    EXPECT_EQ(listDirectory(tmp.path()), (std::set<std::string>{"quzer.txt", "gameMoney.txt"}))
        << "no temporaries are left behind";

    // Without an explicit flush the background thread writes on its own, the newest last.
    for (int i = 1000; i <= 1200; ++i) fu->writeStringToFileBehind(std::to_string(i), coins);
    // The sync interval is still one hour, so this can pass within five seconds only if writing
    // the content does not wait for that interval.
    EXPECT_TRUE(waitForContent(coins, "1200"));
    fu->flushWritesBehind();
    EXPECT_EQ(fu->getStringFromFile(coins), "1200");
}

TEST(FileUtilsTest, NewerWritesBehindNeverLoseToOlderOnes) {
    // The caller flushing while the background thread writes: once the flush returns, no older
    // content may still be on its way to the file.
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    const std::string coins = tmp.file("quzer.txt");
    for (int i = 0; i < 300; ++i) {
        fu->writeStringToFileBehind(std::to_string(i), coins);
        // A flush follows every third write, at i = 2, 5, 8 and so on up to 299. Each of the 100
        // flushes thus has up to three contents to settle, and the file must then hold exactly the
        // newest.
        if (i % 3 != 2) continue;
        fu->flushWritesBehind();
        ASSERT_EQ(fu->getStringFromFile(coins), std::to_string(i));
    }
}

TEST(FileUtilsTest, FailedWriteBehindIsReportedAndLeavesTheOldFile) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    const std::string coins = tmp.file("quzer.txt");
    ASSERT_TRUE(fu->writeStringToFile("2000", coins));
    // A directory in the file's place cannot be renamed over, and a missing one cannot be
    // written into.
    ASSERT_TRUE(fu->createDirectory(tmp.file("taken.txt")));
    {
        // The capture is limited to this block, so the write that succeeds further down is not
        // part of what it records.
        LogCapture log;
        fu->writeStringToFileBehind("5", tmp.file("missing-dir/quzer.txt"));
        fu->writeStringToFileBehind("6", tmp.file("taken.txt"));
        // Writes behind return before the outcome is known, so the failures come to light only
        // here, and the log is where they are reported.
        fu->syncDeferredWrites();
        EXPECT_TRUE(log.contains(tmp.file("missing-dir/quzer.txt") + " not written"));
        EXPECT_TRUE(log.contains(tmp.file("taken.txt") + " not written"));
        EXPECT_TRUE(log.contains("keeps its old value until the next write"));
    }
    EXPECT_EQ(fu->deferredWriteCount(), 0u) << "a failed write is not retried on its own";
    EXPECT_FALSE(fu->isDirectoryExist(tmp.file("missing-dir")));
    EXPECT_TRUE(fu->isDirectoryExist(tmp.file("taken.txt")));
    // The listing also shows that the failed attempts left no temporary file next to the directory
    // that was in the way.
    EXPECT_EQ(listDirectory(tmp.path()), (std::set<std::string>{"quzer.txt", "taken.txt"}));
    EXPECT_EQ(fu->getStringFromFile(coins), "2000");

    // The next change of a file that can be written again goes through.
    fu->writeStringToFileBehind("2500", coins);
    fu->syncDeferredWrites();
    EXPECT_EQ(fu->getStringFromFile(coins), "2500");
}

TEST(FileUtilsTest, BackgroundFlusherSyncsWritesBehindWithinItsInterval) {
    TempDataDir tmp;
    SyncIntervalGuard interval;
    auto* fu = FileUtils::getInstance();
    fu->setDeferredSyncInterval(std::chrono::milliseconds(10));
    fu->writeStringToFileBehind("2000", tmp.file("quzer.txt"));
    // The deadline stops the polling if the flusher never empties its list; the count is then
    // checked again, so running out of time fails the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fu->deferredWriteCount() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Nothing in this test calls for a flush or a sync, so only the background thread can have
    // brought the count to zero.
    EXPECT_EQ(fu->deferredWriteCount(), 0u);
    EXPECT_EQ(fu->getStringFromFile(tmp.file("quzer.txt")), "2000");
}

TEST(FileUtilsTest, ForkedChildWritesBehindOnItsOwnThread) {
    // The child has no copy of the parent's flusher thread: its writes behind wait for it to
    // flush, and flushing must neither hang nor lose them.
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    fu->writeStringToFileBehind("1", tmp.file("parent.txt"));
    // The background thread has to exist before the fork; otherwise the child would not be in the
    // state this test is about.
    ASSERT_TRUE(waitForContent(tmp.file("parent.txt"), "1"));  // the parent's flusher runs
    fu->flushWritesBehind();
    // Only the calling thread goes on in the child, while memory, including the record that a
    // flusher was started, is copied.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        FileUtils* files = FileUtils::getInstance();
        files->writeStringToFileBehind("2", tmp.file("child.txt"));
        // With no thread to do the writing, the file must not exist yet. If it did, the write
        // would not have been deferred.
        const bool waited = !files->isFileExist(tmp.file("child.txt"));
        files->syncDeferredWrites();
        // The child reports through its exit status, because test failures recorded in its copy of
        // memory would not reach the parent. _exit also skips exit handlers and the remaining
        // tests, which belong to the parent.
        _exit(waited && files->getStringFromFile(tmp.file("child.txt")) == "2" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit status is meaningful only if the child ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fu->getStringFromFile(tmp.file("child.txt")), "2");
    fu->writeStringToFileBehind("3", tmp.file("parent.txt"));
    EXPECT_TRUE(waitForContent(tmp.file("parent.txt"), "3")) << "the parent's flusher still runs";
}

TEST(FileUtilsTest, AnEntryUnpackingBeyondTheCapIsRefusedBeforeItIsRead) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    const std::string archive = tmp.file("mimi.zip");
    // Deflated, the zeros take a few kilobytes: the size must be judged from the directory.
    writeArchive(archive, "hello", std::string(FileUtils::kMaxZipEntryBytes + 1, '\0'));
    // The archive stays under 64 KiB although it unpacks to one byte more than the cap, so its
    // size on disk gives no hint of the trouble.
    EXPECT_LT(fu->getDataFromFile(archive).size(), 64u * 1024);
    LogCapture log;
    EXPECT_FALSE(fu->getFileDataFromZip(archive, "dir/track.txt").has_value());
    EXPECT_TRUE(log.contains("more than the"));
    EXPECT_TRUE(fu->getFileDataFromZip(archive, "plain.txt").has_value());
    // A single entry over the cap makes the whole archive count as unsound, even though plain.txt
    // can still be read from it.
    EXPECT_FALSE(fu->isZipArchiveSound(archive));

    // The cap is inclusive: an entry of exactly kMaxZipEntryBytes has to be accepted, and one byte
    // more is refused.
    writeArchive(archive, "hello", std::string(FileUtils::kMaxZipEntryBytes, 'a'));
    EXPECT_TRUE(fu->getFileDataFromZip(archive, "dir/track.txt").has_value()) << "at the cap";
    EXPECT_TRUE(fu->isZipArchiveSound(archive));
}

TEST(FileUtilsTest, ASoundArchiveReadsWholeAndACutOrDamagedOneDoesNot) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    const std::string archive = tmp.file("mimi.zip");
    std::string big;
    for (int i = 0; i < 20000; ++i) big += std::to_string(i) + ",";
    writeArchive(archive, "hello", big);
    ASSERT_TRUE(fu->isZipArchiveSound(archive));
    const std::vector<uint8_t> whole = fu->getDataFromFile(archive);
    // The cuts range from a single missing byte to an empty file. A zip archive keeps its
    // directory at the end, so even the loss of the last byte has to be noticed.
    for (size_t keep : {whole.size() - 1, whole.size() / 2, size_t{30}, size_t{0}}) {
        ASSERT_TRUE(fu->writeDataToFile(whole.data(), keep, archive));
        EXPECT_FALSE(fu->isZipArchiveSound(archive)) << "cut to " << keep;
    }
    // The file on disk was cut down to nothing by the loop, so the damaged version starts from the
    // copy in memory.
    std::vector<uint8_t> damaged = whole;
    std::string text(damaged.begin(), damaged.end());
    // The text has the same bytes as the vector, so an offset found in one is valid in the other.
    damaged[text.find("hello")] = 'j';
    ASSERT_TRUE(fu->writeDataToFile(damaged, archive));
    EXPECT_FALSE(fu->isZipArchiveSound(archive)) << "a stored entry with a wrong CRC";
    EXPECT_FALSE(fu->isZipArchiveSound(tmp.file("absent.zip")));
}

TEST(FileUtilsTest, TheGamesDirectoriesAndFilesAreItsOwnersAlone) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    const auto modeOf = [](const std::string& path) {
        // A failed stat returns 01000, a value outside the 0777 mask, so a missing file cannot
        // match an expected mode.
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
    };
    fu->setWritablePath(tmp.file("made/data"));
    LogCapture quiet;
    const std::string dir = fu->getWritablePath();
    // The parent directory created along the way has to be as private as the data directory
    // itself.
    EXPECT_EQ(modeOf(tmp.file("made")), 0700u);
    EXPECT_EQ(modeOf(dir), 0700u);
    ASSERT_TRUE(fu->writeStringToFile("5", dir + "quzer.txt"));
    // Direct writes and writes behind are both checked, so that neither way of writing leaves a
    // file with wider permissions.
    fu->writeStringToFileBehind("7", dir + "quzopl.txt");
    fu->flushWritesBehind();
    EXPECT_EQ(modeOf(dir + "quzer.txt"), 0600u);
    EXPECT_EQ(modeOf(dir + "quzopl.txt"), 0600u);
    EXPECT_TRUE(quiet.lines().empty());

    // An existing directory others may write to: used, with one warning however often asked.
    ASSERT_EQ(mkdir(tmp.file("shared").c_str(), 0700), 0);
    // The umask can take bits away from the mode given to mkdir, so the wide permissions are set
    // by a separate chmod.
    ASSERT_EQ(chmod(tmp.file("shared").c_str(), 0777), 0);
    LogCapture log;
    // The path is set again on each of the three rounds, yet only one warning may appear, so
    // setting the same directory anew must not reset the memory of having warned.
    for (int i = 0; i < 3; ++i) {
        fu->setWritablePath(tmp.file("shared"));
        EXPECT_EQ(fu->getWritablePath(), tmp.file("shared/"));
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("written by other users"), std::string::npos);
    EXPECT_EQ(modeOf(tmp.file("shared")), 0777u) << "the player's own choice is left alone";
}

TEST(FileUtilsTest, TemporariesOfEndedWritersAreRemovedAtStart) {
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    // A child that exits at once supplies a process number that was real and is now free.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Until it has been waited for, an ended child still occupies its process number and could
    // pass for a running writer.
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    // The parent process serves as a writer that is alive but is not this process.
    const std::string alive = std::to_string(getppid());
    const std::string mine = std::to_string(getpid());
    // Only the first two names have all it takes: a file name, ".tmp.", the number of an ended
    // process and a counter. The others belong to a running process, have letters where the number
    // should be, are ordinary files, or have nothing in front of "tmp.", and must stay.
    for (const std::string& name : std::vector<std::string>{
             "quzer.txt.tmp." + dead + ".0", "UserDefault.sqlite.tmp." + dead + ".17",
             "quzer.txt.tmp." + alive + ".2", "quzer.txt.tmp." + mine + ".3", "notes.tmp.abc.1",
             "quzer.txt", "tmp." + dead + ".1"}) {
        ASSERT_TRUE(fu->writeStringToFile("1", tmp.file(name)));
    }
    LogCapture log;
    EXPECT_EQ(fu->removeStaleTemporaries(tmp.path()), 2);
    EXPECT_EQ(
        listDirectory(tmp.path()),
        (std::set<std::string>{"quzer.txt.tmp." + alive + ".2", "quzer.txt.tmp." + mine + ".3",
                               "notes.tmp.abc.1", "quzer.txt", "tmp." + dead + ".1"}));
    EXPECT_TRUE(log.contains("removed 2 unfinished temporary files"));
    // A directory that does not exist counts as having nothing to remove and is not an error.
    EXPECT_EQ(fu->removeStaleTemporaries(tmp.file("absent")), 0);
}
