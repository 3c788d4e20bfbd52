/*
 * Answers name lookups from the shared texture and frame caches, returning null for an empty name
 * before any cache is touched.
 */
#include "tide/scene/ResourceLookup.h"

#include "tide/resources/FileUtils.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"

namespace tide {

Texture2D* findTexture(const std::string& filename) {
    if (filename.empty()) return nullptr;
    return TextureCache::getInstance()->addImage(filename);
}

SpriteFrame* findSpriteFrame(const std::string& frameName) {
    if (frameName.empty()) return nullptr;
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
}

SpriteFrame* findPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    if (FileUtils::getInstance()->isFileExist(name)) {
        if (Texture2D* texture = findTexture(name)) {
            return SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
        }
        // A file that exists but doesn't load ends the search here; the sheet frames are not tried
        // as well.
        return nullptr;
    }
    return findSpriteFrame(name);
}

}  // namespace tide
