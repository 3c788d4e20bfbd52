// Deepshot entry point. The window backend and the game's start-up replace this minimal loop.
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"

int main() {
    tide::AutoreleasePool::current().clear();
    tide::log("deepshot: engine ready");
    return 0;
}
