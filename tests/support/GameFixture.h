#pragma once

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "support/TempDataDir.h"
#include "tide/base/Geometry.h"

namespace tide {
class MenuItem;
class Node;
class RecordingAudioBackend;
class Scene;
}  // namespace tide

namespace deepshot::test {

// A sheet frame of the given size made of a blank texture, so that game code that builds its
// layout from a picture's size can be tested without the asset pack.
void addBlankFrame(const std::string& name, float width, float height);
// The test's own asset folder inside its data directory, first on the search path.
std::string testAssetsDir();
// A blank PNG picture at `path` under the test's own asset folder (first on the search path).
void addBlankPicture(const std::string& path, int width, int height);

// Whether the button shows the sheet frame `frame` (added with addBlankFrame) as its picture.
bool showsFrame(const tide::MenuItem* button, const std::string& frame);

// Every node below `root` (depth first) of type T.
template <typename T>
void collect(tide::Node* root, std::vector<T*>* out);

// The root layer of the running scene, if it is a T.
template <typename T>
T* runningLayer(tide::Director* director);

}  // namespace deepshot::test

// A headless engine with a fresh data directory, silent recorded audio and the game's
// cross-scene statics back at their start values.
class GameTest : public HeadlessTest {
  protected:
    GameTest();
    ~GameTest() override;

    // What the game played and preloaded.
    tide::RecordingAudioBackend* audio() const;

    deepshot::test::TempDataDir data;
    std::vector<std::string> savedSearchPaths;
};

#include "support/GameFixture.inl"
