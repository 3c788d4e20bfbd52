// deepshot-balance: the balance lab on its own (the same as deepshot --balance).
#include <string>
#include <vector>

#include "BuildVersion.h"
#include "app/CommandLine.h"
#include "balance/Balance.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "deepshot-balance";
    return Balance::main(program, {CommandLine::programPath(argv[0])},
                         std::vector<std::string>(argv + 1, argv + argc), DEEPSHOT_VERSION_LINE);
}
