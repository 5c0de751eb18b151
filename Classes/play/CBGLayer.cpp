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

constexpr CBGLayer::DISTANCE_MARK kMarks[3] = {CBGLayer::DISTANCE_MARK_FAR, CBGLayer::DISTANCE_MARK_CENTER,
                                               CBGLayer::DISTANCE_MARK_NEAR};

TMXMapInfo* backgroundMap(const std::string& file) {
    auto& parsed = CBGLayer::Shared::get()->maps;
    auto it = parsed.find(file);
    if (it == parsed.end()) it = parsed.emplace(file, RefPtr<TMXMapInfo>(TMXMapInfo::create(file))).first;
    return it->second.get();
}

Node* makeCopy(const std::string& picture) {
    if (picture.find(".tmx") != std::string::npos) return TMXTiledMap::createWithMapInfo(backgroundMap(picture));
    return Sprite::create(picture);
}

float rightEdge(const Node* node) { return node->getPositionX() + node->getContentSize().width; }

}  // namespace

CBGLayer::Shared* CBGLayer::Shared::get() { return ServiceSlot<Shared>::current(); }

void CBGLayer::preload(const std::string& picture) {
    if (picture.find(".tmx") != std::string::npos) backgroundMap(picture);
    else TextureCache::getInstance()->addImage(picture);
}

CBGLayer* CBGLayer::create() { return createAutoreleased<CBGLayer>(); }

CBGLayer::~CBGLayer() = default;

bool CBGLayer::init() {
    if (!Layer::init()) return false;
    m_screenSize = Size(1280.f, 720.f);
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
    for (RefPtr<Node>* copy : {&stratum.first, &stratum.second}) {
        if (*copy) (*copy)->removeFromParentAndCleanup(true);
        copy->reset();
    }
    stratum.picture = picture;
    if (picture.empty()) return;
    RefPtr<Node> first = makeCopy(picture);
    RefPtr<Node> second = first ? makeCopy(picture) : nullptr;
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

void CBGLayer::updateFrame(float advance) {
    float* carry = Shared::get()->carry;
    for (size_t i = 0; i < m_strata.size(); ++i) {
        Stratum& stratum = m_strata[i];
        if (!stratum.first || !stratum.second) continue;
        const float acc = stratum.factor * advance + carry[i];
        const float step = std::trunc(acc);
        carry[i] = acc - step;
        stratum.first->setPositionX(stratum.first->getPositionX() - step);
        stratum.second->setPositionX(stratum.second->getPositionX() - step);
        // The left copy has left the screen: it goes behind the other one.
        if (rightEdge(stratum.first.get()) <= 0.f) {
            stratum.first->setPositionX(rightEdge(stratum.second.get()));
            stratum.first.swap(stratum.second);
        }
    }
}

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

void CBGLayer::setCarry(DISTANCE_MARK mark, float carry) {
    const int i = indexOf(mark);
    if (i >= 0) Shared::get()->carry[i] = carry;
}
