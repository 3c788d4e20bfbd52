// The "particles" generator: writes every particle plist of the manifest. Their textures are file
// rows of the manifest, drawn by the pictures generator with the particle_* drawers.
#include <cstdio>

#include "Pack.h"
#include "Picture.h"
#include "common/GeneratorRegistry.h"
#include "particles/ParticleDesigns.h"

namespace assetgen {

namespace {

using content::AssetType;

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool generateParticles(const content::GeneratorContext& ctx) {
    content::Manifest manifest;
    manifest.readDirectory(manifestDirectory());
    for (const std::string& e : manifest.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    if (!manifest.errors().empty()) return false;
    bool ok = true;
    for (const content::ManifestEntry* entry : manifest.ofType(AssetType::Particle)) {
        std::string error, plist;
        // The texture is named relative to the plist's folder; it must be a picture of the pack.
        const std::string texture = entry->param("texture");
        if (!texture.empty() && !manifest.find(AssetType::File, folderOf(entry->name) + texture)) {
            error = entry->source + ": the texture " + texture + " is not a file of the manifest";
        } else if (particlePlist(*entry, plist, error)) {
            const std::string path = ctx.outDir + entry->name;
            if (makeParentDirs(path) && writeFile(path, plist)) continue;
            error = entry->source + ": cannot write " + entry->name;
        }
        std::fprintf(stderr, "%s\n", error.c_str());
        ok = false;
    }
    return ok;
}

const content::GeneratorRegistration kParticles("particles", generateParticles);

}  // namespace

}  // namespace assetgen
