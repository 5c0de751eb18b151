#include "ui/league/CRankLayout.h"

CRankLayout* CRankLayout::create() { return engine::createAutoreleased<CRankLayout>(); }

bool CRankLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(engine::Size(648.f, 505.f));
    return true;
}

void CRankLayout::updateRankInfo() { m_requests.push_back("updateRankInfo"); }
void CRankLayout::buildRankInfo() { m_requests.push_back("buildRankInfo"); }
void CRankLayout::resetGroupTime() { m_requests.push_back("resetGroupTime"); }
void CRankLayout::buildDailyTask() { m_requests.push_back("buildDailyTask"); }
void CRankLayout::refrushDailyTaskTip() { m_requests.push_back("refrushDailyTaskTip"); }
void CRankLayout::refrushMailTip() { m_requests.push_back("refrushMailTip"); }
