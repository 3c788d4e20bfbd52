#pragma once

namespace tide {
class Layer;
class ProgressTimer;
}  // namespace tide

// The screen both room loading scenes show: the hall background, the logo, a random tip and a
// progress bar at 0 %, which is returned.
tide::ProgressTimer* buildLoadingScreen(tide::Layer* layer);
