#pragma once

#include <sys/types.h>

#include <string>

namespace tide {

class Image;

// Pictures of the running scene drawn in software at the design width (1024 x the height of the
// window's shape), so a capture looks the same with or without a window and on any display.
class ScreenshotCapture {
  public:
    // The running scene as it stands now; null when no scene runs.
    static Image* renderRunningScene();
    // Renders the running scene and writes it as a PNG with the given permissions; false (and a
    // log line) on failure.
    static bool saveRunningScene(const std::string& path, mode_t mode = 0644);
};

}  // namespace tide
