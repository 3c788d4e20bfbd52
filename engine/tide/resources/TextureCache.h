#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "tide/base/MainThreadQueue.h"
#include "tide/base/Ref.h"

namespace tide {

class Image;
class Texture2D;

// Textures by file. The key of a texture loaded from a file is its full path, so the same
// picture reached by different names is loaded once; lookups and removals accept either the name
// as the game writes it or the full path. Used on the main thread only, except for its own loader
// thread, which only decodes and never touches the cache.
class TextureCache {
  public:
    using LoadCallback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();
    ~TextureCache();

    // Decodes the file now; null (and a log line) when it is missing or not a picture.
    Texture2D* addImage(const std::string& filename);
    // A texture made from pixels in memory, under a key of the caller's choosing.
    Texture2D* addImage(Image* image, const std::string& key);

    // Decodes the file on the loader thread; `callback` runs on the main thread in a later frame
    // (the Director drains the main-thread queue), with the texture or null on failure. It never
    // runs inside this call, even when the texture is already cached.
    void addImageAsync(const std::string& filename, LoadCallback callback);
    // Loads not yet finished or not yet delivered.
    size_t pendingAsyncLoads() const { return _pendingByPath.size(); }

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

  private:
    TextureCache();
    std::string keyFor(const std::string& name) const;
    // Caches a texture made by init from the image (copying its pixels, or taking those of an
    // image decoded only for it).
    Texture2D* add(Image* image, const std::string& key, bool (Texture2D::*init)(Image*));
    // Remembers where a texture came from and applies the pixel policy to it.
    static void keepSource(Texture2D* texture, const std::string& path);
    void loaderLoop();
    void finishAsync(const std::string& path, Image* image);

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    // Callbacks waiting per full path; one decode serves every request for the same file.
    std::unordered_map<std::string, std::vector<LoadCallback>> _pendingByPath;

    std::mutex _queueMutex;
    std::condition_variable _queueCv;
    std::deque<std::pair<std::string, MainThreadQueue::Ticket>> _queue;  // path, completion
    bool _stopping = false;
    std::thread _loader;
};

}  // namespace tide
