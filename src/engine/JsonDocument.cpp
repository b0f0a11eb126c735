/*
 * Parses JSON text into one flat array of values and reads it back by stepping over subtrees.
 * Parse copies the text, then a single loop appends values in document order: a container comes
 * first, its contents follow, and an object member is a String value for the name with the
 * member's value right behind it. When a container closes, its span_ records how many array slots
 * it covers, and indexing, Find and the iterators use that to jump from sibling to sibling.
 * Strings are unescaped inside the copied text and values point into it, so neither values nor
 * views of their text may outlive the document.
 */
#include "engine/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {
namespace {
// These phrases complete WrongKind's message, as in "expected text, found a number".
const char* KindName(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return "true or false";
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Unsigned:
    case JsonValue::Kind::Float: return "a number";
    case JsonValue::Kind::String: return "text";
    case JsonValue::Kind::Array: return "a list";
    case JsonValue::Kind::Object: return "an object";
  }
  return "a value";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes that stand for themselves in a string: printable ASCII other than the quote and the backslash.
struct PlainBytes {
  // Bytes of 0x80 and above stay false, which stops the fast scan in String() and sends them to
  // Utf8() for checking.
  bool plain[256] = {};
  constexpr PlainBytes() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainBytes kPlain;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes the code point as one to four UTF-8 bytes and returns the position after them; 0x20AC
// becomes E2 82 AC. The result is shorter than the escape it replaces (at most three bytes for
// six, four for a surrogate pair's twelve), so writing in place cannot overtake the reading
// position.
char* PutUtf8(char* out, std::uint32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}
}  // namespace

// One pass over a writable copy of the text, without recursion: containers still open wait on a stack.
class JsonParser {
 public:
  JsonParser(JsonDocument& doc, std::string_view source) : source_(source), values_(doc.values_) {
    // Indices, counts and spans are 32 bits wide. Every value takes at least one byte of text, so
    // this limit bounds them all. begin_ is not set yet, hence the Fail that takes an offset.
    if (source.size() >= std::numeric_limits<std::uint32_t>::max()) Fail(std::size_t{0}, "the text is too large");
    doc.text_ = std::make_unique<char[]>(source.size() + 1);
    std::memcpy(doc.text_.get(), source.data(), source.size());
    begin_ = p_ = doc.text_.get();
    end_ = begin_ + source.size();
    // About one value for every dozen bytes of an indented table; the array grows past that if need be.
    values_.clear();
    // The array was just emptied of the constructor's null, so the root lands at index 0, where
    // Root() looks for it.
    values_.reserve(source.size() / 12 + 8);
  }

  // Alternates between two states: reading a value, and deciding what follows a finished one. A
  // closed container counts as a finished value of its parent, so nesting costs an entry in open_
  // rather than a call.
  void Run() {
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // a byte-order mark
    bool wantValue = true;
    for (;;) {
      if (wantValue) {
        StartValue();
        wantValue = false;
        // True only if StartValue has just added a container: it is then the last value in the
        // array. A scalar inside the container at index 0 would already make the size 2.
        if (!open_.empty() && values_.size() == open_.back() + 1) {
          // Just opened: it may close at once, else its first element or member follows.
          SkipSpace();
          JsonValue& c = values_[open_.back()];
          if (p_ < end_ && *p_ == (c.IsArray() ? ']' : '}')) {
            ++p_;
            Close();
          } else {
            StartEntry();
            wantValue = true;
          }
        }
        continue;
      }
      // With no container open, the value just finished was the root.
      if (open_.empty()) break;
      SkipSpace();
      JsonValue& c = values_[open_.back()];
      const bool array = c.IsArray();
      if (p_ == end_) Fail(p_, array ? "the list is not closed" : "the object is not closed");
      if (*p_ == ',') {
        ++p_;
        SkipSpace();
        // A trailing comma is refused from here: "{"a":1,}" fails in StartEntry for want of a
        // name, and "[1,]" in the next StartValue.
        StartEntry();
        wantValue = true;
      } else if (*p_ == (array ? ']' : '}')) {
        ++p_;
        Close();
      } else {
        Fail(p_, array ? "expected ',' or ']'" : "expected ',' or '}'");
      }
    }
    SkipSpace();
    // A NUL byte after the value ends the text, as it does for the engine's Json.
    if (p_ != end_ && *p_ != '\0') Fail(p_, "unexpected text after the value");
  }

 private:
  [[noreturn]] void Fail(const char* at, std::string_view problem) { Fail(static_cast<std::size_t>(at - begin_), problem); }
  // Counts lines in the caller's text, not in the copy, where String() may already have turned an
  // escaped \n into a real line break. Both have the same length, so offsets agree. Columns count
  // bytes, starting at 1.
  [[noreturn]] void Fail(std::size_t offset, std::string_view problem) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < source_.size(); ++i) {
      if (source_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw JsonSyntaxError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + std::string(problem));
  }

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // The reference holds until the next Add, which may move the array; that is why open_ keeps
  // indices and not pointers.
  JsonValue& Add(JsonValue::Kind kind) {
    JsonValue& v = values_.emplace_back();
    v.kind_ = kind;
    return v;
  }

  // An element of the open list, or a member's name and its colon in the open object.
  void StartEntry() {
    // The count and kind are read before String() adds the name, since that may leave this
    // reference dangling.
    JsonValue& c = values_[open_.back()];
    ++c.count_;
    if (c.IsArray()) return;
    if (p_ == end_ || *p_ != '"') Fail(p_, "expected a member name in quotes");
    String();
    SkipSpace();
    if (p_ == end_ || *p_ != ':') Fail(p_, "expected ':' after the member name");
    ++p_;
  }

  void Close() {
    // For [1,[2]] the array holds the outer list, 1, the inner list and 2: the inner span is 4 - 2
    // = 2, the outer one 4 - 0 = 4.
    values_[open_.back()].span_ = static_cast<std::uint32_t>(values_.size() - open_.back());
    open_.pop_back();
  }

  void StartValue() {
    SkipSpace();
    if (p_ == end_) Fail(p_, "expected a value");
    switch (*p_) {
      case '{':
      case '[':
        // The size before Add is the index the container is about to get.
        open_.push_back(static_cast<std::uint32_t>(values_.size()));
        Add(*p_ == '{' ? JsonValue::Kind::Object : JsonValue::Kind::Array);
        ++p_;
        return;
      case '"': String(); return;
      case 't': Literal("true", JsonValue::Kind::Bool).boolean_ = true; return;
      case 'f': Literal("false", JsonValue::Kind::Bool).boolean_ = false; return;
      case 'n': Literal("null", JsonValue::Kind::Null); return;
      default:
        if (*p_ == '-' || IsDigit(*p_)) return Number();
        Fail(p_, "expected a value");
    }
  }

  // Matches just the word itself; in "truex" the x is left for Run to refuse as unexpected.
  JsonValue& Literal(std::string_view word, JsonValue::Kind kind) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      Fail(p_, "expected a value");
    p_ += word.size();
    return Add(kind);
  }

  // Walks the JSON number grammar first, so that from_chars sees exactly the accepted characters
  // and the errors can name the faulty place.
  void Number() {
    const char* start = p_;
    if (*p_ == '-') ++p_;
    if (p_ == end_ || !IsDigit(*p_)) Fail(p_, "a number needs a digit here");
    // A leading zero ends the integer part: "01" reads as 0, and Run then refuses the 1.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) Fail(p_, "a number needs a digit after its point");
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) Fail(p_, "a number needs a digit in its exponent");
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (whole) {
      // Whole numbers that do not fit in 64 bits are read as floating point, like the engine's Json.
      if (*start == '-') {
        std::int64_t x = 0;
        if (std::from_chars(start, p_, x).ec == std::errc()) {
          Add(JsonValue::Kind::Integer).integer_ = x;
          return;
        }
      } else {
        std::uint64_t x = 0;
        // 18446744073709551615 still fits; one more makes from_chars report a range error, and the
        // token is read again as a double below.
        if (std::from_chars(start, p_, x).ec == std::errc()) {
          Add(JsonValue::Kind::Unsigned).unsigned_ = x;
          return;
        }
      }
    }
    double d = 0;
    if (std::from_chars(start, p_, d).ec != std::errc()) {
      // Beyond the range of a double: what strtod gives (infinity, or the nearest tiny value).
      std::string token(start, static_cast<std::size_t>(p_ - start));
      d = std::strtod(token.c_str(), nullptr);
    }
    // 1e400 arrives here as infinity and is refused; 1e-400 is finite and passes.
    if (!std::isfinite(d)) Fail(start, "the number is too large");
    Add(JsonValue::Kind::Float).float_ = d;
  }

  // Checks one UTF-8 sequence starting at p_ (its first byte is 0x80 or above) and steps over it.
  void Utf8() {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char b0 = byte(0);
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // The first byte gives the length, and for some values narrows the second byte. E0 and F0
    // raise its lower bound to shut out overlong forms; ED lowers the upper bound to shut out
    // surrogates (ED A0 80 would be U+D800), and F4 to stay within U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      more = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      more = 2;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      more = 3;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      Fail(p_, "the text is not valid UTF-8");
    }
    // Must come before the later bytes are read: the sequence needs more + 1 bytes.
    if (end_ - p_ <= more) Fail(p_, "the text is not valid UTF-8");
    if (byte(1) < lo || byte(1) > hi) Fail(p_, "the text is not valid UTF-8");
    for (int i = 2; i <= more; ++i)
      if (byte(i) < 0x80 || byte(i) > 0xBF) Fail(p_, "the text is not valid UTF-8");
    p_ += 1 + more;
  }

  // Reads four hex digits at p_ and steps past them; "00e9" accumulates 0, 0, 14, 233.
  std::uint32_t Hex4() {
    if (end_ - p_ < 4) Fail(p_, "\\u needs four hex digits");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      int d = HexDigit(p_[i]);
      if (d < 0) Fail(p_, "\\u needs four hex digits");
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    p_ += 4;
    return v;
  }

  // A quoted string at p_, kept in place (escapes are written back over the text they came from).
  void String() {
    const std::size_t index = values_.size();
    Add(JsonValue::Kind::String);
    ++p_;
    char* const start = p_;
    char* out = nullptr;  // set at the first escape: where the next unescaped byte goes
    for (;;) {
      if (!out)
        while (p_ < end_ && kPlain.plain[static_cast<unsigned char>(*p_)]) ++p_;
      // Reports the opening quote, which is more useful than the end of the text.
      if (p_ == end_) Fail(start - 1, "the text is not closed");
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) Fail(p_, "a control character must be escaped in text");
      if (c == '\\') {
        if (!out) out = p_;
        if (++p_ == end_) Fail(start - 1, "the text is not closed");
        const char e = *p_++;
        switch (e) {
          case '"': *out++ = '"'; break;
          case '\\': *out++ = '\\'; break;
          case '/': *out++ = '/'; break;
          case 'b': *out++ = '\b'; break;
          case 'f': *out++ = '\f'; break;
          case 'n': *out++ = '\n'; break;
          case 'r': *out++ = '\r'; break;
          case 't': *out++ = '\t'; break;
          case 'u': {
            // p_ is past the u by now, so this points at the backslash for the messages.
            const char* at = p_ - 2;
            std::uint32_t cp = Hex4();
            if (cp >= 0xDC00 && cp <= 0xDFFF) Fail(at, "a low surrogate \\u escape must follow a high one");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') Fail(at, "a high surrogate \\u escape needs a low one after it");
              p_ += 2;
              std::uint32_t low = Hex4();
              if (low < 0xDC00 || low > 0xDFFF) Fail(at, "a high surrogate \\u escape needs a low one after it");
              // Joins ten bits from each half: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
              // 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            out = PutUtf8(out, cp);
            break;
          }
          default: Fail(p_ - 2, "unknown escape in text");
        }
        continue;
      }
      char* const from = p_;
      if (c < 0x80) {
        ++p_;
      } else {
        Utf8();
      }
      if (out) {
        // The ranges may overlap, as out can trail by a single byte, so memcpy would not do.
        std::memmove(out, from, static_cast<std::size_t>(p_ - from));
        out += p_ - from;
      }
    }
    JsonValue& v = values_[index];
    v.text_ = start;
    v.count_ = static_cast<std::uint32_t>((out ? out : p_) - start);
    ++p_;
  }

  std::string_view source_;
  std::vector<JsonValue>& values_;
  std::vector<std::uint32_t> open_;
  char* begin_ = nullptr;
  char* p_ = nullptr;
  char* end_ = nullptr;
};

// Keeps the array from being empty, which Root() relies on.
JsonDocument::JsonDocument() { values_.emplace_back(); }

JsonDocument JsonDocument::Parse(std::string_view text) {
  JsonDocument doc;
  JsonParser parser(doc, text);
  parser.Run();
  // Moving the document leaves both heap blocks where they are, so the text pointers in the values
  // stay valid.
  return doc;
}

// A string's count_ is its byte length, so strings must fall to the default and give 1.
std::size_t JsonValue::Size() const {
  switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Array:
    case Kind::Object: return count_;
    default: return 1;
  }
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  if (kind_ != Kind::Array) WrongKind("a list");
  if (index >= count_) throw JsonAccessError("element " + std::to_string(index) + " of a list of " + std::to_string(count_));
  // Skips whole subtrees, so the cost grows with the index; use the iterators to visit a long
  // list. In [[1,2],3], element 1 is found by stepping over the inner list's span of 3.
  const JsonValue* v = this + 1;
  for (std::size_t i = 0; i < index; ++i) v += v->span_;
  return *v;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  const JsonValue* found = nullptr;
  // k is a name and k[1] its value, so a step covers the name plus the value's span. The loop runs
  // on after a match because the last duplicate wins.
  for (const JsonValue *k = this + 1, *e = this + span_; k < e; k += 1 + k[1].span_)
    if (k->count_ == key.size() && std::memcmp(k->text_, key.data(), key.size()) == 0) found = k + 1;
  return found;
}

std::string_view JsonValue::Text() const {
  if (kind_ != Kind::String) WrongKind("text");
  return {text_, count_};
}

// A scalar or an empty container has span_ 1, so begin() equals end() and a loop over it does
// nothing.
JsonValue::Iterator JsonValue::begin() const { return Iterator(this + 1, kind_ == Kind::Object); }
JsonValue::Iterator JsonValue::end() const { return Iterator(this + span_, kind_ == Kind::Object); }

void JsonValue::WrongKind(const char* wanted) const {
  throw JsonAccessError(std::string("expected ") + wanted + ", found " + KindName(kind_));
}

}  // namespace engine
