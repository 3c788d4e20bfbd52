/*
 * Creates a node whose content size is read from the Director once, during init.
 */
#include "tide/scene/Layer.h"

#include "tide/core/Director.h"

namespace tide {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace tide
