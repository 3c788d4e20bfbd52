// deepshot-assetgen: draws the asset pack (and runs every other registered generator) into
// --out DIR, or draws a contact sheet of the art.
#include <cstdio>
#include <map>
#include <string>

#include "ContactSheet.h"
#include "Pack.h"
#include "Picture.h"
#include "common/GeneratorRegistry.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: deepshot-assetgen --out DIR [--only GENERATOR]... [--manifest DIR]\n"
                 "       deepshot-assetgen --contact-sheet FILE [--manifest DIR]\n"
                 "       deepshot-assetgen --list\n"
                 "Writes the pictures, sheets, fonts and every other generated asset below DIR.\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, contactSheet;
    std::map<std::string, bool> only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only[argv[++i]] = true;
        } else if (arg == "--manifest" && i + 1 < argc) {
            assetgen::manifestDirectory() = argv[++i];
        } else if (arg == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "deepshot-assetgen: unknown argument %s\n", arg.c_str());
            usage();
            return 2;
        }
    }
    const auto& registry = content::generatorRegistry();
    if (list) {
        for (const auto& entry : registry) std::printf("%s\n", entry.first.c_str());
        return 0;
    }
    if (!contactSheet.empty()) {
        content::Manifest manifest;
        manifest.readDirectory(assetgen::manifestDirectory());
        for (const std::string& e : manifest.errors()) std::fprintf(stderr, "%s\n", e.c_str());
        std::string error;
        if (!manifest.errors().empty() ||
            !assetgen::writeContactSheet(manifest, contactSheet, error)) {
            if (!error.empty()) std::fprintf(stderr, "deepshot-assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (outDir.empty()) {
        usage();
        return 2;
    }
    for (const auto& name : only) {
        if (!registry.count(name.first)) {
            std::fprintf(stderr, "deepshot-assetgen: no generator named %s\n", name.first.c_str());
            return 2;
        }
    }
    if (outDir.back() != '/') outDir += '/';
    if (!assetgen::makeParentDirs(outDir)) {
        std::fprintf(stderr, "deepshot-assetgen: cannot create %s\n", outDir.c_str());
        return 1;
    }
    content::GeneratorContext ctx;
    ctx.outDir = outDir;
    int failures = 0;
    for (const auto& entry : registry) {
        if (!only.empty() && !only.count(entry.first)) continue;
        if (!entry.second(ctx)) {
            std::fprintf(stderr, "deepshot-assetgen: generator %s failed\n", entry.first.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
