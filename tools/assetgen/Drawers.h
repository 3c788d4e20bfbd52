#pragma once

// Drawers turn one manifest entry into a picture. Each drawer registers itself by name from its
// own source file; the manifest's <drawer> column selects it.

#include <functional>
#include <map>
#include <string>

#include "Picture.h"
#include "common/Manifest.h"

namespace assetgen {

using DrawFn = std::function<Picture(const content::ManifestEntry&)>;

std::map<std::string, DrawFn>& drawerRegistry();

struct DrawerRegistration {
    DrawerRegistration(const std::string& name, DrawFn fn) {
        drawerRegistry()[name] = std::move(fn);
    }
};

// Draws an entry with its drawer; an invalid picture when the drawer is unknown or fails.
Picture drawEntry(const content::ManifestEntry& entry, std::string* error = nullptr);

// The size an entry asks for with w= and h=, or the fallback.
void entrySize(const content::ManifestEntry& entry, int fallbackW, int fallbackH, int& w, int& h);

}  // namespace assetgen
