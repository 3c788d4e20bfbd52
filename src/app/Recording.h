#pragma once

// A run's recording: what the run started from and what reached it from outside, so that a replay
// repeats it frame for frame. The file (docs/formats.md) is a header and a sequence of records,
// appended as the run goes and flushed one by one, so a crash keeps all but the record it tore;
// reading ignores such a torn last record. Anything else that is not a recording of this version
// (another version, a file cut inside its start, garbage, more than kMaxFileBytes) is refused
// with one sentence saying why.

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Recording {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
    static constexpr std::uint32_t kMaxRecordBytes = 64u << 20;
    // Frames between two digests of the game's state.
    static constexpr int kDigestEvery = 600;

    // The start.
    std::uint64_t seed = 0;
    int clock = 0;  // the game clock's first second
    bool autoplay = false;
    std::vector<std::string> autoplayRoute;
    std::optional<int> frameLimit;
    int windowWidth = 1024, windowHeight = 576;
    bool headless = true;
    std::map<std::string, std::string> settings;  // every setting in force
    std::map<std::string, std::string> files;     // the data directory: file name to bytes

    struct Reply {
        int frame = 0;  // the frame it was delivered in
        std::string url;
        bool succeed = false;
        long code = 0;
        std::string body;
        std::string error;
    };
    std::vector<Reply> replies;

    struct Digest {
        int frame = 0;
        std::uint64_t value = 0;
    };
    std::vector<Digest> digests;

    std::optional<int> endFrame;  // absent when the run did not end cleanly

    // Reads `path`; false and one sentence in `error` when it is not a usable recording.
    static bool load(const std::string& path, Recording* out, std::string* error);
};

// Appends a recording to its file as the run goes, each record written and flushed whole.
class RecordingWriter {
  public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates (or replaces) `path` with the header and the start; false when it cannot.
    bool open(const std::string& path, const Recording& start);
    void reply(const Recording::Reply& reply);
    void digest(const Recording::Digest& digest);
    void end(int frames);
    void close();
    bool isOpen() const { return _file != nullptr; }
    const std::string& path() const { return _path; }

  private:
    void record(std::uint8_t kind, const std::string& payload);

    std::FILE* _file = nullptr;
    std::string _path;
};

// The game state a digest covers: the play figures and the clock, hashed (FNV-1a, 64 bits).
std::uint64_t recordingDigest(const std::string& state);
