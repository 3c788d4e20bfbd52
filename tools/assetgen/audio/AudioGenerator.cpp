// The "sounds" generator: renders every sound and music row of the manifest and writes it as MP3.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Pack.h"
#include "Picture.h"
#include "audio/Mp3Encoder.h"
#include "audio/SoundDesigns.h"
#include "common/GeneratorRegistry.h"

namespace assetgen {
namespace audio {

namespace {

using content::AssetType;
using content::ManifestEntry;

// Runs on several threads at once, so it keeps its state in locals and hands failures back through
// `error`. The output path is a plain concatenation: the separator has to come from `outDir` or
// the name.
bool makeSound(const ManifestEntry& entry, const std::string& outDir, std::string& error) {
    Samples samples;
    if (!renderSound(entry, samples, error)) return false;
    Mp3Settings settings;
    settings.kbps = entry.intParam("kbps", settings.kbps);
    std::vector<uint8_t> mp3 = encodeMp3(samples, settings, error);
    // A successful encode holds at least the Info frame, so empty can only mean failure.
    if (mp3.empty()) {
        error = entry.source + ": " + entry.name + ": " + error;
        return false;
    }
    if (!makeParentDirs(outDir + entry.name) || !writeFile(outDir + entry.name, mp3)) {
        error = entry.source + ": cannot write " + entry.name;
        return false;
    }
    return true;
}

bool generateSounds(const content::GeneratorContext& ctx) {
    content::Manifest manifest;
    manifest.readDirectory(manifestDirectory());
    for (const std::string& e : manifest.errors()) std::fprintf(stderr, "%s\n", e.c_str());
    // One bad manifest row stops the run before any sound is written.
    if (!manifest.errors().empty()) return false;
    // Music goes first, so the long loops start early (10 bars at 78 bpm last about 31 s) and the
    // short effects fill in behind them.
    std::vector<const ManifestEntry*> jobs = manifest.ofType(AssetType::Music);
    for (const ManifestEntry* e : manifest.ofType(AssetType::Sound)) jobs.push_back(e);

    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex errorLock;
    auto work = [&]() {
        // The atomic increment gives each index to one worker; 10 jobs on 4 threads leave `next`
        // at 14.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            if (!makeSound(*jobs[i], ctx.outDir, error)) {
                // A failure doesn't stop the other jobs, so one run reports every broken row.
                ok = false;
                std::lock_guard<std::mutex> lock(errorLock);
                std::fprintf(stderr, "%s\n", error.c_str());
            }
        }
    };
    unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count (0) gives 2 threads, 1 gives 1, 16 gives 4.
    unsigned threads = std::max(1u, std::min(cores == 0 ? 2u : cores, 4u));
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread is a worker too.
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    // The workers hold references to these locals, so all must finish before the return.
    for (std::thread& w : workers) w.join();
    return ok;
}

const content::GeneratorRegistration kSounds("sounds", generateSounds);

}  // namespace

}  // namespace audio
}  // namespace assetgen
