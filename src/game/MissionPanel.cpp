/*
 * Supplies the mission panels with ready-made fish and progress rows. The fish are scaled to a box
 * and animated, while a row is attached to the given panel and handed back as plain pointers that
 * its show() later updates.
 */
#include "game/MissionPanel.h"

#include <algorithm>
#include <cstdio>

#include "app/DigitLabel.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace MissionPanel {

// The box is measured on the unrotated frame: a 200 by 100 frame with maxHeight 70 and maxWidth 50
// gets min(1, 0.7, 0.25) = 0.25. Zero sizes are skipped to avoid dividing by them.
Sprite* swimmer(const std::string& animation, float rotation, float maxHeight, float maxWidth) {
    Animation* swim = AnimationCache::getInstance()->getAnimation(animation);
    if (!swim || swim->getFrames().empty()) return Sprite::create();
    SpriteFrame* first = swim->getFrames().front().get();
    Sprite* sprite = Sprite::createWithSpriteFrame(first);
    const Size size = first->getRect().size;
    float scale = 1;
    if (size.height > 0) scale = std::min(scale, maxHeight / size.height);
    if (size.width > 0) scale = std::min(scale, maxWidth / size.width);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    sprite->runAction(RepeatForever::create(Animate::create(swim)));
    return sprite;
}

void Progress::show(int done, int target) {
    // The float factor keeps fractions, so 3 of 8 gives 37.5; a target of 0 shows an empty bar
    // instead of dividing by it.
    if (bar) bar->setPercentage(target > 0 ? 100.0f * done / target : 0);
    if (label) {
        char text[32];
        std::snprintf(text, sizeof(text), "%d:%d", done, target);
        label->setString(text);
    }
}

// The panel holds the nodes as its children, so the returned row must not be used after the panel
// has gone.
Progress progressRow(Node* panel, float x, float y, float labelY) {
    Progress row;
    Sprite* track = ShotKinds::pictureOrEmpty("mission_jdt_d.png");
    track->setPosition(x, y);
    panel->addChild(track, 1);
    row.bar = ProgressTimer::create(ShotKinds::pictureOrEmpty("mission_jdt_u.png"));
    row.bar->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate along x only makes the bar grow from its left edge at full
    // height.
    row.bar->setMidpoint(Vec2(0, 0.5f));
    row.bar->setBarChangeRate(Vec2(1, 0));
    row.bar->setPosition(x, y);
    panel->addChild(row.bar, 2);
    row.label = digitLabel("0:0", "img/style_num_4.png", 24, 37);
    row.label->setScale(0.6f);
    row.label->setPosition(x, labelY);
    panel->addChild(row.label, 3);
    return row;
}

}  // namespace MissionPanel
