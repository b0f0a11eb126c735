#include "game/rewards/LosePopup.h"
