/*
 * Runs the start-up work behind a progress bar and then hands over to the first real scene. Each
 * frame update gives one step to the current module and turns that module's percentage into a
 * share of the whole bar. When the last module finishes, the same update does the final
 * preparation and queues the scene change. The order matters: the preparation and the choice of
 * scene both read the profile, which the data module loads first.
 */
#include "app/InitScene.h"

#include "app/MainScene.h"
#include "play/PlayScene.h"

#include <cstdlib>

#include "app/AnimationTitlesScene.h"
#include "app/InitModuleData.h"
#include "app/InitModuleMap.h"
#include "app/InitModuleSound.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/draw/Label.h"
#include "engine/platform/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "play/ShowEffectSpine.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/gamefont.ttf";
constexpr float kFontSize = 24.f;

// Shares of the bar, not percentages. With the base of 5 they add up to 150, so the bar stands at
// about 13.3 after the data module (20 / 150), 66.7 after the map (100 / 150) and 100 after the
// sounds.
constexpr float kDataWeight = 15.f;
constexpr float kMapWeight = 80.f;
constexpr float kSoundWeight = 50.f;

// The sheets every later scene takes its frames from, in loading order.
constexpr const char* kSheets[] = {
    "run/ui_run.plist", "guide/ui_guide.plist", "relay/ui_relay.plist", "mainui.plist",  "roleupui.plist",
    "shopui.plist",     "endui.plist",          "skillui.plist",        "startui.plist",
};

// Profile sound switches.
constexpr int kMusicOnBit = 0x10;
// The two switches are separate bits of one flag value, so 0x11 means both are on.
constexpr int kSoundOnBit = 0x01;

}  // namespace

const std::vector<std::string>& InitScene::getTips() {
    static const std::vector<std::string> tips = {
        "Tips:升级角色等级将增加角色自身的属性加成。",
        "Tips:成为VIP将获得丰厚的大礼和额外的加成。",
        "Tips:角色可以装备不同的技能进行使用哦。",
        "Tips:主界面中点击角色形象可直接进入角色升级界面哦。",
        "Tips:角色等级提升越高生命上限越大。",
        "Tips:小组排名可获得小组头衔和排名金币奖励哦。",
        "Tips:第二次接力后赠送第三次免费接力的机会哟！",
        "Tips:打机器人速度太慢？赶紧升级一下角色试试吧",
        "Tips:怪物太多？关卡太难？试下传说中的冰天雪地技能！酷炫无极限，轻松秒杀一切",
        "Tips:超级模式击杀机器人可以获得免费道具哟！",
        "Tips:觉得分数太少？赶紧解锁熊猫萌萌吧！双倍分数加成，天生的刷分萌物。",
        "Tips:系统会根据您每天在排行榜上的分组以及排名给予丰厚奖励哟！",
        "Tips:记得每天分享都会赠送钻石哟！",
        "Tips:看视频也可以免费获得钻石，没有上限哟！",
        "Tips:记得留意每天的限时折扣和大礼包哟，所有限时折扣都只能购买一次！",
        "Tips:购买月卡可以获得600钻石，只需20元！",
        "Tips:SVIP尊贵用户领取月卡有150%的钻石奖励",
        "Tips:VIP和尊贵用户领取月卡有50%的钻石奖励",
        "Tips:VIP，SVIP尊贵用户除了可以享受每局金币，积分的加成奖励，还可以在排行榜显示尊贵身份",
        "Tips:首次购买VIP还赠送12元的超值技能",
        "Tips:首次购买SVIP用户赠送价值15元的刷分萌宠",
        "Tips:关注微信平台可免费获得激活码礼包哟！赶紧来领取吧",
        "Tips:据说角色和技能的一键满级超级划算哦，谁用谁知道！",
    };
    return tips;
}

// Only names the destination. The thresholds repeat those of openNextScene, so a change to one
// must be made in the other. Negative steps count as 0.
const char* InitScene::nextSceneName(int guideStep) {
    if (guideStep <= 0) return "intro";
    if (guideStep == 1) return "tutorial run";
    return "main scene";
}

InitScene* InitScene::create() { return initAutoreleased(new InitScene()); }

InitScene::~InitScene() = default;

// The tip label and the progress bar are required, because update uses them without checking, so
// failing to make either fails the whole scene. The pictures, the "Loading..." text and the halo
// are optional.
bool InitScene::init() {
    if (!Scene::init()) return false;
    const std::vector<std::string>& tips = getTips();

    // A missing picture gives no node; loading goes on without it.
    if (Sprite* back = Sprite::create("image/back/init.jpg")) {
        back->setPosition(640.f, 360.f);
        addChild(back);
    }
    if (Sprite* slot = Sprite::create("loading_slot.png")) {
        slot->setAnchorPoint(Vec2(0.f, 0.f));
        slot->setPosition(0.f, 0.f);
        addChild(slot);
    }

    // lrand48 gives no negative numbers, so the cast keeps the value and the remainder is a valid
    // index as long as the list has at least one tip.
    m_tipLabel = Label::createWithTTF(tips[static_cast<size_t>(lrand48()) % tips.size()], kFont, kFontSize);
    if (!m_tipLabel) return false;
    m_tipLabel->setAnchorPoint(Vec2(0.f, 0.5f));
    m_tipLabel->setPosition(10.f, 30.f);
    addChild(m_tipLabel);
    m_tipTime = kTipSeconds;

    if (Label* loading = Label::createWithTTF("Loading...", kFont, kFontSize)) {
        loading->setAnchorPoint(Vec2(1.f, 0.5f));
        loading->setPosition(1260.f, 30.f);
        addChild(loading);
    }

    m_progressBar = ui::LoadingBar::create("loading_bar.png", 0.f);
    if (!m_progressBar) return false;
    m_progressBar->setScale9Enabled(true);
    m_progressBar->setCapInsets(Rect(0.f, 0.f, 8.f, 8.f));
    // Wider than the screen on purpose: the bar's right end stays off-screen.
    m_progressBar->setContentSize(Size(1330.f, 8.f));
    m_progressBar->setAnchorPoint(Vec2(0.f, 0.f));
    m_progressBar->setPosition(0.f, 0.f);
    addChild(m_progressBar);

    // The base counts as done from the start, so the bar is never empty: 5 * 100 / 150 shows about
    // 3.3 percent before the first step.
    m_doneWeight = kBaseWeight;
    m_totalWeight = kBaseWeight;
    m_modules.push_back(std::make_unique<InitModuleData>(kDataWeight));
    m_modules.push_back(std::make_unique<InitModuleMap>(kMapWeight));
    m_modules.push_back(std::make_unique<InitModuleSound>(kSoundWeight));
    // The total must be complete before the first setPercent below, since every position of the
    // bar is divided by it.
    for (const auto& module : m_modules) m_totalWeight += module->GetWeight();
    m_curModule = 0;

    if (ShowEffectSpine* halo =
            ShowEffectSpine::create("spine/effect/Halo.json", "spine/effect/Halo.atlas", "animation", true)) {
        halo->setPosition(640.f, 400.f);
        addChild(halo);
    }

    m_progressBar->setPercent(m_doneWeight * 100.f / m_totalWeight);
    scheduleUpdate();
    return true;
}

// Draws from the full list each time, so the same tip can come up twice running.
void InitScene::showRandomTip() {
    const std::vector<std::string>& tips = getTips();
    m_tipLabel->setString(tips[static_cast<size_t>(lrand48()) % tips.size()]);
}

void InitScene::update(float dt) {
    Scene::update(dt);
    m_tipTime -= dt;
    if (m_tipTime <= 0.f) {
        // A fresh 5 s, whatever the overshoot.
        m_tipTime = kTipSeconds;
        showRandomTip();
    }

    // The tip timer above keeps running after loading is done, but modules are not stepped again
    // and the final preparation cannot repeat.
    if (isLoaded()) return;

    InitModule* module = m_modules[m_curModule].get();
    float progress = 0.f;
    // A module that is not finished is called again next frame. If the profile cannot be read, the
    // data module ends the director and keeps returning false, so loading never gets past it.
    if (!module->Init(progress)) {
        // Finished weights plus the current module's part, scaled to 100. With the data module
        // done (20) and the map at 50 percent: (20 + 50 * 80 / 100) * 100 / 150 = 40.
        m_progressBar->setPercent((m_doneWeight + progress * module->GetWeight() / 100.f) * 100.f / m_totalWeight);
        return;
    }

    // The full weight is added whatever progress the last step reported, so rounding inside a
    // module does not carry over into the next.
    m_doneWeight += module->GetWeight();
    m_progressBar->setPercent(m_doneWeight * 100.f / m_totalWeight);
    ++m_curModule;
    // The next module gets its first step in the next frame. Only the last module's finish goes on
    // from here.
    if (!isLoaded()) return;

    finalPreparation();
    m_progressBar->setPercent(100.f);
    // Started in the update, the call runs in the next frame's action step.
    runAction(CallFunc::create([this] { openNextScene(); }));
}

void InitScene::finalPreparation() {
    // Made and dropped: what matters is that its skeleton is loaded now.
    ShowEffectSpine::create("spine/effect/JumpSecond.json", "spine/effect/JumpSecond.atlas", "animation", false);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // All the sheets load within this single call, unlike the modules' work, which is spread over
    // frames.
    for (const char* sheet : kSheets) frames->addSpriteFramesWithFile(sheet);

    const UserDataManager* profile = DataManager::getInstance()->getUserDataManager();
    // Without a profile (it cannot be missing after the data module) both start on.
    const int flags = profile ? profile->getMusicFlag() : (kMusicOnBit | kSoundOnBit);
    // A switch selects full volume or silence, nothing between: flags of 0x01 leave effects at 1
    // and music at 0.
    Util::setMusicVolume((flags & kMusicOnBit) ? 1.f : 0.f);
    Util::setSoundVolume((flags & kSoundOnBit) ? 1.f : 0.f);
}

void InitScene::openNextScene() {
    const UserDataManager* profile = DataManager::getInstance()->getUserDataManager();
    // A missing profile is treated like a new player's and leads to the intro.
    const int guideStep = profile ? profile->getGuideStep() : 0;
    if (guideStep <= 0) {
        Director::getInstance()->replaceScene(AnimationTitlesScene::create());
        return;
    }
    if (guideStep == 1) {
        Director::getInstance()->replaceScene(PlayScene::create());
        return;
    }
    // If the main scene cannot be made, nothing is replaced and this scene stays up.
    if (MainScene* main = MainScene::create()) Director::getInstance()->replaceScene(main);
}
