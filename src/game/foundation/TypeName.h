#pragma once
// The class name of a type, without namespaces: singleton objects and data assets are named after it.
// A type may declare `static std::string_view TypeName()` to choose its own name.
#include <string>
#include <string_view>
#include <typeinfo>

namespace foundation {

// "foundation::KordoTimerManager" -> "KordoTimerManager"; template arguments are kept.
std::string StripNamespaces(std::string_view qualified);
// The readable form of a typeid name.
std::string Demangle(const char* mangled);

template <typename T>
concept HasTypeName = requires {
  { T::TypeName() } -> std::convertible_to<std::string_view>;
};

template <typename T>
std::string TypeName() {
  if constexpr (HasTypeName<T>) {
    return std::string(T::TypeName());
  } else {
    return StripNamespaces(Demangle(typeid(T).name()));
  }
}

}  // namespace foundation
