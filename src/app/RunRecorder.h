#pragma once

// The running game's side of a recording: while a run is recorded it counts the frames, keeps a
// digest of the game's state every Recording::kDigestEvery frames and every server reply as it is
// delivered; while a recording is replayed it answers the game's server requests with the
// recorded replies and compares the digests, stopping the run at the first frame that differs.
// A request that carries a secret is recorded without its query and its reply without its body,
// so no password reaches a recording.

#include <memory>
#include <string>

#include "app/Recording.h"

class RunRecorder {
  public:
    // Writes the start to `path` and records the run from its first frame.
    static bool record(const std::string& path, const Recording& start);
    // Plays `recording` back: its replies answer the requests, its digests check the run.
    static void replay(const Recording& recording);
    // Called once the Director runs: counts frames from here.
    static void attach();
    // The end of the run: the recording gets its last record and is closed. Empty when the
    // replay stayed in step, else the sentence saying where it left it.
    static std::string finish();

    static bool recording();
    static const std::string& recordingPath();
    static bool replaying();

    // The game state a digest covers at this frame.
    static std::string digestedState();
};
