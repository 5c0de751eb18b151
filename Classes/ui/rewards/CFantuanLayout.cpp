#include "ui/rewards/CFantuanLayout.h"

int CFantuanLayout::sCilcle_STime = -1;
