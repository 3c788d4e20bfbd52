/*
 * Shows one configured help text on a pop-up panel, split at each '#' into labels stacked
 * downwards. The panel's close callback removes the whole layer.
 */
#include "game/PadHelp.h"

#include <string>

#include "app/PopupPanel.h"
#include "data/StaticFunc.h"
#include "data/GameData.h"
#include "hall/HallBase.h"
#include "tide/scene/Label.h"
#include "tide/scene/Sprite.h"

using namespace tide;

PadHelp* PadHelp::create() {
    return createAutoreleased<PadHelp>();
}

bool PadHelp::init() {
    if (!Layer::init()) return false;
    Sprite* panel = buildPopupPanel(
        this, "common_bg_style_1.png",
        [](const Size& p) { return Vec2(p.width - 68, p.height - 22); },
        [this] {
            StaticFunc::buttonSound();
            removeFromParent();
        });
    const Size p = panel->getContentSize();
    const std::string text = GameData::sharedGameData()->stringFromKey("pad_help");
    int row = 0;
    // With <=, an empty text still makes one pass and a closing '#' yields an empty last piece.
    // "A#B" is cut at starts 0 and 2, then start 4 ends the loop.
    for (size_t start = 0; start <= text.size(); ++row) {
        size_t end = text.find('#', start);
        if (end == std::string::npos) end = text.size();
        if (Label* line = Label::createWithSystemFont(text.substr(start, end - start),
                                                      HallBase::wordKind, 22)) {
            line->setName("line");
            line->setAnchorPoint(Vec2(0, 0.5f));
            // Row 0 stands at 0.82 of the panel height and row 3 at 0.52. A label that could not
            // be made still uses up its row.
            line->setPosition(p.width * 0.08f, p.height * (0.82f - row * 0.1f));
            panel->addChild(line, 2);
        }
        start = end + 1;
    }
    return true;
}
