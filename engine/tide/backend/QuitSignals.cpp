#include "tide/backend/QuitSignals.h"

namespace tide {

namespace {

volatile std::sig_atomic_t quitSignal = 0;

// The first SIGINT or SIGTERM asks the frame loop to stop; from then on either signal takes its
// default course, so a second Ctrl-C after a SIGTERM (or the reverse) ends the game at once.
void onQuitSignal(int signal) {
    quitSignal = signal;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGINT, &fallback, nullptr);
    sigaction(SIGTERM, &fallback, nullptr);
}

}  // namespace

QuitSignals::QuitSignals() {
    quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &_previousInt);
    sigaction(SIGTERM, &action, &_previousTerm);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGTERM, &_previousTerm, nullptr);
}

int QuitSignals::received() {
    return quitSignal;
}

}  // namespace tide
