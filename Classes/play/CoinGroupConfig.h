// Coin patterns: small TMX files "map/coins/<id>.tmx" holding only coin
// positions, read once per process and kept by CoinGroupConfigCache.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

// One coin of a pattern: its code and its offset from the pattern's lower
// left corner (the leftmost coin's left box edge, the lowest coin's bottom).
struct _coinput {
    int code = 1;
    engine::Vec2 position;
    _coinput() = default;
    _coinput(int code_, float x, float y) : code(code_), position(x, y) {}
};

class CoinGroupConfig {
public:
    // The cached pattern of that id, read on first use; null (and nothing
    // cached, so the next request tries again) when the file cannot be read or
    // has no "sprite" group.
    static CoinGroupConfig* create(const std::string& id);

    const std::vector<_coinput>& getCoins() const { return m_coins; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }

private:
    friend class CoinGroupConfigCache;
    CoinGroupConfig() = default;

    float m_width = 0.f;
    float m_height = 0.f;
    std::vector<_coinput> m_coins;
};

// The game's store of patterns by id; owns them for its lifetime.
class CoinGroupConfigCache {
public:
    static CoinGroupConfigCache* getInstance();
    ~CoinGroupConfigCache();

    // "map/coins/<id>.tmx".
    static std::string pathOf(const std::string& id);
    CoinGroupConfig* find(const std::string& id) const;
    // Reads and stores the pattern; null when it cannot be read.
    CoinGroupConfig* load(const std::string& id);
    size_t size() const { return m_groups.size(); }
    // Frees every pattern (tests; the game never calls it).
    void clear();

    // Made by the game context, which owns it.
    CoinGroupConfigCache() = default;

private:
    std::map<std::string, std::unique_ptr<CoinGroupConfig>> m_groups;
};
