// deepshot-assetgen: draws the asset pack (and runs every other registered generator) into
// --out DIR, or draws a contact sheet of the art.
#include <cstdio>
#include <string>

#include "ContactSheet.h"
#include "Pack.h"
#include "Picture.h"
#include "common/GeneratorTool.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: deepshot-assetgen --out DIR [--only GENERATOR]... [--manifest DIR]\n"
                 "       deepshot-assetgen --contact-sheet FILE [--manifest DIR]\n"
                 "       deepshot-assetgen --list\n"
                 "Writes the pictures, sheets, fonts and every other generated asset below DIR.\n");
}

}  // namespace

// Reads the whole command line before acting, so the order of the options does not matter, except
// that help ends the run at once. Listing wins over the contact sheet, which wins over running the
// generators. Returns 2 for a bad argument and 1 for a failed contact sheet.
int main(int argc, char** argv) {
    content::GeneratorOptions options;
    std::string contactSheet;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (content::takeGeneratorOption(argc, argv, i, options)) {
            if (options.help) {
                usage();
                return 0;
            }
        } else if (arg == "--manifest" && i + 1 < argc) {
            // Changes the shared directory setting that the contact sheet below and the generators
            // read, so it has to happen before either runs.
            assetgen::manifestDirectory() = argv[++i];
        } else if (arg == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else {
            // An option that lacks its value, such as a final --manifest, also ends up here.
            std::fprintf(stderr, "deepshot-assetgen: unknown argument %s\n", arg.c_str());
            usage();
            return 2;
        }
    }
    if (options.list) {
        content::listGenerators();
        return 0;
    }
    if (!contactSheet.empty()) {
        content::Manifest manifest;
        manifest.readDirectory(assetgen::manifestDirectory());
        for (const std::string& e : manifest.errors()) std::fprintf(stderr, "%s\n", e.c_str());
        std::string error;
        // Manifest errors are already printed and stop the sheet from being drawn; error then
        // stays empty and adds no second message.
        if (!manifest.errors().empty() ||
            !assetgen::writeContactSheet(manifest, contactSheet, error)) {
            if (!error.empty()) std::fprintf(stderr, "deepshot-assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return content::runGenerators("deepshot-assetgen", options, usage);
}
