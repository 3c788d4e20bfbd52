/*
 * Records the node an action runs on; stop() clears only the current target.
 */
#include "tide/actions/Action.h"

namespace tide {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() {
    _target = nullptr;
}

}  // namespace tide
