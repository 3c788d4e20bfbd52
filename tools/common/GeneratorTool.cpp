/*
 * Turns command-line words into options, then runs registered generators with them.
 * takeGeneratorOption fills the options one argument at a time; runGenerators checks them against
 * the registry, prepares the output folder and hands every chosen generator the same context.
 */
#include "common/GeneratorTool.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/GeneratorRegistry.h"

namespace content {

bool takeGeneratorOption(int argc, char** argv, int& i, GeneratorOptions& options) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
        // Advances i onto the value, so a caller that steps once more lands on the next option.
        options.outDir = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
        options.only[argv[++i]] = true;
    } else if (arg == "--list") {
        options.list = true;
    } else if (arg == "--help" || arg == "-h") {
        options.help = true;
    } else {
        return false;
    }
    return true;
}

bool makeDirectories(const std::string& tool, const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            // For "out/gen/" this tries out, out/gen and out/gen/; the last already exists, which
            // EEXIST lets pass. An absolute path begins with an empty piece, which is skipped.
            if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                std::fprintf(stderr, "%s: cannot create %s: %s\n", tool.c_str(), partial.c_str(),
                             std::strerror(errno));
                return false;
            }
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

void listGenerators() {
    for (const auto& entry : generatorRegistry()) std::printf("%s\n", entry.first.c_str());
}

int runGenerators(const std::string& tool, GeneratorOptions options, void (*usage)()) {
    if (options.outDir.empty()) {
        usage();
        return 2;
    }
    const auto& registry = generatorRegistry();
    // Names are checked before anything is created, so a misspelt one leaves the disk untouched.
    for (const auto& name : options.only) {
        if (!registry.count(name.first)) {
            std::fprintf(stderr, "%s: no generator named %s\n", tool.c_str(), name.first.c_str());
            return 2;
        }
    }
    if (options.outDir.back() != '/') options.outDir += '/';
    if (!makeDirectories(tool, options.outDir)) return 1;

    GeneratorContext ctx;
    ctx.outDir = options.outDir;
    int failures = 0;
    for (const auto& entry : registry) {
        if (!options.only.empty() && !options.only.count(entry.first)) continue;
        // A failure is counted and the loop goes on, so one run reports every generator that
        // failed.
        if (!entry.second(ctx)) {
            std::fprintf(stderr, "%s: generator %s failed\n", tool.c_str(), entry.first.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace content
