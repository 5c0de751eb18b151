/*
 * Scrolls up to three background strata, each a pair of copies that leapfrog one another, and
 * recycles the copies of replaced strata. addBgLayer fills a stratum through copyOf, which prefers
 * a matching spare to building a new node, and updateFrame then moves the pairs. To spare the run
 * that cost, preload must read a picture before prepareCopies can build spares of it. Parsed maps
 * and carries are shared by all layers, while strata and spares belong to one layer.
 */
#include "play/CBGLayer.h"

#include <cmath>
#include <map>

#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/media/TMXTiledMap.h"
#include "engine/platform/Log.h"
#include "engine/platform/ServiceSlot.h"

using namespace engine;

namespace {

// The position in this list is the index into both m_strata and the shared carry array, so
// reordering it would move carries to other strata.
constexpr CBGLayer::DISTANCE_MARK kMarks[3] = {CBGLayer::DISTANCE_MARK_FAR, CBGLayer::DISTANCE_MARK_CENTER,
                                               CBGLayer::DISTANCE_MARK_NEAR};

bool isMap(const std::string& picture) { return picture.find(".tmx") != std::string::npos; }

// The parsed background map, parsed now if `parse` and not yet done (else null).
TMXMapInfo* backgroundMap(const std::string& file, bool parse = true) {
    auto& parsed = CBGLayer::Shared::get()->maps;
    auto it = parsed.find(file);
    if (it == parsed.end()) {
        if (!parse) return nullptr;
        // A null result is stored too, which keeps an unreadable map from being parsed again.
        it = parsed.emplace(file, RefPtr<TMXMapInfo>(TMXMapInfo::create(file))).first;
    }
    return it->second.get();
}

Node* makeCopy(const std::string& picture) {
    if (isMap(picture)) return TMXTiledMap::createWithMapInfo(backgroundMap(picture));
    return Sprite::create(picture);
}

// Holds because addBgLayer anchors the copies at (0, 0), so the position is the left edge.
float rightEdge(const Node* node) { return node->getPositionX() + node->getContentSize().width; }

}  // namespace

CBGLayer::Shared* CBGLayer::Shared::get() { return ServiceSlot<Shared>::current(); }

namespace {
// What a copy of the picture is made from: its parsed map or its texture
// (null for one that cannot be read). `readOnly` asks only what was read
// already, trying nothing anew.
const void* sourceOf(const std::string& picture, bool readOnly) {
    if (isMap(picture)) return backgroundMap(picture, !readOnly);
    TextureCache* textures = TextureCache::getInstance();
    return readOnly ? textures->getTextureForKey(picture) : textures->addImage(picture);
}
}  // namespace

void CBGLayer::preload(const std::string& picture) { sourceOf(picture, false); }

CBGLayer* CBGLayer::create() { return createAutoreleased<CBGLayer>(); }

CBGLayer::~CBGLayer() = default;

bool CBGLayer::init() {
    if (!Layer::init()) return false;
    m_screenSize = Size(1280.f, 720.f);
    m_spareCopies.reserve(m_spareRoom);
    return true;
}

int CBGLayer::indexOf(DISTANCE_MARK mark) {
    for (int i = 0; i < 3; ++i)
        if (kMarks[i] == mark) return i;
    return -1;
}

void CBGLayer::addBgLayer(const std::string& picture, float y, float factor, DISTANCE_MARK mark) {
    const int i = indexOf(mark);
    if (i < 0) return;
    Stratum& stratum = m_strata[static_cast<size_t>(i)];
    // The old pair joins the spares before new copies are looked for, so a stratum given the
    // picture it already shows gets its own copies back. When the spares are full, the oldest at
    // the front is dropped.
    for (RefPtr<Node>* copy : {&stratum.first, &stratum.second}) {
        if (!*copy) continue;
        (*copy)->removeFromParentAndCleanup(true);
        if (m_spareCopies.size() >= m_spareRoom) m_spareCopies.erase(m_spareCopies.begin());
        m_spareCopies.push_back(std::move(*copy));
        copy->reset();
    }
    // Set before loading, so getPicture returns the name even when the load fails; the factor then
    // keeps its previous value.
    stratum.picture = picture;
    if (picture.empty()) return;
    RefPtr<Node> first = copyOf(picture);
    RefPtr<Node> second = first ? copyOf(picture) : nullptr;
    // A stratum needs both copies to scroll, so a single one is not shown.
    if (!second) {
        log("CBGLayer: background %s cannot be loaded; the stratum stays empty", picture.c_str());
        return;
    }
    stratum.factor = factor;
    first->setAnchorPoint(Vec2(0.f, 0.f));
    first->setPosition(Vec2(0.f, y));
    addChild(first.get(), mark);
    second->setAnchorPoint(Vec2(0.f, 0.f));
    second->setPosition(Vec2(rightEdge(first.get()), y));
    addChild(second.get(), mark);
    stratum.first = first;
    stratum.second = second;
}

namespace {

// Copies are recognised by the identity of their parsed map or texture, not by file name.
bool madeFrom(const Node* copy, const void* source) {
    if (const auto* map = dynamic_cast<const TMXTiledMap*>(copy)) return map->getMapInfo() == source;
    const auto* sprite = dynamic_cast<const Sprite*>(copy);
    return sprite && sprite->getTexture() == source;
}

}  // namespace

RefPtr<Node> CBGLayer::copyOf(const std::string& picture) {
    if (m_spareCopies.empty()) return makeCopy(picture);
    const void* source = sourceOf(picture, false);
    // Searches from the newest spare back. A null source ends the loop at once, and testing i
    // before the decrement lets index 0 be visited without the unsigned counter running on.
    for (size_t i = m_spareCopies.size(); source && i-- > 0;) {
        Node* copy = m_spareCopies[i].get();
        if (!madeFrom(copy, source)) continue;
        // A map comes back as it was built; a picture was only ever moved.
        auto* map = dynamic_cast<TMXTiledMap*>(copy);
        // A map that cannot be restored stays among the spares and the search goes on.
        if (map && !map->restoreAsBuilt()) continue;
        RefPtr<Node> taken = std::move(m_spareCopies[i]);
        m_spareCopies.erase(m_spareCopies.begin() + static_cast<std::ptrdiff_t>(i));
        return taken;
    }
    return makeCopy(picture);
}

void CBGLayer::prepareCopies(const std::string& picture) {
    // The read-only lookup keeps this call from reading a file in the middle of a run.
    const void* source = sourceOf(picture, true);
    if (!source) return;
    for (const RefPtr<Node>& spare : m_spareCopies)
        if (madeFrom(spare.get(), source)) return;
    RefPtr<Node> first = makeCopy(picture);
    RefPtr<Node> second = first ? makeCopy(picture) : nullptr;
    if (!second) return;
    // The room grows with the prepared pair, so the pair does not use up places meant for the
    // copies of replaced strata.
    m_spareRoom += 2;
    m_spareCopies.reserve(m_spareRoom);
    m_spareCopies.push_back(std::move(first));
    m_spareCopies.push_back(std::move(second));
}

void CBGLayer::updateFrame(float advance) {
    float* carry = Shared::get()->carry;
    for (size_t i = 0; i < m_strata.size(); ++i) {
        Stratum& stratum = m_strata[i];
        if (!stratum.first || !stratum.second) continue;
        // Example: factor 0.5 and advance 5 with no carry give 2.5, so the stratum moves 2 and
        // carries 0.5; the next frame gives 3.0, moves 3 and carries 0. Truncation is towards
        // zero, so a negative advance leaves a negative carry.
        const float acc = stratum.factor * advance + carry[i];
        const float step = std::trunc(acc);
        carry[i] = acc - step;
        stratum.first->setPositionX(stratum.first->getPositionX() - step);
        stratum.second->setPositionX(stratum.second->getPositionX() - step);
        // The left copy has left the screen: it goes behind the other one.
        if (rightEdge(stratum.first.get()) <= 0.f) {
            // With copies 1280 wide, a first copy at -1283 has its right edge at -3, where the
            // second begins, and is moved to 1277. The swap keeps first as the left copy. At most
            // one such hop happens per stratum and call.
            stratum.first->setPositionX(rightEdge(stratum.second.get()));
            stratum.first.swap(stratum.second);
        }
    }
}

// The copies change places as they scroll, so a node returned here may later be returned by
// getSecond.
Node* CBGLayer::getFirst(DISTANCE_MARK mark) const {
    const int i = indexOf(mark);
    return i < 0 ? nullptr : m_strata[static_cast<size_t>(i)].first.get();
}

Node* CBGLayer::getSecond(DISTANCE_MARK mark) const {
    const int i = indexOf(mark);
    return i < 0 ? nullptr : m_strata[static_cast<size_t>(i)].second.get();
}

float CBGLayer::getFactor(DISTANCE_MARK mark) const {
    const int i = indexOf(mark);
    return i < 0 ? 0.f : m_strata[static_cast<size_t>(i)].factor;
}

std::string CBGLayer::getPicture(DISTANCE_MARK mark) const {
    const int i = indexOf(mark);
    return i < 0 ? std::string() : m_strata[static_cast<size_t>(i)].picture;
}

float CBGLayer::getCarry(DISTANCE_MARK mark) {
    const int i = indexOf(mark);
    return i < 0 ? 0.f : Shared::get()->carry[i];
}

// The value is added to the next frame's movement: a carry of 0.75 and a movement of 0.5 make
// 1.25, so the stratum moves 1 and keeps 0.25.
void CBGLayer::setCarry(DISTANCE_MARK mark, float carry) {
    const int i = indexOf(mark);
    if (i >= 0) Shared::get()->carry[i] = carry;
}
