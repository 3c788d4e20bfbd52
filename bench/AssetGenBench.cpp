// Generating the pictures of the asset pack (every sheet, picture and font of the manifest), as
// the build does, by running deepshot-assetgen into a scratch folder. Wall time counts: the
// generator spreads its work over the machine's cores (at most four).

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

const std::string kTool = std::string(DEEPSHOT_ASSETS_DIR) + "/../deepshot-assetgen";

void BM_GenerateAssets(benchmark::State& state) {
    char pattern[] = "/tmp/deepshot-assetgen-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string command = "'" + kTool + "' --only pictures --out '" + dir + "/pack'";
    for (auto _ : state) {
        int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("deepshot-assetgen failed");
            break;
        }
    }
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}
BENCHMARK(BM_GenerateAssets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
