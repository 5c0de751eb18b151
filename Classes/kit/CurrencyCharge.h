// Charging a price in coins or diamonds the way every menu does: the balance
// is set to itself minus the price without a save (the caller's next saving
// operation writes it), and a refusal opens the shortage dialog (popup 102)
// with 2 for coins or 4 for diamonds.
#pragma once

namespace currencycharge {

inline constexpr int kCoins = 2;
inline constexpr int kShortOfCoins = 2;
inline constexpr int kShortOfDiamonds = 4;

// Charges `price` in coins when `currency` is 2, else in diamonds. True when
// paid; false (nothing changed, popup 102 requested) when short.
bool charge(int currency, int price);

// The shortage code of a profile result: 3 -> 2 (coins), 5 -> 4 (diamonds),
// any other result unchanged.
int shortageCode(int profileResult);

}  // namespace currencycharge
