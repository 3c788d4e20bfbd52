#pragma once

// Shared set-up of the fish table tests: empty stores, a recorded exit handler, a log capture
// and small archives written on the spot.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Random.h"
#include "fish/FishArchive.h"
#include "fish/FishLineup.h"
#include "fish/FishRandSwatch.h"
#include "fish/FishScript.h"
#include "fish/FishTrack.h"
#include "support/TempDataDir.h"
#include "tide/base/Log.h"

// Joins lines with CR LF, the files' own line ends.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class FishTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearStores();
        exitStatuses.clear();
        logLines.clear();
        FishArchive::SetExitHandler([this](int status) { exitStatuses.push_back(status); });
        tide::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        useMemoryIndex();
        Random::seed(1234);
    }

    void TearDown() override {
        clearStores();
        FishArchive::SetExitHandler(nullptr);
        FishArchive::SetArchivePath("");
        tide::setLogSink(nullptr);
        FishLineup::SetIndexStore(nullptr, nullptr);
        if (!archivePath.empty()) std::remove(archivePath.c_str());
    }

    // Keeps the lineup rotation's position in lineupIndex instead of the preferences.
    void useMemoryIndex(int start = 0) {
        lineupIndex = start;
        FishLineup::SetIndexStore([this] { return lineupIndex; },
                                  [this](int v) { lineupIndex = v; });
    }

    static void clearStores() {
        FishTrack::ClearAll();
        FishScript::ClearAll();
        FishLineup::ClearAll();
        FishRandSwatch::ClearAll();
    }

    // Writes a zip holding the given entries and points the fish tables at it.
    void useArchive(const std::map<std::string, std::string>& entries) {
        if (!archivePath.empty()) std::remove(archivePath.c_str());  // the one it replaces
        char name[] = "/tmp/fishtables-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        archivePath = name;
        int error = 0;
        zip_t* zip = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        for (const auto& entry : entries) {
            zip_source_t* src = zip_source_buffer(zip, entry.second.data(), entry.second.size(), 0);
            ASSERT_GE(zip_file_add(zip, entry.first.c_str(), src, 0), 0);
        }
        ASSERT_EQ(zip_close(zip), 0);
        FishArchive::SetArchivePath(archivePath);
    }

    bool logged(const std::string& needle) const {
        for (const std::string& line : logLines)
            if (line.find(needle) != std::string::npos) return true;
        return false;
    }

    // An empty data directory: without an archive of their own the tables must find none, not the
    // mimi.zip a real run of the game left in the player's data directory.
    deepshot::test::TempDataDir data;
    std::vector<int> exitStatuses;
    std::vector<std::string> logLines;
    std::string archivePath;
    int lineupIndex = 0;
};
