// deepshot-datagen: runs every registered data generator into --out DIR.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "common/GeneratorRegistry.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: deepshot-datagen --out DIR [--only NAME]... [--list]\n"
                 "Writes the data archive and the data tables below DIR.\n");
}

bool makeDirs(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                std::fprintf(stderr, "deepshot-datagen: cannot create %s: %s\n", partial.c_str(),
                             std::strerror(errno));
                return false;
            }
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::map<std::string, bool> only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only[argv[++i]] = true;
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "deepshot-datagen: unknown argument %s\n", arg.c_str());
            usage();
            return 2;
        }
    }
    const auto& registry = content::generatorRegistry();
    if (list) {
        for (const auto& entry : registry) std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    if (outDir.empty()) {
        usage();
        return 2;
    }
    for (const auto& name : only) {
        if (!registry.count(name.first)) {
            std::fprintf(stderr, "deepshot-datagen: no generator named %s\n", name.first.c_str());
            return 2;
        }
    }
    if (outDir.back() != '/') outDir += '/';
    if (!makeDirs(outDir)) return 1;

    content::GeneratorContext ctx;
    ctx.outDir = outDir;
    int failures = 0;
    for (const auto& entry : registry) {
        if (!only.empty() && !only.count(entry.first)) continue;
        if (!entry.second(ctx)) {
            std::fprintf(stderr, "deepshot-datagen: generator %s failed\n", entry.first.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
