// The run's parallax background: up to three strata (far, centre, near),
// each an endless strip of two copies of one picture or tiled map side by
// side. Every frame each stratum moves left by the camera's advance times its
// own factor, in whole pixels; the fraction left over is carried into the
// next frame by a carry per stratum that lives for the whole process (it is
// never reset, not by a new level nor by a new run). A stratum replaced by
// one of a picture it showed before takes that picture's copies back.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/PaintsNothing.h"
#include "engine/draw/Layer.h"
#include "engine/media/TMXMapInfo.h"

class CBGLayer : public engine::PaintsNothing<engine::Layer> {
public:
    // A stratum; the value is also its z-order inside the layer.
    enum DISTANCE_MARK {
        DISTANCE_MARK_FAR = 32,
        DISTANCE_MARK_CENTER = 64,
        DISTANCE_MARK_NEAR = 128,
    };

    static CBGLayer* create();
    CBGLayer() = default;
    ~CBGLayer() override;
    bool init() override;

    // Replaces the stratum of that mark: two tiled maps for a name holding
    // ".tmx", else two sprites; an empty name (or a picture that cannot be
    // loaded) leaves the stratum empty. Other marks change nothing.
    void addBgLayer(const std::string& picture, float y, float factor, DISTANCE_MARK mark);
    // Makes two spare copies of a picture the run's start has read (see
    // preload) unless spares of it are there, so that a later stratum of it
    // costs nothing; a picture not read is left alone.
    void prepareCopies(const std::string& picture);
    size_t getSpareCount() const { return m_spareCopies.size(); }
    // Scrolls every stratum by the camera's advance of one frame, in pixels.
    void updateFrame(float advance);

    // The left and right copies of a stratum (null when it is empty).
    engine::Node* getFirst(DISTANCE_MARK mark) const;
    engine::Node* getSecond(DISTANCE_MARK mark) const;
    float getFactor(DISTANCE_MARK mark) const;
    // The picture the stratum was last given ("" when emptied).
    std::string getPicture(DISTANCE_MARK mark) const;
    const engine::Size& getScreenSize() const { return m_screenSize; }

    // What every background of every run shares for the game's lifetime
    // (owned by the game context): each background map parsed once (every
    // run shows the same few; an unreadable one is tried, and logged, once)
    // and the carry of each stratum.
    struct Shared {
        static Shared* get();
        std::map<std::string, engine::RefPtr<engine::TMXMapInfo>> maps;
        float carry[3] = {0.f, 0.f, 0.f};
    };

    // Reads a background picture or map into its cache now (a run's start).
    static void preload(const std::string& picture);
    // The carry of a stratum, shared by every background of every run.
    static float getCarry(DISTANCE_MARK mark);
    static void setCarry(DISTANCE_MARK mark, float carry);

private:
    struct Stratum {
        engine::RefPtr<engine::Node> first;
        engine::RefPtr<engine::Node> second;
        float factor = 0.f;
        std::string picture;
    };
    // The stratum of a mark, or null for any other value.
    static int indexOf(DISTANCE_MARK mark);

    // A copy of `picture`: a spare one taken back from a replaced stratum, else a new one.
    engine::RefPtr<engine::Node> copyOf(const std::string& picture);

    engine::Size m_screenSize;
    // Far, centre, near: the order they scroll in.
    std::array<Stratum, 3> m_strata;
    // The copies of replaced strata and prepared ones, kept for the next
    // stratum of their picture; past the room the oldest goes.
    std::vector<engine::RefPtr<engine::Node>> m_spareCopies;
    size_t m_spareRoom = 6;
};
