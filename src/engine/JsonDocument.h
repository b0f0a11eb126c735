#pragma once
// A read-only JSON document for the files the game only reads (configuration tables, terms, skills).
// One pass over the text builds a flat array of values; strings point into the document's own copy of
// the text, so reading a table costs a few instructions a byte and one allocation for the values.
// Numbers read as engine::Json reads them: integers as 64-bit whole numbers (too large ones as
// floating point), the rest correctly rounded (too large ones are refused). A repeated member reads
// as its last value, as there.
// Use engine::Json for anything that is built, changed or written.
//
//   JsonDocument doc = JsonDocument::Parse(text);         // throws JsonSyntaxError naming line and column
//   if (const JsonValue* speed = doc.Root().Find("speed")) s = speed->Get<double>();
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The text is not JSON: "line 3, column 7: <problem>".
class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value read as a kind it is not, or an element or member that is not there.
class JsonAccessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonValue {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float; }
  // A number written without a fraction or exponent that fits in 64 bits.
  bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsObject() const { return kind_ == Kind::Object; }

  // Elements of an array, members of an object; 0 for null, 1 for any other value.
  std::size_t Size() const;

  // The array's element `index`; throws JsonAccessError when this is no array or it is too short.
  const JsonValue& operator[](std::size_t index) const;
  // The object's member `key` (its last value when repeated); nullptr when absent or this is no object.
  const JsonValue* Find(std::string_view key) const;

  // The value as T: bool, a whole or floating-point number type (converted as a cast would),
  // std::string or std::string_view. Throws JsonAccessError for a value of another kind.
  template <typename T>
  T Get() const;
  std::string_view Text() const;  // a string's text; throws JsonAccessError for other kinds

  // An array's elements, or an object's member values; for an object, Key() of an element gives its name.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = const JsonValue*;
    using reference = const JsonValue&;
    Iterator() = default;
    explicit Iterator(const JsonValue* at, bool members) : at_(at), members_(members) {}
    const JsonValue& operator*() const { return *Value(); }
    const JsonValue* operator->() const { return Value(); }
    // An object member's name.
    std::string_view Key() const { return at_->Text(); }
    Iterator& operator++() {
      at_ = members_ ? at_ + 1 + at_[1].span_ : at_ + at_->span_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const JsonValue* Value() const { return members_ ? at_ + 1 : at_; }
    const JsonValue* at_ = nullptr;
    bool members_ = false;
  };
  Iterator begin() const;
  Iterator end() const;

 private:
  friend class JsonDocument;
  friend class JsonParser;
  [[noreturn]] void WrongKind(const char* wanted) const;

  Kind kind_ = Kind::Null;
  std::uint32_t count_ = 0;  // elements or members of a container; bytes of a string
  std::uint32_t span_ = 1;   // values in this one's subtree, itself included (an object's keys count)
  union {
    std::int64_t integer_ = 0;
    bool boolean_;
    std::uint64_t unsigned_;
    double float_;
    const char* text_;
  };
};

class JsonDocument {
 public:
  JsonDocument();  // holds a single null
  // Reads the whole text as one JSON value; throws JsonSyntaxError on anything else.
  static JsonDocument Parse(std::string_view text);
  const JsonValue& Root() const { return values_.front(); }

 private:
  friend class JsonParser;
  std::unique_ptr<char[]> text_;  // strings point here; unescaped in place
  std::vector<JsonValue> values_;
};

template <typename T>
T JsonValue::Get() const {
  if constexpr (std::is_same_v<T, bool>) {
    if (kind_ != Kind::Bool) WrongKind("true or false");
    return boolean_;
  } else if constexpr (std::is_arithmetic_v<T>) {
    switch (kind_) {
      case Kind::Integer: return static_cast<T>(integer_);
      case Kind::Unsigned: return static_cast<T>(unsigned_);
      case Kind::Float: return static_cast<T>(float_);
      default: WrongKind("a number");
    }
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    return Text();
  } else {
    static_assert(std::is_same_v<T, std::string>, "JsonValue::Get reads bool, numbers and text");
    return std::string(Text());
  }
}

}  // namespace engine
