/*
 * Replays the running scene's visit into a temporary in-memory renderer and returns the pixels as
 * an image; saving builds on that and turns each failure into a log line and false.
 */
#include "tide/backend/ScreenshotCapture.h"

#include <cmath>

#include "tide/backend/SoftwareRenderer.h"
#include "tide/base/Log.h"
#include "tide/core/BatchingRenderer.h"
#include "tide/core/Director.h"
#include "tide/resources/Image.h"
#include "tide/scene/Scene.h"

namespace tide {

Image* ScreenshotCapture::renderRunningScene() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) return nullptr;
    // The window's shape; after a live resize the scene's layout is stretched over it, as the
    // window shows it.
    const Size shape = director->getWindowShapeSize();
    int width = static_cast<int>(std::lround(shape.width));
    int height = static_cast<int>(std::lround(shape.height));
    // A shape under half a pixel on either side rounds to 0 and gives null, as a missing scene
    // does.
    if (width <= 0 || height <= 0) return nullptr;
    SoftwareRenderer renderer(width, height);
    // Has to follow construction, which resets the viewport to one design pixel per buffer pixel.
    renderer.setDesignViewport(Rect(director->getVisibleOrigin(), director->getLayoutSize()));
    renderer.clear(Color4B(0, 0, 0, 255));
    BatchingRenderer batched(&renderer);
    scene->visit(batched, AffineTransform::IDENTITY);
    // Must come before createImage, which flushes only the software renderer's own pending draws.
    batched.flush();
    return renderer.createImage();
}

bool ScreenshotCapture::saveRunningScene(const std::string& path, mode_t mode) {
    // The image is autoreleased, so no path here releases it.
    Image* image = renderRunningScene();
    if (!image) {
        logError("screenshot: no scene is running, nothing to save to %s", path.c_str());
        return false;
    }
    if (!image->saveToPNG(path, mode)) {
        logError("screenshot: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace tide
