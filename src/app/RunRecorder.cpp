/*
 * Ties a run to its recording, as the one being written, the one being replayed, or both. record
 * or replay comes first and hooks the HTTP client, attach then schedules onFrame, and finish
 * undoes the hooks and gives the verdict. All of them share the single Run, whose frame counter
 * stamps replies and digests. While recording, delivered replies and periodic digests go to the
 * writer; in a replay the recorded replies answer the requests and the digests are compared.
 */
#include "app/RunRecorder.h"

#include <limits>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameClock.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/Scheduler.h"
#include "tide/services/HttpAddress.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"

namespace {

struct Run {
    RecordingWriter writer;
    bool replaying = false;
    Recording played;
    std::vector<bool> usedReplies;  // by index into played.replies
    size_t nextDigest = 0;
    int frame = 0;
    std::string divergence;
};

Run& run() {
    static Run instance;
    return instance;
}

int recorderTarget;  // the scheduler's key for the per-frame callback

// Keeps only the first reason, since later differences usually follow from it, and asks the
// director to end the run.
void diverge(const std::string& why) {
    Run& r = run();
    if (!r.divergence.empty()) return;
    r.divergence = "the replay left the recording at frame " + std::to_string(r.frame) + ": " + why;
    tide::logError("%s", r.divergence.c_str());
    tide::Director::getInstance()->end();
}

void onFrame() {
    Run& r = run();
    ++r.frame;
    if (r.frame % Recording::kDigestEvery != 0) return;
    const Recording::Digest digest{r.frame, recordingDigest(RunRecorder::digestedState())};
    if (r.writer.isOpen()) r.writer.digest(digest);
    if (!r.replaying) return;
    // Passes over digests of earlier frames. With digests recorded at 600 and 1200, frame 1200
    // skips the first and compares the second; frame 1800 finds none left and is not checked.
    while (r.nextDigest < r.played.digests.size() &&
           r.played.digests[r.nextDigest].frame < r.frame)
        ++r.nextDigest;
    if (r.nextDigest < r.played.digests.size() &&
        r.played.digests[r.nextDigest].frame == r.frame &&
        r.played.digests[r.nextDigest].value != digest.value)
        diverge("its state differs from the recorded one");
}

// What a recording keeps of a request's address: a secret's request loses its query.
std::string recordedUrl(const tide::HttpRequest& request) {
    return request.getCarriesSecret() ? tide::HttpAddress::withoutQuery(request.getUrl())
                                      : request.getUrl();
}

}  // namespace

bool RunRecorder::record(const std::string& path, const Recording& start) {
    Run& r = run();
    if (!r.writer.open(path, start)) return false;
    // Installed only once the file is open. A later write failure closes the writer, and its
    // reply() then does nothing.
    tide::HttpClient::getInstance()->setReplyObserver(
        [](const tide::HttpRequest& request, const tide::HttpClient::Reply& reply) {
            Recording::Reply kept;
            kept.frame = run().frame;
            kept.url = recordedUrl(request);
            kept.succeed = reply.succeed;
            kept.code = reply.code;
            // The body of a secret's request is left out too, so a replay answers it with an empty
            // one.
            if (!request.getCarriesSecret()) kept.body.assign(reply.data.begin(), reply.data.end());
            kept.error = reply.error;
            run().writer.reply(kept);
        });
    return true;
}

void RunRecorder::replay(const Recording& recording) {
    Run& r = run();
    r.replaying = true;
    // A copy, because the reply source reads it long after this call returns.
    r.played = recording;
    r.usedReplies.assign(recording.replies.size(), false);
    tide::HttpClient::getInstance()->setReplySource([](const tide::HttpRequest& request) {
        Run& r = run();
        tide::HttpClient::Reply reply;
        const std::string url = recordedUrl(request);
        // Replies are recorded as they were delivered, which for requests of different frames
        // or refused before sending is not the order they were asked in: each request takes the
        // first reply to its address not yet taken.
        size_t at = 0;
        // With replies recorded for A, B, A, the second request for A passes over the used entry 0
        // and takes entry 2.
        while (at < r.played.replies.size() &&
               (r.usedReplies[at] || r.played.replies[at].url != url))
            ++at;
        if (at == r.played.replies.size()) {
            // The request still needs an answer, so it gets one carrying an error while the run
            // ends.
            diverge("the game asked " + tide::HttpAddress::withoutQuery(url) +
                    ", which the recording does not answer");
            reply.error = "no recorded reply";
            return reply;
        }
        r.usedReplies[at] = true;
        const Recording::Reply& kept = r.played.replies[at];
        reply.succeed = kept.succeed;
        reply.code = kept.code;
        reply.data.assign(kept.body.begin(), kept.body.end());
        reply.error = kept.error;
        return reply;
    });
}

// Must follow record() or replay(): before either it schedules nothing, and no frames would be
// counted.
void RunRecorder::attach() {
    if (!recording() && !replaying()) return;
    // Right after the clock: the digest sees the state the previous frame left.
    tide::Director::getInstance()->getScheduler()->scheduleUpdate(
        &recorderTarget, std::numeric_limits<int>::min() + 1, [](float) { onFrame(); });
}

std::string RunRecorder::finish() {
    Run& r = run();
    // The end record has to precede close(), after which the writer ignores it.
    if (r.writer.isOpen()) r.writer.end(r.frame);
    r.writer.close();
    tide::Director::getInstance()->getScheduler()->unscheduleUpdate(&recorderTarget);
    tide::HttpClient::getInstance()->setReplyObserver(nullptr);
    tide::HttpClient::getInstance()->setReplySource(nullptr);
    // A replay that stops at frame 900 of a recording ended at 1200 is a divergence. Without an
    // end frame there is no length to compare, and a reason found earlier is kept.
    if (r.replaying && r.divergence.empty() && r.played.endFrame && r.frame < *r.played.endFrame)
        r.divergence = "the replay ended at frame " + std::to_string(r.frame) +
                       ", the recording at frame " + std::to_string(*r.played.endFrame);
    return r.divergence;
}

// Turns false during a run if a write fails, since the writer then drops its file.
bool RunRecorder::recording() {
    return run().writer.isOpen();
}

const std::string& RunRecorder::recordingPath() {
    return run().writer.path();
}

bool RunRecorder::replaying() {
    return run().replaying;
}

// The digest hashes this exact text, so a change in its wording or format makes existing
// recordings diverge at their first digest.
std::string RunRecorder::digestedState() {
    return Autoplay::statsLine() + " clock=" + std::to_string(GameClock::now());
}
