#pragma once

// What deepshot-assetgen and deepshot-datagen share around their generators: the options every
// tool takes (--out DIR, --only NAME..., --list, --help), the listing, and running the chosen
// generators into the output folder. Each tool's main() adds only its own options.

#include <map>
#include <string>

namespace content {

struct GeneratorOptions {
    std::string outDir;
    std::map<std::string, bool> only;  // empty: every generator
    bool list = false;
    bool help = false;
};

// Takes argv[i] (and its value, advancing i) when it is one of the shared options; returns false
// for anything else, which the tool then handles or rejects.
bool takeGeneratorOption(int argc, char** argv, int& i, GeneratorOptions& options);

// Creates every folder along path (a trailing '/' included); says on stderr which one failed.
bool makeDirectories(const std::string& tool, const std::string& path);

// Prints the registered generators' names, one a line.
void listGenerators();

// Runs the generators the options name into options.outDir and returns the exit code: 2 for a
// missing --out or an unknown --only name, 1 when the folder cannot be made or a generator
// fails, else 0. usage() is printed when --out is missing.
int runGenerators(const std::string& tool, GeneratorOptions options, void (*usage)());

}  // namespace content
