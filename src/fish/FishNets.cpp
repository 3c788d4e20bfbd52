#include "fish/FishNets.h"

#include <string>
#include <unordered_map>
#include "account/GameBegin.h"

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Plist.h"
#include "tide/scene/ParticleSystem.h"
#include "weapons/FishingNet.h"

using namespace tide;

namespace {

// The landing particles of a net kind, read from their file once: nets open many times a second.
ParticleSystem* landingEffect(const char* plist) {
    struct Design {
        ValueMap dictionary;
        std::string directory;
        bool found = false;
    };
    static std::unordered_map<std::string, Design> designs;
    auto it = designs.find(plist);
    if (it == designs.end()) {
        // Only designs that were found are kept: a pack that lacks one is asked again.
        Design design;
        const std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
        if (!path.empty()) {
            design.dictionary = readPlistFile(path);
            design.directory = path.substr(0, path.rfind('/') + 1);
            design.found = !design.dictionary.empty();
        }
        if (!design.found) {
            log("net particles %s are missing", plist);
            return nullptr;
        }
        it = designs.emplace(plist, std::move(design)).first;
    }
    return ParticleSystem::createWithDictionary(it->second.dictionary, it->second.directory);
}

}  // namespace

FishNets* FishNets::create() {
    return createAutoreleased<FishNets>();
}

FishingNet* FishNets::addNet(int netKind, const Vec2& pos, int cannonIndex, int seat,
                             int lockIndex) {
    FishingNet* net =
        FishingNet::create(static_cast<unsigned char>(netKind), static_cast<char>(seat), lockIndex);
    net->cannonIndex = static_cast<int8_t>(cannonIndex);
    netList.push_back(net);
    addChild(net, kNetZ);
    net->showAt(pos);
    const int* w = GameBegin::WangW;
    const char* effect = nullptr;
    if (netKind < w[2]) {
        effect = "zidan1.plist";
    } else if (netKind < w[3]) {
        effect = "zidan2.plist";
    } else if (netKind < w[4]) {
        effect = "zidan3.plist";
    } else if (netKind < w[5]) {
        effect = "zidan4.plist";
    } else if (netKind == 30) {
        effect = "zidan7.plist";
    }
    if (effect) {
        if (ParticleSystem* particles = landingEffect(effect)) {
            particles->setPosition(pos);
            particles->setAutoRemoveOnFinish(true);
            addChild(particles, kEffectZ);
        }
    }
    if (netList.size() > 50) ClearNet();
    return net;
}

void FishNets::ClearNet() {
    if (netList.size() < 41) return;
    std::vector<FishingNet*> kept;
    kept.reserve(netList.size());
    for (size_t i = 0; i < netList.size(); ++i) {
        FishingNet* net = netList[i];
        if (i < 31 && net->finished) {
            net->stopAllActions();
            net->removeFromParent();
        } else {
            kept.push_back(net);
        }
    }
    netList.swap(kept);
}
