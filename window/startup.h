#pragma once

#include "koers/amount.h"

// The separators of the user's regional settings, for the written amounts.
koers::Separators regionalSeparators();

// Has Qt's own standard texts (the amount boxes' context menu and the like)
// shown in Dutch, whatever the user's locale, as all of the program's text is.
void useDutchStandardTexts();
