// deepshot-datagen: runs every registered data generator into --out DIR.
#include <cstdio>
#include <string>

#include "common/GeneratorTool.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: deepshot-datagen --out DIR [--only NAME]... [--list]\n"
                 "Writes the data archive and the data tables below DIR.\n");
}

}  // namespace

int main(int argc, char** argv) {
    content::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        if (!content::takeGeneratorOption(argc, argv, i, options)) {
            std::fprintf(stderr, "deepshot-datagen: unknown argument %s\n", argv[i]);
            usage();
            return 2;
        }
        // Checked inside the loop, so help wins over a bad argument that comes after it, while a
        // bad one before it still ends with status 2.
        if (options.help) {
            usage();
            return 0;
        }
    }
    // Waits until the whole command line is parsed, so a bad argument after the list option still
    // fails.
    if (options.list) {
        content::listGenerators();
        return 0;
    }
    return content::runGenerators("deepshot-datagen", options, usage);
}
