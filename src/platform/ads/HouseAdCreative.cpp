/*
 * Deals out creatives in rotation from one process-wide list: with three set, Next gives 0, 1, 2,
 * then 0 again.
 */
#include "platform/ads/HouseAdCreative.h"

namespace platform {
namespace {
struct CreativeState {
  std::vector<HouseAdCreative> creatives;
  size_t next = 0;
  HouseAdCreative plain;
};
CreativeState& St() {
  static CreativeState s;
  return s;
}
}  // namespace

void HouseAdCreatives::Set(std::vector<HouseAdCreative> creatives) {
  St().creatives = std::move(creatives);
  St().next = 0;
}

const HouseAdCreative& HouseAdCreatives::Next() {
  CreativeState& s = St();
  if (s.creatives.empty()) return s.plain;
  // The reference points into the list, so it holds only until the next Set.
  const HouseAdCreative& c = s.creatives[s.next % s.creatives.size()];
  ++s.next;
  return c;
}

bool HouseAdCreatives::Empty() { return St().creatives.empty(); }

}  // namespace platform
