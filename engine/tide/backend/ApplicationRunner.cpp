#include "tide/backend/ApplicationRunner.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tide/backend/QuitSignals.h"
#include "tide/backend/headless/HeadlessRunner.h"
#include "tide/backend/sdl/SdlWindow.h"

namespace tide {

namespace {
constexpr int kOwnMappingBytes = 256 * 1024;
}  // namespace

int ApplicationRunner::run(ApplicationDelegate& app, const RunConfig& config) {
#if defined(__GLIBC__)
    // Pictures are decoded, uploaded and let go in blocks of megabytes. glibc would raise its
    // mmap threshold after the first such block is freed and serve the next ones from the heap,
    // whose freed holes stay resident; a fixed threshold hands each block back when it goes.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    // A Ctrl-C or a kill ends the run the normal way, so the player's files are written first.
    QuitSignals quitSignals;
    return config.headless ? HeadlessRunner::run(app, config) : SdlWindow::run(app, config);
}

}  // namespace tide
