/*
 * Serves display texts by key from one language's term table, held in a single shared state. The
 * first lookup loads the current language on demand, while SetLanguage loads at once and swaps the
 * table in only on success. Keys without a term come back unchanged.
 */
#include "engine/Localization.h"

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <map>
#include <set>

namespace engine {
namespace {
struct LocState {
  std::string language = "en";
  // std::less<> allows lookups by string_view without building a string.
  std::map<std::string, std::string, std::less<>> terms;
  std::set<std::string, std::less<>> warned;
  bool loaded = false;
};
LocState& L() {
  static LocState s;
  return s;
}
// Fills a local map and hands it over at the end, so out is untouched on failure.
bool LoadTerms(const std::string& language, std::map<std::string, std::string, std::less<>>& out) {
  auto text = Resources::LoadText("localization/" + language + ".json");
  if (!text) {
    Log::Warningf("localization: no terms for language '{}'", language);
    return false;
  }
  try {
    const JsonDocument doc = JsonDocument::Parse(*text);
    if (!doc.Root().IsObject()) {
      Log::Errorf("localization/{}.json: the terms are not an object", language);
      return false;
    }
    std::map<std::string, std::string, std::less<>> terms;
    // A repeated key counts with its last value, whatever its kind.
    for (auto it = doc.Root().begin(); it != doc.Root().end(); ++it) {
      // For {"a":"x","a":3} the first entry is stored and the second removes it, leaving no term.
      if (it->IsString())
        terms.insert_or_assign(std::string(it.Key()), std::string(it->Text()));
      else if (auto old = terms.find(it.Key()); old != terms.end())
        terms.erase(old);
    }
    out = std::move(terms);
    return true;
  } catch (const std::exception& e) {
    Log::Errorf("localization/{}.json: {}", language, e.what());
    return false;
  }
}
void EnsureLoaded() {
  LocState& s = L();
  if (s.loaded) return;
  // Set before loading, so a missing or bad file is not tried again at each lookup.
  s.loaded = true;
  LoadTerms(s.language, s.terms);
}
}  // namespace

bool Localization::SetLanguage(std::string language) {
  std::map<std::string, std::string, std::less<>> terms;
  // On failure the current language and its terms stay in use.
  if (!LoadTerms(language, terms)) return false;
  LocState& s = L();
  s.language = std::move(language);
  s.terms = std::move(terms);
  s.loaded = true;
  // Lets keys missing from the new language be reported afresh.
  s.warned.clear();
  return true;
}

const std::string& Localization::Language() { return L().language; }

bool Localization::Has(std::string_view key) {
  EnsureLoaded();
  return L().terms.count(key) > 0;
}

std::string Localization::Get(std::string_view key) {
  EnsureLoaded();
  LocState& s = L();
  if (auto it = s.terms.find(key); it != s.terms.end()) return it->second;
  // insert reports true just the first time a key is added, which limits the warning to one per
  // key.
  if (s.warned.insert(std::string(key)).second) Log::Warningf("localization: missing term '{}'", key);
  return std::string(key);
}

void Localization::Reset() {
  LocState& s = L();
  s.language = "en";
  s.terms.clear();
  s.warned.clear();
  s.loaded = false;
}

}  // namespace engine
