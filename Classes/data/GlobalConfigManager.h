// The run's tuning: "data/global.csv", first data row only.
#pragma once
#include <memory>
#include <vector>

struct _global {
    float playerx = 0.f;
    float enemyx = 0.f;
    float jumpspeed = 0.f;
    float gravity = 0.f;
    float downminspeed = 0.f;
    float playerwidth = 0.f;
    float standheight = 0.f;
    float rollheight = 0.f;
    float runspeed = 0.f;
    float flytime = 0.f;
    float metrescore = 0.f;
    float hurtinvincible = 0.f;
    float enemyhurtinvincible = 0.f;
    int lifewidth = 0;
    int pixelmetre = 0;
    int lifeheight = 0;
    int lifelow = 0;
    // Speed factor of normal stage n (from 1): entry min(n, count) - 1.
    std::vector<float> levelspeed;
    // Rival codes: the k-th new rival of a run (from 0) takes entry min(k, count - 1).
    std::vector<int> enemys;

    // The two rules above, safe for any n and k (the lists are never empty after loading).
    float getLevelSpeed(int stage) const;
    int getEnemyCode(int k) const;
};

class GlobalConfigManager {
public:
    explicit GlobalConfigManager(const char* path);
    ~GlobalConfigManager();
    GlobalConfigManager(const GlobalConfigManager&) = delete;
    GlobalConfigManager& operator=(const GlobalConfigManager&) = delete;

    // 1 loaded, 0 for a null path. Without a data row the record holds zeros
    // (and one-entry lists) so readers never see null after a load.
    int loadDataFromFile(const char* path);
    _global* getGlobalInfo() const { return m_global.get(); }

private:
    std::unique_ptr<_global> m_global;
};
