/*
 * Sets up a root node, notifying the Director before taking the Director's visible size as its
 * own.
 */
#include "tide/scene/Scene.h"

#include "tide/core/Director.h"

namespace tide {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    Director::getInstance()->noteSceneBuilding();
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace tide
