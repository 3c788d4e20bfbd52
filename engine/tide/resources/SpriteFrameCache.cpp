/*
 * Turns sheet plists into named frames, using two maps: frames by name, each tagged with the sheet
 * that supplied it, and the names each loaded sheet added. The three loading calls differ only in
 * how the texture is chosen and meet in loadSheet, which reads the plist, finds the texture, then
 * checks and stores the frames one by one. Unloading a sheet walks its name list and uses the tag
 * to spare frames that have since come from elsewhere.
 */
#include "tide/resources/SpriteFrameCache.h"

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"
#include "tide/resources/Plist.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"

namespace tide {

namespace {

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "ui.v2/sheet" becomes "ui.v2/sheet.png",
    // while "ui/sheet.plist" becomes "ui/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".png";
    }
    return path.substr(0, dot) + ".png";
}

// The texture area a frame occupies: a rotated frame lies turned, height by width.
bool fitsInside(const Rect& rect, bool rotated, const Texture2D* texture) {
    // A rotated 30x50 frame at (100,0) covers x 100 to 150 and y 0 to 30, so the texture must be
    // at least 150 wide and 30 high.
    float w = rotated ? rect.size.height : rect.size.width;
    float h = rotated ? rect.size.width : rect.size.height;
    return rect.origin.x >= 0 && rect.origin.y >= 0 && w > 0 && h > 0 &&
           rect.origin.x + w <= texture->getPixelsWide() &&
           rect.origin.y + h <= texture->getPixelsHigh();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

// A plist that cannot be found keeps its given name as key, so loadSheet still has a path to try
// and to fail on.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    loadSheet(sheetKey(plist), plist, nullptr, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFileName) {
    loadSheet(sheetKey(plist), plist, nullptr, textureFileName);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("sprite sheet %s: no texture", plist.c_str());
        return;
    }
    loadSheet(sheetKey(plist), plist, texture, "");
}

void SpriteFrameCache::loadSheet(const std::string& key, const std::string& plist,
                                 Texture2D* texture, const std::string& textureFileName) {
    // A sheet is recorded only after its frames and texture are found, so a load that fails before
    // then can be tried again.
    if (_sheets.count(key)) return;
    ValueMap doc = readPlistFile(key);
    auto framesIt = doc.find("frames");
    if (framesIt == doc.end() || framesIt->second.getType() != Value::Type::MAP) {
        log("sprite sheet %s: missing or without frames", plist.c_str());
        return;
    }
    if (!texture) {
        // A name passed by the caller is used as it stands. One from the metadata is taken from
        // the plist's folder: "art/ui.plist" naming "ui_hd.png" gives "art/ui_hd.png".
        std::string textureName = textureFileName;
        if (textureName.empty()) {
            auto metaIt = doc.find("metadata");
            if (metaIt != doc.end()) {
                const ValueMap& meta = metaIt->second.asValueMap();
                auto nameIt = meta.find("textureFileName");
                if (nameIt != meta.end())
                    textureName = directoryOf(key) + nameIt->second.asString();
            }
            if (textureName.empty()) textureName = withPngExtension(key);
        }
        texture = TextureCache::getInstance()->addImage(textureName);
        if (!texture) {
            log("sprite sheet %s: cannot load its texture %s", plist.c_str(), textureName.c_str());
            return;
        }
    }

    // Recorded before the loop, so a sheet counts as loaded even when every one of its frames is
    // skipped.
    std::vector<std::string>& names = _sheets[key];
    for (const auto& entry : framesIt->second.asValueMap()) {
        const ValueMap& f = entry.second.asValueMap();
        auto get = [&f](const char* k) -> const Value& {
            auto it = f.find(k);
            return it == f.end() ? Value::Null : it->second;
        };
        // Unreadable or absent frame text gives a zero rect, which fitsInside refuses because its
        // sides must be above zero.
        Rect rect = rectFromString(get("frame").asString());
        bool rotated = get("rotated").asBool();
        if (!fitsInside(rect, rotated, texture)) {
            log("sprite sheet %s: frame %s lies outside its texture", plist.c_str(),
                entry.first.c_str());
            continue;
        }
        // Made without the autorelease pool: a sheet may hold hundreds of frames.
        RefPtr<SpriteFrame> frame(new SpriteFrame());
        frame->release();
        if (!frame->init(texture, rect, rotated, pointFromString(get("offset").asString()),
                         sizeFromString(get("sourceSize").asString()))) {
            continue;
        }
        // Replacing a name drops only the cache's reference to the earlier frame; a holder
        // elsewhere keeps it alive.
        _frames[entry.first] = Entry{frame, key};
        names.push_back(entry.first);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _sheets.count(sheetKey(plist)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _sheets.find(sheetKey(plist));
    if (it == _sheets.end()) return;
    for (const auto& name : it->second) {
        auto frameIt = _frames.find(name);
        // If sheet A added "hero" and sheet B replaced it, the entry is tagged B, so removing A
        // leaves it alone. Names already removed by hand are simply not found.
        if (frameIt != _frames.end() && frameIt->second.sheet == it->first) _frames.erase(frameIt);
    }
    _sheets.erase(it);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        log("sprite frame not found: %s", name.c_str());
        MissingAssets::record(MissingAssets::Kind::SpriteFrame, name);
        return nullptr;
    }
    // The cache keeps its reference, so a caller that needs the frame after it is removed here
    // must retain it.
    return it->second.frame.get();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // The empty tag differs from a loaded sheet's path, so unloading a sheet does not take a frame
    // added by hand, even under a name it once supplied.
    _frames[name] = Entry{frame, ""};
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _frames.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of one is the cache's own RefPtr; a raw pointer kept without a retain does not
        // protect the frame.
        bool unused = it->second.frame->getReferenceCount() == 1;
        it = unused ? _frames.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _sheets.clear();
}

}  // namespace tide
