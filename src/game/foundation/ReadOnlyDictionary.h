#pragma once
// A read-only view of a dictionary owned elsewhere: lookups pass through, every change fails with
// NotSupportedError("This dictionary is read-only") and leaves the dictionary as it was. The view
// must not outlive the dictionary it wraps.
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace foundation {

class NotSupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <typename TKey, typename TValue, typename Map = std::map<TKey, TValue>>
class ReadOnlyDictionary {
 public:
  using value_type = typename Map::value_type;
  using const_iterator = typename Map::const_iterator;

  explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(&dictionary) {}

  bool ContainsKey(const TKey& key) const { return _dictionary->find(key) != _dictionary->end(); }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = _dictionary->find(key);
    if (it == _dictionary->end()) return false;
    value = it->second;
    return true;
  }
  // Throws std::out_of_range for a missing key.
  const TValue& operator[](const TKey& key) const { return _dictionary->at(key); }
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    keys.reserve(_dictionary->size());
    for (const auto& [k, v] : *_dictionary) keys.push_back(k);
    return keys;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> values;
    values.reserve(_dictionary->size());
    for (const auto& [k, v] : *_dictionary) values.push_back(v);
    return values;
  }
  int Count() const { return static_cast<int>(_dictionary->size()); }
  bool Contains(const std::pair<const TKey, TValue>& item) const {
    auto it = _dictionary->find(item.first);
    return it != _dictionary->end() && it->second == item.second;
  }
  // Copies the entries into array from arrayIndex on, growing it when needed.
  void CopyTo(std::vector<std::pair<TKey, TValue>>& array, int arrayIndex) const {
    if (arrayIndex < 0) throw std::out_of_range("ReadOnlyDictionary.CopyTo: negative index");
    size_t i = static_cast<size_t>(arrayIndex);
    if (array.size() < i + _dictionary->size()) array.resize(i + _dictionary->size());
    for (const auto& [k, v] : *_dictionary) array[i++] = {k, v};
  }
  bool IsReadOnly() const { return true; }

  const_iterator begin() const { return _dictionary->begin(); }
  const_iterator end() const { return _dictionary->end(); }

  [[noreturn]] void Add(const TKey&, const TValue&) { ReadOnly(); }
  [[noreturn]] void Add(const std::pair<const TKey, TValue>&) { ReadOnly(); }
  [[noreturn]] bool Remove(const TKey&) { ReadOnly(); }
  [[noreturn]] bool Remove(const std::pair<const TKey, TValue>&) { ReadOnly(); }
  // Setting through the indexer.
  [[noreturn]] void Set(const TKey&, const TValue&) { ReadOnly(); }
  [[noreturn]] void Clear() { ReadOnly(); }

 private:
  [[noreturn]] static void ReadOnly() { throw NotSupportedError("This dictionary is read-only"); }

  const Map* _dictionary;
};

}  // namespace foundation
