#include "play/CBGLayer.h"

using namespace engine;

CBGLayer* CBGLayer::create() {
    auto* layer = new CBGLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CBGLayer::init() {
    if (!Layer::init()) return false;
    m_screenSize = Size(1280.f, 720.f);
    return true;
}

void CBGLayer::addBgLayer(const std::string& picture, float y, float factor, DISTANCE_MARK mark) {
    m_strata[mark] = Stratum{picture, y, factor};
}

void CBGLayer::updateFrame(float advance) { m_totalAdvance += advance; }
