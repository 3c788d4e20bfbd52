#pragma once

// The content tools (deepshot-assetgen, deepshot-datagen) are a main() plus a set of generators.
// Each generator registers itself from its own source file, so adding one touches nothing else:
//
//     static const GeneratorRegistration kFonts("fonts", [](const GeneratorContext& ctx) { ... });
//
// Generators run in name order; each writes below ctx.outDir and returns false on failure.

#include <functional>
#include <map>
#include <string>

namespace content {

struct GeneratorContext {
    std::string outDir;  // the asset pack root, with a trailing '/'
};

using GeneratorFn = std::function<bool(const GeneratorContext&)>;

inline std::map<std::string, GeneratorFn>& generatorRegistry() {
    static std::map<std::string, GeneratorFn> registry;
    return registry;
}

struct GeneratorRegistration {
    GeneratorRegistration(const std::string& name, GeneratorFn fn) {
        generatorRegistry()[name] = std::move(fn);
    }
};

}  // namespace content
