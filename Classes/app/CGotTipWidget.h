// The got-items popup. SEAM: the popup's owner replaces this file. It keeps
// what it is given, shows the title and the caption on a dimmed layer, and
// closes on any touch, running onClose; display only, it grants nothing.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/LayerColor.h"

class CGotTipWidget : public engine::LayerColor {
public:
    using Awards = std::vector<std::pair<int, int>>;

    static CGotTipWidget* createWithInfo(const std::string& title, const std::string& caption, const Awards& awards,
                                         std::function<void()> onClose);
    ~CGotTipWidget() override;

    const std::string& getTitle() const { return m_title; }
    const std::string& getCaption() const { return m_caption; }
    const Awards& getAwards() const { return m_awards; }

private:
    bool initWithInfo(const std::string& title, const std::string& caption, const Awards& awards,
                      std::function<void()> onClose);
    void close();

    std::string m_title;
    std::string m_caption;
    Awards m_awards;
    std::function<void()> m_onClose;
    bool m_closing = false;
};
