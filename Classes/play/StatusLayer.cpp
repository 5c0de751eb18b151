/*
 * Draws the run's display and plays its notices. Values pushed in go straight to the label or bar
 * concerned, and are dropped when that part could not be made. A one-off notice is built, tagged
 * and given a sequence ending in its own removal. The speed-up and distance notices are instead
 * made in init() and held in a list; showing one takes a finished entry, or makes another if none
 * is free, resets what the last showing changed and runs the same sequence again.
 */
#include "play/StatusLayer.h"

#include "data/AHashConfigManager.h"
#include "data/DataManager.h"
#include "data/RoleConfigManager.h"
#include "data/RoleUpManager.h"
#include "data/SkillUpConfigManager.h"
#include "data/UserDataManager.h"
#include "data/UserRecords.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/draw/Label.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/Log.h"
#include "play/EffectPool.h"
#include "play/EnergyBar.h"
#include "play/IncentiveBar.h"
#include "play/LifeBar.h"
#include "play/KeptAction.h"
#include "play/ShowEffectScore.h"

using namespace engine;

namespace {

const char* const kFont = "fonts/gamefont.ttf";
const char* const kScoreDigits = "image/number/01.png";
const char* const kDistanceDigits = "image/number/08.png";

Label* textLine(const std::string& text, float size, const Color4B& colour, const Vec2& anchor, const Vec2& at) {
    Label* label = Label::createWithTTF(text, kFont, size);
    if (!label) return nullptr;
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

Sprite* frameSprite(const char* frame, const Vec2& anchor, const Vec2& at) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}

// Accepts the null that textLine() and frameSprite() return for a part that could not be made, so
// a notice appears without that part.
void addTo(Node* parent, Node* child) {
    if (child) parent->addChild(child);
}

}  // namespace

StatusLayer* StatusLayer::create() { return createAutoreleased<StatusLayer>(); }

StatusLayer::~StatusLayer() = default;

bool StatusLayer::init() {
    if (!Layer::init()) return false;
    m_scoreLabel = LabelAtlas::create("0", kScoreDigits, 31, 48, '0');
    if (m_scoreLabel) {
        // Anchored at its right edge, so a longer score grows to the left and the last digit stays
        // in place.
        m_scoreLabel->setAnchorPoint(Vec2(1.f, 0.5f));
        m_scoreLabel->setPosition(Vec2(1170.f, 670.f));
        addChild(m_scoreLabel.get());
    }
    m_lifeBar = LifeBar::create();
    if (m_lifeBar) {
        m_lifeBar->setPosition(Vec2(30.f, 680.f));
        addChild(m_lifeBar.get());
    }
    m_energyBar = EnergyBar::create();
    if (m_energyBar) {
        m_energyBar->setPosition(EnergyBar::kRestPosition);
        addChild(m_energyBar.get());
    }
    // One of each repeated notice made now, so that showing one costs the run nothing.
    newUpSpeedNotice();
    newDistanceNotice();
    m_incentiveBar = IncentiveBar::create();
    if (m_incentiveBar) {
        m_incentiveBar->setPosition(Vec2(1220.f, 550.f));
        m_incentiveBar->setVisible(false);
        addChild(m_incentiveBar.get());
    }
    return true;
}

// --- forwarders ---------------------------------------------------------------------

void StatusLayer::setScore(int score) {
    // The label's text is rebuilt only on a change. Both start at zero, so a first setScore(0)
    // rightly does nothing.
    if (!m_scoreLabel || score == m_shownScore) return;
    m_shownScore = score;
    m_scoreLabel->setString(std::to_string(score));
}

// Read back from the label's text, not from m_shownScore, so it reports what is really displayed.
int StatusLayer::getScore() const { return m_scoreLabel ? Util::stoi(m_scoreLabel->getString()) : 0; }

void StatusLayer::setMaxLife(int maxLife) {
    if (m_lifeBar) m_lifeBar->setMaxLife(maxLife);
}

void StatusLayer::setLife(int life, bool fast) {
    if (m_lifeBar) m_lifeBar->setLife(life, fast);
}

void StatusLayer::setSkill(int skill) {
    if (m_energyBar) m_energyBar->setSkill(skill);
}

void StatusLayer::setMaxEnergy(float maxEnergy) {
    if (m_energyBar) m_energyBar->setMaxEnergy(maxEnergy);
}

void StatusLayer::setEnergy(float energy) {
    if (m_energyBar) m_energyBar->setEnergy(energy);
}

void StatusLayer::clearEnergy(float seconds) {
    if (m_energyBar) m_energyBar->clearEnergy(seconds);
}

void StatusLayer::clearEnergy() {
    if (m_energyBar) m_energyBar->clearEnergy();
}

void StatusLayer::showIncentiveProgress() {
    if (!m_incentiveBar) return;
    m_incentiveBar->setVisible(true);
    // Emptied on each showing, or the fill of an earlier stage would still be there.
    m_incentiveBar->setProgress(0.f);
}

void StatusLayer::setIncentiveProgress(float percent) {
    if (m_incentiveBar) m_incentiveBar->setProgress(percent);
}

void StatusLayer::hideIncentiveProgress() {
    if (m_incentiveBar) m_incentiveBar->setVisible(false);
}

bool StatusLayer::isIncentiveShown() const { return m_incentiveBar && m_incentiveBar->isVisible(); }

// --- notices --------------------------------------------------------------------------

Action* StatusLayer::noticeSteps(std::initializer_list<Action*> steps) {
    std::vector<Action*> sequence(steps);
    // Removal comes last, after the given steps have run their full time.
    sequence.push_back(RemoveSelf::create());
    return Sequence::createWithVector(sequence);
}

void StatusLayer::playNotice(Node* notice, NoticeTag tag, int z, std::initializer_list<Action*> steps) {
    if (!notice) return;
    notice->setTag(tag);
    // The layer's child list holds the notice from here on, so a one-off notice is released when
    // RemoveSelf takes it off.
    addChild(notice, z);
    notice->runAction(noticeSteps(steps));
}

StatusLayer::KeptNotice* StatusLayer::keepNotice(KeptNotice kept) {
    // A notice lacking its node or its sequence is not kept, so entries in the list can be used
    // without testing either.
    if (!kept.node || !kept.steps) return nullptr;
    kept.node->setTag(kept.tag);
    m_keptNotices.push_back(std::move(kept));
    // Points into the vector, so it is valid only until the next notice is kept; callers use it at
    // once and do not store it.
    return &m_keptNotices.back();
}

// Having no parent is not enough: RemoveSelf detaches the node while its sequence is still being
// run, and a sequence must not be started again before it is let go. If two distance marks come
// within three seconds, the first is still busy, null is returned and the caller makes a second
// entry. The list thus grows to the largest number in use at one time.
StatusLayer::KeptNotice* StatusLayer::finishedNotice(NoticeTag tag) {
    for (KeptNotice& kept : m_keptNotices)
        if (kept.tag == tag && !kept.node->getParent() && isLetGo(kept.steps.get())) return &kept;
    return nullptr;
}

void StatusLayer::replayNotice(KeptNotice& kept, int z) {
    // The kept references hold node and sequence between showings, so adding the node and running
    // the action is all a replay needs. The caller must have reset position, opacity and text
    // before.
    addChild(kept.node.get(), z);
    kept.node->runAction(kept.steps.get());
}

int StatusLayer::countNotices(NoticeTag tag) const {
    int n = 0;
    // Kept notices waiting for reuse have no parent and so are not counted.
    for (const Node* child : getChildren())
        if (child->getTag() == tag) ++n;
    return n;
}

StatusLayer::KeptNotice* StatusLayer::newUpSpeedNotice() {
    Sprite* notice = frameSprite("ui_run_speedup.png", Vec2(1.f, 0.5f), Vec2(1280.f, 460.f));
    if (!notice) return nullptr;
    // Fields in KeptNotice's order; this notice has no digits or unit. The steps take 0.5 + 1.0 +
    // 0.5 = 2 seconds, which kUpSpeedSeconds must match.
    return keepNotice({NOTICE_UP_SPEED, notice,
                       noticeSteps({FadeTo::create(0.5f, 255), DelayTime::create(1.0f), FadeTo::create(0.5f, 0)}),
                       nullptr, nullptr});
}

void StatusLayer::showUpSpeed() {
    KeptNotice* kept = finishedNotice(NOTICE_UP_SPEED);
    if (!kept) kept = newUpSpeedNotice();
    if (kept) {
        // A newly made sprite is fully opaque, so without this its first fade-in would show no
        // change.
        kept->node->setOpacity(0);
        replayNotice(*kept, 20);
    }
    // Outside the test, so the sound plays even when the picture could not be made.
    Util::playSound("sound/nengliang");
}

// Adds up the bonuses of the role's level, its skill's level and the player's VIP level. The data
// manager must exist, but a missing table or row just adds nothing: coin bonuses of 10, 5 and 3
// give 18, and without the skill row 13.
StatusLayer::RoleAddition StatusLayer::roleAdditionOf(int role, int roleLevel) {
    DataManager* data = DataManager::getInstance();
    RoleAddition out;
    out.level = roleLevel;
    if (const RoleConfigManager* roles = data->getRoleConfigManager())
        if (const _role* row = roles->getRoleInfo(role)) out.name = row->Name;
    if (const RoleUpManager* roleUps = data->getRoleUpManager())
        if (const _roleup* row = roleUps->getRoleUpInfo(role, roleLevel)) {
            out.coinPercent += row->CoinAddPercentage;
            out.scorePercent += row->ScoreAddPercentage;
        }
    const UserDataManager* user = data->getUserDataManager();
    // A role the player does not own has no skill to look up; its level and VIP bonuses still
    // count.
    const _role_user* owned = user ? user->getRoleUser(role) : nullptr;
    if (owned)
        if (const SkillUpConfigManager* skillUps = data->getSkillUpConfigManager())
            if (const _skillLevelInfo* row =
                    skillUps->getSkillLevelInfo(owned->skillId, user->getSkillLevel(owned->skillId))) {
                out.coinPercent += row->CoinAdd;
                out.scorePercent += row->ScoreAdd;
            }
    const AHashConfigManager* hashes = data->getAHashConfigManager();
    if (user && hashes) {
        out.coinPercent += hashes->vipCoinBonus(user->getVip());
        out.scorePercent += hashes->vipScoreBonus(user->getVip());
    }
    return out;
}

void StatusLayer::showRoleAddition(int role, int roleLevel) {
    const RoleAddition lines = roleAdditionOf(role, roleLevel);
    Node* panel = Node::create();
    // The panel's origin is its lower left corner, and the lines below are placed from there
    // within the 160 by 150 back.
    panel->setPosition(Vec2(1280.f, 230.f));
    if (Scale9Sprite* back = Scale9Sprite::createWithSpriteFrameName("ui_run_roleinfoback.png")) {
        back->setPreferredSize(Size(160.f, 150.f));
        back->setAnchorPoint(Vec2(0.f, 0.f));
        panel->addChild(back);
    }
    const Color4B white(255, 255, 255, 255);
    addTo(panel, textLine(lines.name, 24, Color4B(234, 165, 8, 255), Vec2(0.5f, 0.5f), Vec2(80.f, 125.f)));
    addTo(panel, textLine("Lv:" + std::to_string(lines.level), 20, white, Vec2(0.f, 0.5f), Vec2(15.f, 95.f)));
    addTo(panel,
          textLine("金币+" + std::to_string(lines.coinPercent) + "%", 20, white, Vec2(0.f, 0.5f), Vec2(15.f, 65.f)));
    addTo(panel,
          textLine("积分+" + std::to_string(lines.scorePercent) + "%", 20, white, Vec2(0.f, 0.5f), Vec2(15.f, 35.f)));
    // The slide of 180 brings the 160 wide panel from x 1280 to between 1100 and 1260, leaving a
    // gap of 20 before 1280. The two moves cancel out, and the whole takes 0.5 + 3 + 0.5 = 4
    // seconds, as kRoleAdditionSeconds says.
    playNotice(
        panel, NOTICE_ROLE_ADDITION, 0,
        {MoveBy::create(0.5f, Vec2(-180.f, 0.f)), DelayTime::create(3.0f), MoveBy::create(0.5f, Vec2(180.f, 0.f))});
}

void StatusLayer::showScore(int score, float x, float y, bool bonus) {
    // The effect removes itself when it has risen.
    if (ShowEffectScore* effect = EffectPool::score(score, bonus)) {
        effect->setPosition(Vec2(x, y));
        addChild(effect);
    }
}

void StatusLayer::showGuideText(const std::string& frameName) {
    Sprite* text = Sprite::createWithSpriteFrameName(frameName);
    if (!text) return;
    text->setPosition(Vec2(640.f, 550.f));
    // Starts transparent so that the first step fades it in.
    text->setOpacity(0);
    playNotice(text, NOTICE_GUIDE_TEXT, 0,
               {FadeTo::create(0.5f, 255), DelayTime::create(1.5f), FadeTo::create(0.5f, 0)});
}

StatusLayer::KeptNotice* StatusLayer::newDistanceNotice() {
    Node* notice = Node::create();
    Sprite* back = frameSprite("ui_run_disatanceback.png", Vec2(0.5f, 0.f), Vec2(-5.f, 0.f));
    addTo(notice, back);
    // Empty until showDistance() sets the number, which also places the digits and the unit.
    LabelAtlas* digits = LabelAtlas::create("", kDistanceDigits, 21, 32, '0');
    Sprite* unit = frameSprite("ui_run_disatancem.png", Vec2(0.f, 0.5f), Vec2(0.f, 38.f));
    if (digits) digits->setAnchorPoint(Vec2(1.f, 0.5f));
    addTo(notice, digits);
    addTo(notice, unit);
    // The notice drops by the height of its back picture and rises by the same; without the
    // picture h is 0 and it stays where it is put.
    const float h = back ? back->getContentSize().height : 0.f;
    // MoveBy steps are relative, so the sequence can be replayed from whatever position the notice
    // is given. h is fixed when the notice is made.
    return keepNotice({NOTICE_DISTANCE, notice,
                       noticeSteps({MoveBy::create(0.5f, Vec2(0.f, -h)), DelayTime::create(2.0f),
                                    MoveBy::create(0.5f, Vec2(0.f, h))}),
                       digits, unit});
}

void StatusLayer::showDistance(int metres) {
    log("StatusLayer::showDistance ------------------------> %d", metres);
    KeptNotice* kept = finishedNotice(NOTICE_DISTANCE);
    if (!kept) kept = newDistanceNotice();
    if (!kept) return;
    // Set before the replay, as the moves start from here.
    kept->node->setPosition(Vec2(640.f, 720.f));
    // The text must be set before the width is read, or the pair would be centred for the previous
    // number.
    if (kept->digits) kept->digits->setString(Util::itos(metres));
    // The digits end where the unit begins, the pair centred.
    const float digitsWidth = kept->digits ? kept->digits->getContentSize().width : 0.f;
    const float unitWidth = kept->unit ? kept->unit->getContentSize().width : 0.f;
    // With digits 63 wide and a unit 23 wide, x is 20: the digits span -43 to 20 and the unit 20
    // to 43, centred on 0.
    const float x = (digitsWidth - unitWidth) / 2.f;
    if (kept->digits) kept->digits->setPosition(Vec2(x, 38.f));
    if (kept->unit) kept->unit->setPositionX(x);
    replayNotice(*kept, 0);
}

std::string StatusLayer::paperLetter(int type) {
    switch (type) {
        case 1: return "A";
        case 2: return "B";
        case 3: return "C";
        // Unknown types give an empty string, which showTakePaper() takes as a sign to leave out
        // the class line.
        default: return "";
    }
}

void StatusLayer::showTakePaper(int type) {
    log("StatusLayer::showTakePaper ------------------------> type:%d", type);
    Node* notice = Node::create();
    notice->setPosition(Vec2(1280.f, 500.f));
    Sprite* back = frameSprite("ui_run_datijuandi.png", Vec2(0.f, 0.5f), Vec2(0.f, 0.f));
    addTo(notice, back);
    // The slide distance is the back picture's width, so the notice's left edge goes from 1280 to
    // 1280 - w and its right edge stops at 1280. Without the picture w is 0 and the notice does
    // not move.
    const float w = back ? back->getContentSize().width : 0.f;
    addTo(notice, frameSprite("ui_run_huode.png", Vec2(0.f, 0.5f), Vec2(20.f, 16.f)));
    addTo(notice, frameSprite("ui_run_datijuqn.png", Vec2(0.5f, 0.5f), Vec2(130.f, 36.f)));
    // A paper of no known class shows its pictures without the class line.
    const std::string letter = paperLetter(type);
    if (!letter.empty())
        addTo(notice, textLine(letter + "类有奖问答题目", 20, Color4B(255, 255, 255, 255), Vec2(0.5f, 0.5f),
                               Vec2(w / 2.f, -20.f)));
    playNotice(notice, NOTICE_TAKE_PAPER, 0,
               {MoveBy::create(0.5f, Vec2(-w, 0.f)), DelayTime::create(3.0f), MoveBy::create(0.5f, Vec2(w, 0.f))});
}
