// The seven-day sign-in rewards: "data/signin.csv", held by ascending Week.
#pragma once
#include <string>
#include <vector>

struct _signIn {
    int Week = 0;
    int AwardCoin = 0;
    int AwardDiamond = 0;
    std::string Img;
};

bool compareSignInByWeek(const _signIn& a, const _signIn& b);

class SignInConfigManager {
public:
    explicit SignInConfigManager(const char* path);

    int loadDataFromFile(const char* path);
    // Position k is the reward of sign-in day k + 1.
    const std::vector<_signIn>& getSignInInfos() const { return m_rewards; }

private:
    std::vector<_signIn> m_rewards;
};
