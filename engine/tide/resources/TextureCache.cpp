/*
 * Maps keys to shared textures, loading them either at once or through one background thread. An
 * asynchronous request registers its callback by path and queues the path; loaderLoop decodes it
 * and posts the image back, and finishAsync makes the texture, caches it and runs the callbacks.
 * The texture map and the waiting callbacks are touched without a lock, so they belong to the main
 * thread, while the mutex guards the queue and the stop flag.
 */
#include "tide/resources/TextureCache.h"

#include <memory>

#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Image.h"
#include "tide/resources/MissingAssets.h"
#include "tide/resources/Texture2D.h"

namespace tide {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

TextureCache::TextureCache() {
    // The queue must outlive the loader thread, which posts to it: constructing it first makes
    // it be destroyed after us.
    MainThreadQueue::getInstance();
}

TextureCache::~TextureCache() {
    {
        // Setting the flag under the mutex keeps it from falling between the loader's test of its
        // condition and its sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(_queueMutex);
        _stopping = true;
    }
    _queueCv.notify_all();
    // With no asynchronous load there is no thread to join; otherwise this waits for a decode in
    // progress to end.
    if (_loader.joinable()) _loader.join();
}

void TextureCache::keepSource(Texture2D* texture, const std::string& path) {
    texture->setSourceFile(path);
    if (Texture2D::pixelPolicy() == Texture2D::PixelPolicy::ReleaseAtOnce) texture->releasePixels();
}

// An unresolved name serves as its own key, so a missing file still has a key to fail under and to
// keep its callbacks by.
std::string TextureCache::keyFor(const std::string& name) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    std::string key = keyFor(filename);
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    RefPtr<Image> image(new Image());
    image->release();  // the RefPtr holds the only reference
    if (!image->initWithImageFile(key)) {
        log("texture: cannot load %s", filename.c_str());
        MissingAssets::record(MissingAssets::Kind::File, filename);
        return nullptr;
    }
    Texture2D* texture = add(image.get(), key, &Texture2D::initWithImageTakingPixels);
    if (texture) keepSource(texture, key);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    return add(image, key, &Texture2D::initWithImage);
}

// The first texture under a key wins: a later image with the same key is ignored and the cached
// texture returned. The result is borrowed from the cache, so a caller that keeps it needs its own
// reference.
Texture2D* TextureCache::add(Image* image, const std::string& key,
                             bool (Texture2D::*init)(Image*)) {
    if (!image || key.empty()) return nullptr;
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second.get();
    auto* texture = new Texture2D();
    if (!(texture->*init)(image)) {
        texture->release();
        return nullptr;
    }
    _textures[key] = texture;
    texture->release();  // the cache's RefPtr now holds the only reference
    return texture;
}

void TextureCache::addImageAsync(const std::string& filename, LoadCallback callback) {
    std::string key = keyFor(filename);
    if (Texture2D* cached = getTextureForKey(key)) {
        // Keeps the texture alive until the task runs, even if it is removed from the cache
        // meanwhile.
        RefPtr<Texture2D> hold(cached);
        MainThreadQueue::getInstance().post([hold, callback] {
            if (callback) callback(hold.get());
        });
        return;
    }
    auto& waiting = _pendingByPath[key];
    waiting.push_back(std::move(callback));
    // Three requests for one path before delivery make the list 1, 2, then 3 long, and only the
    // first goes on to queue a decode.
    if (waiting.size() > 1) return;  // the decode already queued serves this request too
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.push_back({key, MainThreadQueue::getInstance().expect()});
        // The thread starts with the first queued load and serves all later ones.
        if (!_loader.joinable()) _loader = std::thread(&TextureCache::loaderLoop, this);
    }
    _queueCv.notify_one();
}

void TextureCache::loaderLoop() {
    for (;;) {
        std::string path;
        MainThreadQueue::Ticket ticket = 0;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            _queueCv.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Stopping takes precedence over queued paths, which are then left undecoded.
            if (_stopping) return;
            path = std::move(_queue.front().first);
            ticket = _queue.front().second;
            _queue.pop_front();
        }
        // Only pixels are made here; the image changes hands once, to the main thread. The
        // task owns it, so an image whose task never runs (the program ended first) is freed.
        std::shared_ptr<Image> image(new Image(), [](Image* i) { i->release(); });
        std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
        // A null image carries the failure to finishAsync, which logs it and still answers the
        // callbacks.
        if (bytes.empty() || !image->initWithImageData(bytes.data(), bytes.size())) image.reset();
        MainThreadQueue::getInstance().post(
            ticket, [this, path, image] { finishAsync(path, image.get()); });
    }
}

void TextureCache::finishAsync(const std::string& path, Image* image) {
    Texture2D* texture = getTextureForKey(path);  // a synchronous load may have won the race
    if (!texture && image) {
        texture = add(image, path, &Texture2D::initWithImageTakingPixels);
        if (texture) keepSource(texture, path);
    }
    if (!texture) {
        log("texture: cannot load %s", path.c_str());
        MissingAssets::record(MissingAssets::Kind::File, path);
    }

    auto it = _pendingByPath.find(path);
    if (it == _pendingByPath.end()) return;
    // The list is taken out and its entry erased before any callback runs. A callback may then
    // request the same path again: it starts a fresh list and queues a new decode, instead of
    // joining one that is already being delivered.
    std::vector<LoadCallback> callbacks = std::move(it->second);
    _pendingByPath.erase(it);
    RefPtr<Texture2D> hold(texture);  // a callback may remove the texture from the cache
    for (auto& cb : callbacks) {
        if (cb) cb(hold.get());
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    // The exact key is tried first, so keys chosen by callers are found without a file lookup.
    if (it == _textures.end()) it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The scan goes on after a match because one texture may sit under several keys; erase
        // returns the next valid iterator.
        it = (it->second.get() == texture) ? _textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (_textures.erase(key) == 0) _textures.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference.
        it = (it->second->getReferenceCount() == 1) ? _textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    // Textures held elsewhere live on outside the cache, and loads still pending will add theirs
    // when they finish.
    _textures.clear();
}

}  // namespace tide
