#pragma once

#include <string>

namespace tide {

class SpriteFrame;
class Texture2D;

// How node types find pictures by name: files through the texture cache, frames through the
// sprite-frame cache. Null (after a logged line) when nothing has that name.
Texture2D* findTexture(const std::string& filename);
SpriteFrame* findSpriteFrame(const std::string& frameName);
// A file when one exists, else a sheet frame of the same name (as a frame covering the texture).
SpriteFrame* findPicture(const std::string& name);

}  // namespace tide
