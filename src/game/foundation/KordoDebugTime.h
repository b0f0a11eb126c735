#pragma once
// Wraps a block to be measured; name labels it. It only runs the block.
#include <string_view>
#include <utility>

namespace foundation {

class KordoDebugTime {
 public:
  template <typename Action>
  static void Execute(std::string_view /*name*/, Action&& action) {
    std::forward<Action>(action)();
  }
};

}  // namespace foundation
