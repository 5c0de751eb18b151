// A row of star slots. SEAM: the row's owner replaces this file. The first
// `lit` slots show the lit picture, the rest the empty one, `gap` apart.
#pragma once
#include <string>

#include "engine/core/Node.h"

class CStarLayout : public engine::Node {
public:
    static CStarLayout* createWithInfo(const std::string& litPicture, const std::string& emptyPicture, int lit,
                                       int total, float gap);
    int getLit() const { return m_lit; }

private:
    int m_lit = 0;
};
