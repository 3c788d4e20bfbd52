#pragma once

#include <string>

namespace tide {
class Layer;
}

// The screen of a stand-in scene: the hall background and the class name as its title.
void buildPlaceholderScreen(tide::Layer* layer, const std::string& title);
