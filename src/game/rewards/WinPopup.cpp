#include "game/rewards/WinPopup.h"
