/*
 * Opens the main menu: marks this scene as the active one for the UI manager, shows the first
 * popup and starts the menu music. The destructor takes the mark back.
 */
#include "app/MainScene.h"

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"
#include "data/Util.h"

MainScene* MainScene::create() { return engine::initAutoreleased(new MainScene()); }

MainScene::~MainScene() {
    // A later scene may have made itself active meanwhile; only our own mark goes.
    CUiManage* ui = CUiManage::getInstance();
    if (ui->getActiveScene() == this) ui->setActiveScene(nullptr);
}

bool MainScene::init() {
    if (!Scene::init()) return false;
    CUiManage* ui = CUiManage::getInstance();
    ui->setActiveScene(this);
    UserDataManager* profile = DataManager::getInstance()->getUserDataManager();
    // Without a profile this is false, so the sign-in popup is shown rather than the start popup.
    const bool signedToday = profile && profile->getAccSignInDay(nullptr);
    ui->show(signedToday ? UI_POPUP_START : UI_POPUP_SIGN_IN, UI_OPERATOR_SHOW, nullptr, nullptr);
    Util::playMusic("music/ui", true);
    return true;
}
