// The settings dialog (popup 106): the music and sound-effect switches, the
// change-name dialog and quitting; the player's lifetime records with the
// earth-laps tip and a share of them; the maker's name, contacts and the
// version.
#pragma once
#include <string>

#include "engine/draw/LayerColor.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
class Layout;
}  // namespace engine::ui

class CSetWidget : public engine::LayerColor {
public:
    using TouchType = engine::ui::Widget::TouchEventType;
    enum { kTagClose = 100, kTagMusic = 102, kTagSound = 104, kTagRename = 105, kTagQuit = 106 };
    static constexpr int kMusicBit = 0x10;
    static constexpr int kSoundBit = 0x01;

    static CSetWidget* create();
    ~CSetWidget() override;
    bool init() override;

    void checkTouch(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void touchShare(engine::Ref* sender, TouchType type);
    void touchBt(engine::Ref* sender, TouchType type);

    // The records' tip for a lifetime distance in metres.
    static std::string earthTip(int distance);

    engine::ui::CheckBox* getSetTab() const { return m_setTab; }
    engine::ui::CheckBox* getVersionTab() const { return m_versionTab; }
    engine::ui::CheckBox* getRecordTab() const { return m_recordTab; }
    engine::ui::Layout* getSetPage() const { return m_setPage; }
    engine::ui::Layout* getVersionPage() const { return m_versionPage; }
    engine::ui::Layout* getRecordPage() const { return m_recordPage; }
    engine::ui::Button* getShareButton() const { return m_share; }
    engine::ui::Button* getButton(int tag) const;

private:
    void buildSetPage();
    void buildRecordPage();
    void buildVersionPage();
    void flip(engine::ui::Button* button, int bit, void (*setVolume)(float));

    engine::ui::CheckBox* m_setTab = nullptr;
    engine::ui::CheckBox* m_versionTab = nullptr;
    engine::ui::CheckBox* m_recordTab = nullptr;
    engine::ui::Layout* m_setPage = nullptr;
    engine::ui::Layout* m_versionPage = nullptr;
    engine::ui::Layout* m_recordPage = nullptr;
    engine::ui::CheckBox* m_selectedTab = nullptr;
    engine::ui::Layout* m_shownPage = nullptr;
    engine::ui::Button* m_share = nullptr;
    engine::ui::Layout* m_panel = nullptr;
};
