// A row of star slots, the first `lit` of them lit (the skill screen shows a
// skill's rating with it). Slot i holds an empty star and above it a lit
// star tagged 1000 + i, hidden when i >= lit.
#pragma once
#include <string>

#include "engine/ui/Layout.h"

class CStarLayout : public engine::ui::Layout {
public:
    static constexpr int kLitTagBase = 1000;

    // Null when initialisation fails. Both images are sprite frames.
    static CStarLayout* createWithInfo(const std::string& litImage, const std::string& emptyImage, int lit, int total,
                                       float gap);
    ~CStarLayout() override = default;

    virtual bool initWithInfo(const std::string& litImage, const std::string& emptyImage, int lit, int total,
                              float gap);

    int getStar() const { return m_star; }
    int getTotal() const { return m_total; }

protected:
    using engine::ui::Layout::init;
    CStarLayout() = default;

private:
    int m_star = 0;
    int m_total = 0;
};
