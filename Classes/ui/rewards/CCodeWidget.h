// The gift-code popup (119): a code typed by the player is exchanged with the
// maker's web service for an award list, each code batch once; the share tab
// shows the daily share reward and opens the share menu.
#pragma once
#include <string>

#include "engine/draw/LayerColor.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine
namespace engine::ui {
class Layout;
class TextField;
}  // namespace engine::ui

class CCodeWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    enum { kTagClose = 100, kTagShare = 102, kTagExchange = 103 };
    // The reply status of a code the service does not know.
    static constexpr const char* kStatusUnknownCode = "2";

    static CCodeWidget* create();
    ~CCodeWidget() override;
    bool init() override;

    void touchBt(engine::Ref* sender, TouchType type);
    void checkTouch(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void doExchange(const std::string& code);
    // Uses only the running scene and the profile, so it works the same after
    // the popup has closed (the client keeps it alive until then).
    void onExchangeEnd(engine::HttpClient* client, engine::HttpResponse* response);

    // The request URL for a code; empty when it would not fit the request's
    // 256-byte bound.
    static std::string exchangeUrl(const std::string& code);

    engine::ui::CheckBox* getCodeTab() const { return m_codeTab; }
    engine::ui::CheckBox* getShareTab() const { return m_shareTab; }
    engine::ui::Layout* getCodePanel() const { return m_codePanel; }
    engine::ui::Layout* getSharePanel() const { return m_sharePanel; }
    engine::ui::TextField* getTextField() const { return m_text; }
    engine::ui::Widget* getButton(int tag) const;

private:
    void buildCodePanel();
    void buildSharePanel();

    engine::ui::CheckBox* m_shareTab = nullptr;
    engine::ui::CheckBox* m_codeTab = nullptr;
    engine::ui::Layout* m_sharePanel = nullptr;
    engine::ui::Layout* m_codePanel = nullptr;
    engine::ui::CheckBox* m_curTab = nullptr;
    engine::ui::Layout* m_curPanel = nullptr;
    engine::ui::TextField* m_text = nullptr;
    engine::ui::Layout* m_frame = nullptr;
};
