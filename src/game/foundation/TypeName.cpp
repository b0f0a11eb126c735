#include "game/foundation/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace foundation {

std::string StripNamespaces(std::string_view qualified) {
  // Only the qualifiers in front of the name itself go; "a::B<c::D>" keeps its argument as written.
  const size_t templateStart = qualified.find('<');
  const std::string_view head = qualified.substr(0, templateStart);
  const size_t colon = head.rfind("::");
  if (colon == std::string_view::npos) return std::string(qualified);
  return std::string(qualified.substr(colon + 2));
}

std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  if (status != 0 || !readable) return mangled;
  return readable.get();
}

}  // namespace foundation
