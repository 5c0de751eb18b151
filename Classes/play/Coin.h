// A coin of the run: pooled (see CoinCache), placed by a segment, taken by the
// runner; under the magnet it flies to the runner in 0.4 s.
#pragma once
#include "engine/core/Types.h"
#include "engine/draw/Sprite.h"
#include "play/CollisionBox.h"

struct _coin;

class Coin : public CollisionBox {
public:
    static constexpr float kFlySeconds = 0.4f;

    // A coin from the pool, initialised for `code` (row 1 when the code has no
    // row); null when neither row exists. The pool holds the reference.
    static Coin* create(int code);
    // Gives a coin back to the pool; the caller removes it from its parent.
    static void destroy(Coin* coin);

    ~Coin() override;
    virtual bool init(int code);
    // Advances the flight to the runner, if any.
    void move(float dt) override;
    // The same toward a runner the caller already knows (the world's own).
    void moveToward(float dt, const CollisionBox* runner);
    void flyToPlayer();

    int getScore() const;
    int getEnergy() const;
    _coin* getInfo() const { return m_info; }
    bool isFlying() const { return m_flying; }
    engine::Sprite* getSprite() const { return m_sprite; }

protected:
    using CollisionBox::init;

private:
    friend class CoinCache;
    Coin() = default;
    // A bare pooled coin (one reference, owned by the pool).
    static Coin* construct() { return new Coin(); }

    _coin* m_info = nullptr;
    bool m_flying = false;
    float m_flyTime = 0.f;
    engine::Vec2 m_flyStart;
    engine::RefPtr<engine::Sprite> m_sprite;
};
