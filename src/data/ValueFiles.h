#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

// The player's value files (one decimal int per file, no newline) kept in memory, keyed by the
// file's full path so that another data directory never sees these values. The first read of a
// path goes to the file; every later read, and every write, is served from memory, and writes go
// to the disk behind the game (FileUtils::writeStringToFileBehind). The game owns its data
// directory while it runs: a file changed behind its back is seen only after reload().
class ValueFiles {
  public:
    // The remembered value, else the file's: its first line read as a decimal number (stopping
    // at the first character that is not part of it, clamped to int; garbled or empty content
    // reads 0). A missing file gets `fallback` written and reads it; a file that exists but
    // cannot be read (permissions, a directory in its place) keeps what it holds and reads
    // `fallback`.
    int read(const std::string& path, int fallback);
    // True when the value is remembered or the file is there (readable or not).
    bool exists(const std::string& path);
    // Seen by every later read at once; written to the file behind.
    void write(const std::string& path, int value);
    // Writes what is still pending and forgets every remembered value: the next reads go to the
    // files again.
    void reload();

  private:
    static int readFromDisk(const std::string& path, int fallback);

    std::mutex _mutex;
    std::unordered_map<std::string, int> _values;
};
