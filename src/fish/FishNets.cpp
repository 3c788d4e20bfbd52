/*
 * Opens nets as child nodes, adding a particle effect at the same point for the kinds that have
 * one, and keeps a parallel list of raw pointers in opening order. The list is trimmed from its
 * old end as new nets arrive.
 */
#include "fish/FishNets.h"

#include "account/GameBegin.h"
#include "tide/scene/ParticleSystem.h"
#include "weapons/FishingNet.h"

using namespace tide;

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
        if (ParticleSystem* particles = ParticleSystem::create(effect)) {
            particles->setPosition(pos);
            particles->setAutoRemoveOnFinish(true);
            addChild(particles, kEffectZ);
        }
    }
    // The new net sits at index 50 or higher here, outside the range ClearNet removes from, so the
    // pointer returned below stays valid.
    if (netList.size() > 50) ClearNet();
    return net;
}

void FishNets::ClearNet() {
    if (netList.size() < 41) return;
    std::vector<FishingNet*> kept;
    kept.reserve(netList.size());
    for (size_t i = 0; i < netList.size(); ++i) {
        FishingNet* net = netList[i];
        // Unfinished nets stay whatever their age, so the list can remain above 50. A removed net
        // leaves the scene and the list in the same pass, so no pointer to it is kept.
        if (i < 31 && net->finished) {
            net->stopAllActions();
            net->removeFromParent();
        } else {
            kept.push_back(net);
        }
    }
    netList.swap(kept);
}
