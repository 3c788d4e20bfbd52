#pragma once

// A plain reader of MP3 frame headers, independent of any decoder: it walks the frames of a file
// from the first byte to the last.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

struct Mp3Info {
    bool valid = false;
    std::string error;     // why the walk stopped, when not valid
    int frames = 0;        // audio frames, the Info/Xing frame not counted
    bool infoTag = false;  // the first frame is LAME's Info (or Xing) frame
    int sampleRate = 0;
    int channels = 0;
    int kbps = 0;  // of the last frame
    double seconds() const;
};

Mp3Info readMp3Frames(const std::vector<uint8_t>& bytes);

}  // namespace audiotest
