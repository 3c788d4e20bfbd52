/*
 * Creates the duel lobby layer and wraps it in a scene of its own.
 */
#include "game/MatchPlayer1.h"

#include "tide/scene/Scene.h"

using namespace tide;

Scene* MatchPlayer1::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(MatchPlayer1::create());
    return scene;
}

MatchPlayer1* MatchPlayer1::create() {
    return createAutoreleased<MatchPlayer1>();
}
