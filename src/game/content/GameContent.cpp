#include "game/content/GameContent.h"

namespace content {
void RegisterGameContent() {}
}  // namespace content
