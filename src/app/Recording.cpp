/*
 * Writes a run to a file of binary records and reads it back. The file is the magic text and a
 * version, then records of one kind byte, a 32-bit length and a payload of that length.
 * RecordingWriter::open writes the header and the start record, which must come first; reply,
 * digest and end build payloads that record appends. Recording::load walks the same frames and
 * decodes each payload through Fields. Writer and reader agree only by field order, so a change to
 * one side needs the same change on the other.
 */
#include "app/Recording.h"

#include <sys/stat.h>

#include <cstring>

namespace {

const char kMagic[] = "DEEPSHOT RECORDING\n";
// Leaves out the terminating zero, which is not written to the file.
constexpr size_t kMagicBytes = sizeof kMagic - 1;

enum Kind : std::uint8_t { kStart = 'S', kReply = 'R', kDigest = 'D', kEnd = 'E' };

// Lowest byte first whatever the machine's own order: 600 (0x258) is written as 58 02 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
// The length goes first, so the text may hold any bytes, zeros and line breaks included.
void putText(std::string& out, const std::string& text) {
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// Reads little-endian fields from a record; any read past its end marks it bad.
class Fields {
  public:
    Fields(const char* data, size_t size) : _data(data), _size(size) {}
    std::uint64_t number(int bytes) {
        // `_at` never passes `_size`, so the subtraction cannot wrap. Comparing what is left,
        // rather than adding to `_at`, keeps the check sound for large lengths too.
        if (_size - _at < static_cast<size_t>(bytes)) return fail();
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(_data[_at + i])) << (8 * i);
        _at += bytes;
        return v;
    }
    std::uint32_t u32() { return static_cast<std::uint32_t>(number(4)); }
    std::uint64_t u64() { return number(8); }
    std::string text() {
        const std::uint32_t n = u32();
        if (!_ok || _size - _at < n) return fail(), std::string();
        std::string s(_data + _at, n);
        _at += n;
        return s;
    }
    // Every byte read, none missing.
    bool complete() const { return _ok && _at == _size; }
    bool good() const { return _ok; }

  private:
    // Moving to the end makes every later read fail as well, so a caller can read a whole run of
    // fields and ask once, through complete(), whether they were all there.
    std::uint64_t fail() {
        _ok = false;
        _at = _size;
        return 0;
    }
    const char* _data;
    size_t _size;
    size_t _at = 0;
    bool _ok = true;
};

// The fields must stand in the order readStart takes them. Each list is preceded by its count.
std::string startPayload(const Recording& r) {
    std::string p;
    putU64(p, r.seed);
    putU32(p, static_cast<std::uint32_t>(r.clock));
    putU32(p, r.autoplay ? 1 : 0);
    putU32(p, static_cast<std::uint32_t>(r.autoplayRoute.size()));
    for (const std::string& step : r.autoplayRoute) putText(p, step);
    // Shifted by one so that 0 can mean no limit: a limit of 0 is stored as 1, a limit of 600 as
    // 601.
    putU32(p, r.frameLimit ? static_cast<std::uint32_t>(*r.frameLimit) + 1 : 0);
    putU32(p, static_cast<std::uint32_t>(r.windowWidth));
    putU32(p, static_cast<std::uint32_t>(r.windowHeight));
    putU32(p, r.headless ? 1 : 0);
    putU32(p, static_cast<std::uint32_t>(r.settings.size()));
    for (const auto& [key, value] : r.settings) putText(p, key), putText(p, value);
    putU32(p, static_cast<std::uint32_t>(r.files.size()));
    for (const auto& [name, bytes] : r.files) putText(p, name), putText(p, bytes);
    return p;
}

bool readStart(Fields& f, Recording* r) {
    r->seed = f.u64();
    r->clock = static_cast<int>(f.u32());
    r->autoplay = f.u32() != 0;
    const std::uint32_t steps = f.u32();
    // The good() test ends the loop at the first failed read, so a damaged count of billions does
    // not keep it running.
    for (std::uint32_t i = 0; i < steps && f.good(); ++i)
        r->autoplayRoute.push_back(f.text());
    const std::uint32_t limit = f.u32();
    if (limit > 0) r->frameLimit = static_cast<int>(limit - 1);
    r->windowWidth = static_cast<int>(f.u32());
    r->windowHeight = static_cast<int>(f.u32());
    r->headless = f.u32() != 0;
    const std::uint32_t settings = f.u32();
    for (std::uint32_t i = 0; i < settings && f.good(); ++i) {
        // The key is read in a statement of its own because it comes first in the record; within
        // one assignment the order would be less plain.
        std::string key = f.text();
        r->settings[key] = f.text();
    }
    const std::uint32_t files = f.u32();
    for (std::uint32_t i = 0; i < files && f.good(); ++i) {
        std::string name = f.text();
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            return false;  // a replay writes files only inside its own directory
        r->files[name] = f.text();
    }
    // Leftover bytes count as damage, just as missing ones do. The window must be 1 to 16384 on
    // each side.
    return f.complete() && r->windowWidth > 0 && r->windowHeight > 0 &&
           r->windowWidth <= 16384 && r->windowHeight <= 16384;
}

}  // namespace

// `out` is reset first and filled as records are read, so after a refusal it may hold part of a
// recording and must not be used.
bool Recording::load(const std::string& path, Recording* out, std::string* error) {
    *out = Recording();
    const auto refuse = [&](const std::string& why) {
        *error = path + " " + why;
        return false;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return refuse("cannot be read");
    // Tested before opening, because fopen on a named pipe could wait for a writer.
    if (!S_ISREG(info.st_mode)) return refuse("is not a file");
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
        return refuse("is larger than a recording may be (" +
                      std::to_string(kMaxFileBytes >> 20) + " MiB)");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return refuse("cannot be read");
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // The file may have become shorter since stat; only the bytes really read are parsed.
    bytes.resize(got);

    if (bytes.size() < kMagicBytes || bytes.compare(0, kMagicBytes, kMagic) != 0)
        return refuse("is not a Deepshot recording");
    Fields header(bytes.data() + kMagicBytes, bytes.size() - kMagicBytes);
    const std::uint32_t version = header.u32();
    // Comes before the version test: a header too short reads as version 0 and would otherwise be
    // reported as a wrong version.
    if (bytes.size() < kMagicBytes + 4) return refuse("is cut off in its header");
    if (version != kVersion)
        return refuse("is a recording of version " + std::to_string(version) +
                      "; this game replays version " + std::to_string(kVersion));

    size_t at = kMagicBytes + 4;
    bool started = false;
    while (at < bytes.size()) {
        // A record cut short by a crash can only be the last: what was whole before it stands.
        if (bytes.size() - at < 5) break;
        Fields head(bytes.data() + at, 5);
        const auto kind = static_cast<std::uint8_t>(head.number(1));
        const std::uint32_t length = head.u32();
        // Tested before the torn-record check below, so an absurd length is refused as damage
        // instead of passing for a record cut short.
        if (length > kMaxRecordBytes) return refuse("holds a record larger than a recording may");
        // At least 5 bytes remain here, so the subtraction cannot wrap. A digest needs 12 payload
        // bytes; if only 7 follow its head, reading stops and the earlier records are kept.
        if (bytes.size() - at - 5 < length) break;
        Fields f(bytes.data() + at + 5, length);
        at += 5 + length;
        if (!started && kind != kStart) return refuse("does not begin with the run's start");
        bool whole = false;
        switch (kind) {
            case kStart:
                if (started) return refuse("has two starts");
                whole = readStart(f, out);
                started = true;
                break;
            case kReply: {
                Reply r;
                r.frame = static_cast<int>(f.u32());
                r.url = f.text();
                r.succeed = f.u32() != 0;
                r.code = static_cast<long>(f.u32());
                r.body = f.text();
                r.error = f.text();
                whole = f.complete();
                out->replies.push_back(std::move(r));
                break;
            }
            case kDigest: {
                Digest d;
                d.frame = static_cast<int>(f.u32());
                d.value = f.u64();
                whole = f.complete();
                out->digests.push_back(d);
                break;
            }
            case kEnd:
                out->endFrame = static_cast<int>(f.u32());
                whole = f.complete();
                break;
            default:
                return refuse("holds a record of an unknown kind");
        }
        // The payload had its full length but its fields did not fill it exactly. That is no torn
        // tail, so the whole file is refused.
        if (!whole) return refuse("holds a damaged record");
    }
    // A torn start record leaves the loop early and ends here: without a start there is nothing to
    // replay.
    if (!started) return refuse("is cut off before the run's start");
    return true;
}

RecordingWriter::~RecordingWriter() {
    close();
}

void RecordingWriter::close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

// A recording still open is closed first, without an end record.
bool RecordingWriter::open(const std::string& path, const Recording& start) {
    if (_file) std::fclose(_file);
    _path = path;
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) return false;
    std::string header(kMagic, kMagicBytes);
    putU32(header, Recording::kVersion);
    std::fwrite(header.data(), 1, header.size(), _file);
    record(kStart, startPayload(start));
    // record() drops the file when a write fails, so this also reports a start that could not be
    // written.
    return _file != nullptr;
}

void RecordingWriter::reply(const Recording::Reply& r) {
    std::string p;
    putU32(p, static_cast<std::uint32_t>(r.frame));
    putText(p, r.url);
    putU32(p, r.succeed ? 1 : 0);
    putU32(p, static_cast<std::uint32_t>(r.code));
    putText(p, r.body);
    putText(p, r.error);
    record(kReply, p);
}

void RecordingWriter::digest(const Recording::Digest& d) {
    std::string p;
    putU32(p, static_cast<std::uint32_t>(d.frame));
    putU64(p, d.value);
    record(kDigest, p);
}

// Only appends the record; the file stays open until close().
void RecordingWriter::end(int frames) {
    std::string p;
    putU32(p, static_cast<std::uint32_t>(frames));
    record(kEnd, p);
}

// Does nothing once the file is closed, so callers need not check isOpen(). A digest takes 17
// bytes: 'D', the length 12 in four bytes, then the frame in four and the value in eight.
void RecordingWriter::record(std::uint8_t kind, const std::string& payload) {
    if (!_file) return;
    std::string head(1, static_cast<char>(kind));
    putU32(head, static_cast<std::uint32_t>(payload.size()));
    const bool written = std::fwrite(head.data(), 1, head.size(), _file) == head.size() &&
                         std::fwrite(payload.data(), 1, payload.size(), _file) == payload.size() &&
                         std::fflush(_file) == 0;
    if (!written) {
        // A full disk: the recording stops where it was whole rather than tearing later records.
        std::fclose(_file);
        _file = nullptr;
    }
}

std::uint64_t recordingDigest(const std::string& state) {
    std::uint64_t h = 14695981039346656037ull;
    // The unsigned char matters: a signed one would extend bytes above 127 and give another hash
    // on platforms where char is signed.
    for (unsigned char c : state) h = (h ^ c) * 1099511628211ull;
    return h;
}
