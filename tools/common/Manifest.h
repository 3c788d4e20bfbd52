#pragma once

// The asset manifest: every name the game asks for, which sheet or file holds it and how it is
// made. Text files, one asset per line (tools/assetgen/manifest/README.md describes the format).
// Shared by the content tools and the tests; it depends on the standard library only.

#include <map>
#include <string>
#include <vector>

namespace content {

enum class AssetType { File, Frame, Font, Sheet, Particle, Sound, Music };

const char* assetTypeName(AssetType type);

struct ManifestEntry {
    AssetType type = AssetType::File;
    std::string name;    // exactly the name the game asks for
    std::string holder;  // the sheet plist of a frame, the texture of a sheet, "-" otherwise
    std::string drawer;  // the generator that makes it
    std::map<std::string, std::string> params;
    std::string source;  // "file:line" of the line it came from, for messages
    int index = -1;      // the number a "{a..b}" range gave this entry, -1 without a range

    bool has(const std::string& key) const { return params.count(key) != 0; }
    std::string param(const std::string& key, const std::string& fallback = "") const;
    int intParam(const std::string& key, int fallback = 0) const;
    double realParam(const std::string& key, double fallback = 0.0) const;
    // "WxH" values such as glyph=24x38; false when absent or malformed.
    bool sizeParam(const std::string& key, int& width, int& height) const;
};

class Manifest {
  public:
    // Parses one manifest text; errors are collected, good lines are kept.
    void parse(const std::string& text, const std::string& sourceName);
    // Reads one file, or every "*.txt" of a folder in name order.
    bool readFile(const std::string& path);
    bool readDirectory(const std::string& dir);

    const std::vector<ManifestEntry>& entries() const { return _entries; }
    const std::vector<std::string>& errors() const { return _errors; }

    std::vector<const ManifestEntry*> ofType(AssetType type) const;
    // The frames a sheet holds, in manifest order.
    std::vector<const ManifestEntry*> framesOf(const std::string& sheetPlist) const;
    const ManifestEntry* find(AssetType type, const std::string& name) const;

  private:
    void add(ManifestEntry entry);

    std::vector<ManifestEntry> _entries;
    std::vector<std::string> _errors;
};

}  // namespace content
