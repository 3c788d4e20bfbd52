#include "tide/backend/QuitSignals.h"

namespace tide {

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int signal) {
    quitSignal = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
    quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second signal takes its default course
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
