/*
 * Draws one league entry as child nodes of a row layout. createLeagueRow makes an empty layout and
 * passes it to buildLeagueRow, which can also refill a row already in use. The skill picture's
 * width decides how much room the name and the score get, so it is loaded before either is laid
 * out, although it is added to the row after the name.
 */
#include "kit/LeagueRow.h"

#include <string>

#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "kit/PopupKit.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using TexType = engine::ui::Widget::TextureResType;

namespace {

Label* text(const std::string& s, float size, const Color3B& colour = Color3B(95, 52, 2)) {
    Label* l = Label::createWithTTF(s, "fonts/gamefont.ttf", size);
    l->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    return l;
}

}  // namespace

Layout* createLeagueRow(const _rankInfo& row, const Size& size) {
    Layout* item = Layout::create();
    buildLeagueRow(item, row, size);
    return item;
}

void buildLeagueRow(Layout* item, const _rankInfo& row, const Size& size) {
    // Without this, a refilled row would keep the previous entry's nodes under the new ones.
    item->removeAllChildren();
    item->setContentSize(size);
    // The player's own row is known by its id, the group number times 100: group 7 matches the row
    // with id 700.
    const bool own = row.id == DataManager::getInstance()->getUserDataManager()->getGroup() * 100;
    Button* back = own ? Button::create("kuang_08.png", "kuang_08.png", "", TexType::PLIST)
                       : Button::create("ditu_05.png", "ditu_06.png", "", TexType::PLIST);
    back->setScale9Enabled(true);
    back->setContentSize(size);
    back->setPosition(Vec2(size.width / 2, size.height / 2));
    // Depth -100 keeps the background behind the other children, which are added without a depth.
    item->addChild(back, -100);

    // Any rank outside 1 to 3, including 0, is written as a number, so no medal frame is looked up
    // for it.
    if (row.rank >= 1 && row.rank <= 3) {
        Sprite* medal = Sprite::createWithSpriteFrameName("start/paiming_0" + std::to_string(row.rank) + ".png");
        medal->setPosition(Vec2(25, 47));
        item->addChild(medal);
    } else {
        Label* rank = text(std::to_string(row.rank), 26);
        rank->setPosition(Vec2(25, 47));
        item->addChild(rank);
    }
    Sprite* role = Sprite::createWithSpriteFrameName("start/roleImg_" + std::to_string(row.role) + ".png");
    role->setPosition(Vec2(95, 47));
    item->addChild(role);

    Sprite* plate = Sprite::createWithSpriteFrameName("start/denjiditu_01.png");
    plate->setAnchorPoint(Vec2(0, 0));
    plate->setPosition(Vec2(140, size.height / 4 - 10));
    Label* level = text("LV" + std::to_string(row.roleLevel), 24);
    level->setPosition(Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
    plate->addChild(level);
    item->addChild(plate);

    // The skill's column parts the name from the score: a long name or score shrinks to keep clear of it.
    Sprite* skill = Sprite::create("image/skill/" + std::to_string(row.skill) + ".png");
    // A skill without a picture counts as zero width, and its column stays empty.
    const float skillHalf = skill ? skill->getContentSize().width / 2 : 0.f;
    constexpr float kSkillX = 352.5f, kGap = 5.f;

    Label* name = text(row.name, 24, row.vip < 1 ? Color3B(95, 52, 2) : Color3B(193, 48, 20));
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(Vec2(140, size.height * 0.75f));
    item->addChild(name);
    Sprite* mark =
        row.vip >= 1 ? Sprite::createWithSpriteFrameName(row.vip == 1 ? "start/vip.png" : "start/svip.png") : nullptr;
    // The name may run from x 140 to 5 short of the skill: a 65 wide skill leaves 352.5 - 32.5 - 5
    // - 140 = 175. A 40 wide mark takes 45 of that, leaving 130.
    float nameRoom = kSkillX - skillHalf - kGap - 140;
    if (mark) nameRoom -= mark->getContentSize().width + kGap;
    popupkit::fitWidth(name, nameRoom);
    if (mark) {
        mark->setAnchorPoint(Vec2(0, 0.5f));
        // Placed after fitWidth because it needs the scaled width: a 260 wide name shrunk to 130
        // puts the mark at 140 + 130 + 5 = 275.
        mark->setPosition(Vec2(140 + name->getContentSize().width * name->getScaleX() + kGap, size.height * 0.75f));
        item->addChild(mark);
    }
    if (skill) {
        skill->setPosition(Vec2(kSkillX, size.height / 2));
        item->addChild(skill);
    }
    LabelAtlas* score = LabelAtlas::create(std::to_string(row.score), "start/tili_shuzi_01.png", 26, 37, '0');
    // Anchored at its right edge, so longer or shrunken scores all end 10 before the row's border.
    score->setAnchorPoint(Vec2(1, 0.5f));
    score->setPosition(Vec2(size.width - 10, size.height / 2));
    // For a 700 wide row and a 65 wide skill the score gets 690 - 390 = 300.
    popupkit::fitWidth(score, size.width - 10 - (kSkillX + skillHalf + kGap));
    item->addChild(score);
}
