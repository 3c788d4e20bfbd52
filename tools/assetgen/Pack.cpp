/*
 * Turns the manifest into PNG files and sheet plists below an output folder. generatePictures
 * expands the entries into jobs, one for the shared pack plus one per non-reference language for
 * files and sheets, and a small group of threads takes them from a shared atomic counter. A job
 * goes to makeSheet or makeSingle, which swaps in translated captions, draws through drawEntry and
 * writes the result; a language job with nothing to translate succeeds without writing. Failures
 * collect in one error list behind a mutex and make the run return false. The registration at the
 * end offers all this as the "pictures" generator.
 */
#include "Pack.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "CaptionTranslations.h"
#include "Drawers.h"
#include "SheetPacker.h"
#include "common/GeneratorRegistry.h"
#include "datagen/messages/Languages.h"

namespace assetgen {

using content::AssetType;
using content::ManifestEntry;

namespace {

// Keeps the trailing slash, so the result can be put before a file name or its length used to cut
// the folder off: "ui/kit.png" gives "ui/", "kit.png" gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool wanted(const PackOptions& options, const std::string& name) {
    if (options.only.empty()) return true;
    for (const std::string& prefix : options.only)
        if (name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// The entry is borrowed from the manifest, which must stay alive and unchanged until the workers
// are joined.
struct Job {
    const ManifestEntry* entry;  // a file, a font or a sheet
    std::string language;        // empty for the shared pack
};

// The entry with its captions in `language`; false when it has none that language changes.
bool translate(const ManifestEntry& entry, const std::string& language, ManifestEntry* out) {
    *out = entry;
    // The full copy is already in place, so a false result still leaves a usable entry; makeSheet
    // needs that for frames without a translated caption.
    bool changed = false;
    for (const char* key : {"text", "header"}) {
        auto it = out->params.find(key);
        if (it == out->params.end()) continue;
        const std::string caption = translatedCaption(language, it->second);
        if (caption.empty()) continue;
        it->second = caption;
        changed = true;
    }
    return changed;
}

std::string languageFolder(const std::string& language) {
    return language.empty() ? std::string() : content::translatedPicturesFolder(language);
}

bool makeSheet(const content::Manifest& manifest, const ManifestEntry& sheet,
               const std::string& language, const std::string& packDir,
               std::vector<std::string>& errors) {
    const std::string& texture = sheet.holder;
    // The plist is given the texture's bare file name, so the two files have to share a folder.
    if (folderOf(texture) != folderOf(sheet.name)) {
        errors.push_back(sheet.source + ": the texture must sit in the plist's folder");
        return false;
    }
    std::vector<Picture> pictures;
    std::vector<const ManifestEntry*> frames = manifest.framesOf(sheet.name);
    // A language's copy of the sheet exists only where it translates a caption of it.
    std::vector<ManifestEntry> translated(frames.size());
    if (!language.empty()) {
        bool any = false;
        // translate stands left of || so that it runs for each frame; the other way round, frames
        // after the first hit would stay empty entries.
        for (size_t i = 0; i < frames.size(); ++i)
            any = translate(*frames[i], language, &translated[i]) || any;
        if (!any) return true;
        for (size_t i = 0; i < frames.size(); ++i) frames[i] = &translated[i];
    }
    const std::string outDir = packDir + languageFolder(language);
    pictures.reserve(frames.size());
    bool ok = true;
    // One bad frame does not end the loop, so a single run reports all failing frames of the
    // sheet.
    for (const ManifestEntry* frame : frames) {
        std::string error;
        pictures.push_back(drawEntry(*frame, &error));
        if (!pictures.back().valid()) {
            errors.push_back(error);
            ok = false;
        }
    }
    if (!ok) return false;
    std::vector<PackedFrame> packed;
    // The addresses are taken after the last push_back, when the vector can no longer move its
    // pictures.
    for (size_t i = 0; i < frames.size(); ++i) packed.push_back({frames[i]->name, &pictures[i]});
    PackedSheet layout;
    if (!packFrames(packed, layout)) {
        errors.push_back(sheet.source + ": the frames of " + sheet.name + " do not fit 4096x4096");
        return false;
    }
    std::string textureName = texture.substr(folderOf(texture).size());
    // If the texture cannot be written, the plist is not attempted.
    if (!composeTexture(layout).writePng(outDir + texture) ||
        !writeFile(outDir + sheet.name, sheetPlist(layout, textureName))) {
        errors.push_back(sheet.source + ": cannot write " + sheet.name);
        return false;
    }
    return true;
}

bool makeSingle(const ManifestEntry& shared, const std::string& language,
                const std::string& packDir, std::vector<std::string>& errors) {
    ManifestEntry entry = shared;
    // For the shared pack the test stops at the empty language and the entry keeps its English
    // captions.
    if (!language.empty() && !translate(shared, language, &entry)) return true;
    const std::string outDir = packDir + languageFolder(language);
    std::string error;
    Picture picture = drawEntry(entry, &error);
    if (!picture.valid()) {
        errors.push_back(error);
        return false;
    }
    if (!picture.writePng(outDir + entry.name)) {
        errors.push_back(entry.source + ": cannot write " + entry.name);
        return false;
    }
    return true;
}

}  // namespace

std::string& manifestDirectory() {
    static std::string dir = ASSETGEN_MANIFEST_DIR;
    return dir;
}

bool generatePictures(const content::Manifest& manifest, const PackOptions& options,
                      std::vector<std::string>& errors) {
    std::vector<Job> jobs;
    std::map<std::string, bool> sheets;
    for (const ManifestEntry& entry : manifest.entries()) {
        // Recorded before the `only` filter, so frames of a sheet that is merely filtered out are
        // not reported as orphans.
        if (entry.type == AssetType::Sheet) sheets[entry.name] = true;
        if ((entry.type == AssetType::File || entry.type == AssetType::Font ||
             entry.type == AssetType::Sheet) &&
            wanted(options, entry.name)) {
            jobs.push_back({&entry, ""});
            if (entry.type == AssetType::Font) continue;
            for (const content::ShippedLanguage& language : content::kLanguages)
                if (std::string(language.code) != content::kReferenceLanguage)
                    jobs.push_back({&entry, language.code});
        }
    }
    for (const ManifestEntry* frame : manifest.ofType(AssetType::Frame)) {
        if (!sheets.count(frame->holder))
            errors.push_back(frame->source + ": no sheet line for " + frame->holder);
    }
    // Big sheets first so that the workers finish together.
    std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) {
        // Weight is the frame count and 0 for files and fonts: 40 frames go before 12, and equal
        // weights keep manifest order.
        auto weight = [&](const Job& j) {
            return j.entry->type == AssetType::Sheet ? manifest.framesOf(j.entry->name).size() : 0;
        };
        return weight(a) > weight(b);
    });

    std::atomic<size_t> next{0};
    std::mutex errorLock;
    // An orphaned frame found above already makes the result false, yet the jobs still run.
    std::atomic<bool> ok{errors.empty()};
    auto work = [&]() {
        // The atomic increment hands each index to exactly one thread.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::vector<std::string> local;
            const ManifestEntry& entry = *jobs[i].entry;
            const std::string& language = jobs[i].language;
            bool done = entry.type == AssetType::Sheet
                            ? makeSheet(manifest, entry, language, options.outDir, local)
                            : makeSingle(entry, language, options.outDir, local);
            if (!done) {
                ok = false;
                std::lock_guard<std::mutex> lock(errorLock);
                errors.insert(errors.end(), local.begin(), local.end());
            }
        }
    };
    // Clamped to 1..8: a request for 0 gives 1, for 20 gives 8. The calling thread is one of them,
    // so the loop starts at 1.
    int threads = std::max(1, std::min(options.jobs, 8));
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& w : workers) w.join();
    return ok;
}

namespace {
// The pictures generator of the content tool run: reads the manifest folder.
const content::GeneratorRegistration kPictures(
    "pictures", [](const content::GeneratorContext& ctx) {
        content::Manifest manifest;
        manifest.readDirectory(manifestDirectory());
        for (const std::string& e : manifest.errors()) std::fprintf(stderr, "%s\n", e.c_str());
        if (!manifest.errors().empty()) return false;
        PackOptions options;
        options.outDir = ctx.outDir;
        unsigned cores = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 for unknown, which becomes 2 workers; 16 cores become
        // 4.
        options.jobs = cores == 0 ? 2 : static_cast<int>(std::min(cores, 4u));
        std::vector<std::string> errors;
        bool ok = generatePictures(manifest, options, errors);
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return ok;
    });
}  // namespace

}  // namespace assetgen
