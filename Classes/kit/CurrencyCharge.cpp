/*
 * Tries to set the reduced balance through the user data manager and, when the result means a
 * shortage, translates it into the dialog's code and requests that dialog.
 */
#include "kit/CurrencyCharge.h"

#include "bus/CUiManage.h"
#include "data/DataManager.h"
#include "data/UserDataManager.h"

namespace currencycharge {

int shortageCode(int profileResult) {
    if (profileResult == 3) return kShortOfCoins;
    if (profileResult == 5) return kShortOfDiamonds;
    return profileResult;
}

bool charge(int currency, int price) {
    UserDataManager* user = DataManager::getInstance()->getUserDataManager();
    // No balance check comes first: 50 coins less a price of 80 asks for -30, and the setter's
    // result tells whether it was accepted.
    const int result = currency == kCoins ? user->setCoin(user->getCoin() - price, false)
                                          : user->setDiamond(user->getDiamond() - price, false);
    if (result == 0) return true;
    // A result such as 1 passes through unchanged, so the charge fails without a dialog.
    const int code = shortageCode(result);
    if (code == kShortOfCoins || code == kShortOfDiamonds)
        CUiManage::getInstance()->show(UI_POPUP_TIP_SHOP, UI_OPERATOR_SHOW, &code);
    return false;
}

}  // namespace currencycharge
