#pragma once

#include "koers/amount.h"

// The separators of the user's regional settings, for the written amounts.
koers::Separators regionalSeparators();

// Has Qt's own standard texts shown in Dutch, whatever the user's locale, as
// all of the program's text is. The only such texts the program shows are
// those of an amount box's context menu, so the box calls this as it opens
// one; later calls do nothing.
void useDutchStandardTexts();
