#pragma once

#include "tide/core/Director.h"
#include "tide/scene/Node.h"
#include "tide/scene/Scene.h"

namespace deepshot::test {

template <typename T>
void collect(tide::Node* root, std::vector<T*>* out) {
    if (!root) return;
    for (tide::Node* child : root->getChildren()) {
        if (T* t = dynamic_cast<T*>(child)) out->push_back(t);
        collect(child, out);
    }
}

template <typename T>
T* runningLayer(tide::Director* director) {
    tide::Scene* scene = director->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}

}  // namespace deepshot::test
