// The run's heads-up display. This is the part the run needs now: it holds
// every value the play scene and the world hand it (score, life, energy, the
// bonus-stage bar, the notices asked for), so the run's state can be read and
// dumped. The score label, the bars and the notices' pictures and lifetimes
// come with the HUD.
#pragma once
#include <string>
#include <vector>

#include "engine/draw/Layer.h"

class StatusLayer : public engine::Layer {
public:
    // One floating score asked for (screen position).
    struct ScoreNotice {
        int score = 0;
        float x = 0.f;
        float y = 0.f;
        bool bonus = false;
    };

    static StatusLayer* create();
    bool init() override;

    void setScore(int score) { m_score = score; }
    void setMaxLife(int maxLife) { m_maxLife = maxLife; }
    void setLife(int life, bool fast);
    void setSkill(int skill) { m_skill = skill; }
    void setMaxEnergy(float maxEnergy) { m_maxEnergy = maxEnergy; }
    void setEnergy(float energy) { m_energy = energy; }
    // The skill's drain over `seconds`.
    void clearEnergy(float seconds);
    // Energy display back to empty at once.
    void clearEnergy();

    void showIncentiveProgress();
    void setIncentiveProgress(float percent) { m_incentiveProgress = percent; }
    void hideIncentiveProgress() { m_incentiveShown = false; }

    void showUpSpeed() { ++m_upSpeedCount; }
    void showRoleAddition(int role, int roleLevel);
    void showScore(int score, float x, float y, bool bonus);
    void showGuideText(const std::string& frameName) { m_guideTexts.push_back(frameName); }
    void showDistance(int metres);
    void showTakePaper(int type) { m_papers.push_back(type); }

    int getScore() const { return m_score; }
    int getMaxLife() const { return m_maxLife; }
    int getLife() const { return m_life; }
    bool wasLifeFast() const { return m_lifeFast; }
    int getSkill() const { return m_skill; }
    float getMaxEnergy() const { return m_maxEnergy; }
    float getEnergy() const { return m_energy; }
    float getEnergyClearSeconds() const { return m_energyClearSeconds; }
    bool isIncentiveShown() const { return m_incentiveShown; }
    float getIncentiveProgress() const { return m_incentiveProgress; }
    int getUpSpeedCount() const { return m_upSpeedCount; }
    int getRoleAdditionRole() const { return m_additionRole; }
    int getRoleAdditionLevel() const { return m_additionLevel; }
    const std::vector<ScoreNotice>& getScoreNotices() const { return m_scores; }
    const std::vector<int>& getDistanceNotices() const { return m_distances; }
    const std::vector<std::string>& getGuideTexts() const { return m_guideTexts; }
    const std::vector<int>& getPaperNotices() const { return m_papers; }

    void dumpState(nlohmann::json& out) const override;

protected:
    StatusLayer() = default;

private:
    int m_score = 0;
    int m_maxLife = 0;
    int m_life = 0;
    bool m_lifeFast = false;
    int m_skill = 0;
    float m_maxEnergy = 0.f;
    float m_energy = 0.f;
    float m_energyClearSeconds = 0.f;
    bool m_incentiveShown = false;
    float m_incentiveProgress = 0.f;
    int m_upSpeedCount = 0;
    int m_additionRole = 0;
    int m_additionLevel = 0;
    std::vector<ScoreNotice> m_scores;
    std::vector<int> m_distances;
    std::vector<std::string> m_guideTexts;
    std::vector<int> m_papers;
};
