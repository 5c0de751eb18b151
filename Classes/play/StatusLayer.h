// The run's heads-up display: the score, the life, skill-energy and bonus-
// stage bars, and the short notices of a run (speed-up, the role's bonus
// panel, floating scores, tutorial texts, distance marks, quiz papers). It
// takes no input; the play scene, the world, the runner and the props push
// everything it shows. Each notice is a node that runs one action sequence
// and removes itself; its tag names its kind (see NoticeTag). The notices a
// run shows again and again (speed-up, distance) are kept once they have
// removed themselves and shown again as they were made.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"

namespace engine {
class LabelAtlas;
}
class LifeBar;
class EnergyBar;
class IncentiveBar;

class StatusLayer : public engine::PaintsNothing<engine::Layer> {
public:
    // Tags of the notices, so a dump of the tree tells them apart.
    enum NoticeTag {
        NOTICE_UP_SPEED = 2001,
        NOTICE_ROLE_ADDITION = 2002,
        NOTICE_GUIDE_TEXT = 2003,
        NOTICE_DISTANCE = 2004,
        NOTICE_TAKE_PAPER = 2005,
    };
    // Lifetimes of the notices' sequences, in seconds.
    static constexpr float kUpSpeedSeconds = 2.0f;
    static constexpr float kRoleAdditionSeconds = 4.0f;
    static constexpr float kGuideTextSeconds = 2.5f;
    static constexpr float kDistanceSeconds = 3.0f;
    static constexpr float kTakePaperSeconds = 4.0f;

    // The role panel's sums, in whole percent.
    struct RoleAddition {
        std::string name;
        int level = 0;
        int coinPercent = 0;
        int scorePercent = 0;
    };

    static StatusLayer* create();
    StatusLayer() = default;
    ~StatusLayer() override;
    bool init() override;

    void setScore(int score);
    void setMaxLife(int maxLife);
    void setLife(int life, bool fast);
    void setSkill(int skill);
    void setMaxEnergy(float maxEnergy);
    void setEnergy(float energy);
    // The skill's drain over `seconds`.
    void clearEnergy(float seconds);
    // Energy display back to empty at once.
    void clearEnergy();

    void showIncentiveProgress();
    void setIncentiveProgress(float percent);
    void hideIncentiveProgress();

    void showUpSpeed();
    void showRoleAddition(int role, int roleLevel);
    void showScore(int score, float x, float y, bool bonus);
    void showGuideText(const std::string& frameName);
    void showDistance(int metres);
    void showTakePaper(int type);

    // The panel's lines for a role the player owns, from the tables and profile.
    static RoleAddition roleAdditionOf(int role, int roleLevel);
    // "A", "B" or "C" for paper types 1 to 3, else "".
    static std::string paperLetter(int type);

    // The score the label shows.
    int getScore() const;
    engine::LabelAtlas* getScoreLabel() const { return m_scoreLabel.get(); }
    LifeBar* getLifeBar() const { return m_lifeBar.get(); }
    EnergyBar* getEnergyBar() const { return m_energyBar.get(); }
    IncentiveBar* getIncentiveBar() const { return m_incentiveBar.get(); }
    bool isIncentiveShown() const;
    // Notices of a kind on screen now.
    int countNotices(NoticeTag tag) const;

private:
    // A notice kept to be shown again, with the sequence it runs and the
    // parts a new showing changes.
    struct KeptNotice {
        NoticeTag tag = NOTICE_UP_SPEED;
        engine::RefPtr<engine::Node> node;
        engine::RefPtr<engine::Action> steps;
        engine::RefPtr<engine::LabelAtlas> digits;
        engine::RefPtr<engine::Node> unit;
    };

    // `steps`, then the notice removes itself.
    static engine::Action* noticeSteps(std::initializer_list<engine::Action*> steps);
    // Adds a notice that plays `steps` and then removes itself.
    void playNotice(engine::Node* notice, NoticeTag tag, int z, std::initializer_list<engine::Action*> steps);
    // Keeps a notice made to be shown (null when it could not be made).
    KeptNotice* keepNotice(KeptNotice kept);
    KeptNotice* newUpSpeedNotice();
    KeptNotice* newDistanceNotice();
    // A kept notice of `tag` that has removed itself and whose sequence the
    // action manager has let go of, or null.
    KeptNotice* finishedNotice(NoticeTag tag);
    // Shows a finished kept notice again from the start of its sequence.
    void replayNotice(KeptNotice& kept, int z);

    engine::RefPtr<engine::LabelAtlas> m_scoreLabel;
    // The score the label shows (it starts at "0"): the run sets the score every frame.
    int m_shownScore = 0;
    engine::RefPtr<LifeBar> m_lifeBar;
    engine::RefPtr<EnergyBar> m_energyBar;
    engine::RefPtr<IncentiveBar> m_incentiveBar;
    std::vector<KeptNotice> m_keptNotices;
};
