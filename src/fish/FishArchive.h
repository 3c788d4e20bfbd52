#pragma once

// Access to the data archive "mimi.zip" for the fish tables, and the one way those tables end
// the program when data they cannot do without is missing.

#include <functional>
#include <string>

class FishArchive {
  public:
    // Reads one entry of the archive whole. False (and out untouched) when the archive or the
    // entry cannot be read.
    static bool ReadEntry(const std::string& entry, std::string& out);
    // ReadEntry for a fish table: a failure is logged as "<table> data: cannot read <entry> from
    // <archive>".
    static bool ReadTable(const std::string& entry, const char* table, std::string& out);

    // The archive read by ReadEntry: the writable directory's "mimi.zip" unless set (tests,
    // tools). An empty path restores the default.
    static void SetArchivePath(const std::string& path);
    static std::string ArchivePath();

    // Missing data the game cannot run without: logs one line naming it and ends the program
    // with a non-zero status through the exit handler. Tests install a handler that records
    // the status and returns; the loader then gives up on its table.
    static void Fail(const std::string& what);
    using ExitHandler = std::function<void(int status)>;
    static void SetExitHandler(ExitHandler handler);  // null restores std::exit
};
