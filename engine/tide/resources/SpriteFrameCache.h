#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "tide/base/Ref.h"

namespace tide {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, filled from our sheet plists (docs/formats.md). Frame names are global:
// a later sheet that reuses a name replaces the earlier frame.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // Loads the sheet and its texture (metadata textureFileName, relative to the plist's folder;
    // the plist's own name with ".png" when the sheet names none). Loading a sheet twice is a
    // no-op. Frames that do not fit inside the texture are skipped with a log line.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given by file name or already loaded.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames the sheet added (those not replaced since by another sheet).
    void removeSpriteFramesFromFile(const std::string& plist);

    // Null, with a log line naming the frame, when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

  private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& plist) const;
    void loadSheet(const std::string& key, const std::string& plist, Texture2D* texture,
                   const std::string& textureFileName);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // full path of the sheet that added it; empty when added by hand
    };
    std::unordered_map<std::string, Entry> _frames;
    // Full path of each loaded sheet -> the frame names it added.
    std::unordered_map<std::string, std::vector<std::string>> _sheets;
};

}  // namespace tide
