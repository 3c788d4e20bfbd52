/*
 * Shows the announcement kept in PlayerPrefs, or a single notice when there is none. init() does
 * all the work: it builds the panel, then either places the notice and stops, or lays out the
 * title with the content lines below it. Nothing is fetched here, so the values must be stored
 * before the layer is created.
 */
#include "account/RightGG.h"

#include "account/AccountReplies.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "tide/scene/Label.h"
#include "tide/scene/Sprite.h"

using namespace tide;

RightGG* RightGG::create() {
    return createAutoreleased<RightGG>();
}

bool RightGG::init() {
    if (!Layer::init()) return false;
    Sprite* panel = buildPopupPanel(
        this, "common_bg_style_1.png",
        [](const Size& p) { return Vec2(p.width - 68, p.height - 22); }, [this] { exit(); });
    const Size p = panel->getContentSize();
    if (Sprite* title = Sprite::create("title_gaogao.png")) {
        title->setPosition(p.width * 0.5f, p.height);
        panel->addChild(title, 2);
    }
    // Version 0 stands for no stored announcement. Returning true still gives a complete pop-up,
    // just without title and lines.
    if (PlayerPrefs::getInt("gonggao_version") == 0) {
        Label* none = Label::createWithSystemFont(
            GameData::sharedGameData()->stringFromKey("zanwugonggao"), HallBase::wordKind, 30);
        none->setName("zanwugonggao");
        none->setPosition(p.width * 0.5f, p.height * 0.5f);
        panel->addChild(none, 2);
        return true;
    }
    Label* title =
        Label::createWithSystemFont(PlayerPrefs::getString("gg_title"), HallBase::wordKind, 30);
    title->setName("title");
    title->setPosition(p.width * 0.5f, p.height * 0.8f);
    panel->addChild(title, 2);
    int i = 0;
    for (const std::string& text :
         AccountReplies::announcementLines(PlayerPrefs::getString("gg_content"))) {
        Label* line = Label::createWithSystemFont(text, HallBase::wordKind, 24);
        line->setName("line");
        line->setAnchorPoint(Vec2(0, 0.5f));
        // Lines start at 70% of the panel height and go down 8% each, so the fourth (i = 3) sits
        // at 46%. The left anchor aligns them at 8% of the width.
        line->setPosition(p.width * 0.08f, p.height * (0.7f - i * 0.08f));
        panel->addChild(line, 2);
        ++i;
    }
    return true;
}

void RightGG::exit() {
    StaticFunc::buttonSound();
    removeFromParent();
}
