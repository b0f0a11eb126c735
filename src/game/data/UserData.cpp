/*
 * Converts the player's record to JSON text and back. ToJson lays the members out under fixed
 * names, and FromSavedText reads them by the same names, so the two must change together. Reading
 * goes through Reader, which checks one member at a time and files each problem in a shared result
 * as a repair or a loss. The record is built in a local copy and handed over only at the end, so a
 * refused text leaves the caller's record as it was.
 */
#include "game/data/UserData.h"

#include "engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace game {

// Returns a pointer into animalNumberDic itself, so writing through it changes the record. Null
// means the animal has no entry, which differs from an entry of 0. Do not hold it while entries
// are added.
int* UserData::FindAnimalCount(AnimalType type) {
  for (auto& [a, n] : animalNumberDic)
    if (a == type) return &n;
  return nullptr;
}
const int* UserData::FindAnimalCount(AnimalType type) const {
  for (auto& [a, n] : animalNumberDic)
    if (a == type) return &n;
  return nullptr;
}

namespace {
engine::Json AnimalList(const std::vector<AnimalType>& list) {
  engine::Json a = engine::Json::array();
  for (AnimalType t : list) a.push_back(static_cast<int>(t));
  return a;
}

// The animals and the rank are each written twice: as types and Type1 to Type3, and as RankType
// and Rank. HeroAnimals and ReadHero fall back on the second copy when the first is unusable.
engine::Json HeroJson(const HeroType& h) {
  engine::Json j = engine::Json::object();
  j["Damage"] = h.Damage;
  j["Hp"] = h.Hp;
  j["RankType"] = static_cast<int>(h.RankType);
  j["ID"] = h.ID;
  j["lengedaryLevel"] = h.lengedaryLevel;
  j["types"] = AnimalList(h.types);
  j["Type1"] = static_cast<int>(h.Type1());
  j["Type2"] = static_cast<int>(h.Type2());
  j["Type3"] = static_cast<int>(h.Type3());
  // Power is written for readers of the save only (it is never read back); a configuration that cannot
  // price the hero must not stop the record from being saved.
  try {
    j["Power"] = h.Power();
  } catch (const std::exception& e) {
    j["Power"] = 0;
    engine::Log::Errorf("saving hero {}: {}", h.ID, e.what());
  }
  j["Rank"] = static_cast<int>(h.RankType);
  return j;
}
}  // namespace

engine::Json ToJson(const UserData& d) {
  engine::Json j = engine::Json::object();
  j["PlayNumber"] = d.PlayNumber;
  j["Level"] = d.Level;
  j["CoinAmount"] = d.CoinAmount;
  j["SoundOn"] = d.SoundOn;
  j["MusicOn"] = d.MusicOn;
  j["VibrateOn"] = d.VibrateOn;
  j["RemovedAds"] = d.RemovedAds;
  j["Debug"] = d.Debug;
  engine::Json dic = engine::Json::object();
  // Counts are keyed by the animal's name, while the lists hold its number; the reader therefore
  // uses ParseAnimal here and AnimalOf there.
  for (auto& [a, n] : d.animalNumberDic) dic[ToString(a)] = n;
  j["animalNumberDic"] = std::move(dic);
  j["ownerAnimals"] = AnimalList(d.ownerAnimals);
  engine::Json heros = engine::Json::array();
  for (const HeroType& h : d.heros) heros.push_back(HeroJson(h));
  j["heros"] = std::move(heros);
  j["usedIdHeros"] = d.usedIdHeros;
  j["usedAnimals"] = AnimalList(d.usedAnimals);
  j["CurrentRank"] = d.CurrentRank;
  j["Score"] = d.Score;
  j["IsTutorialMergeComplete"] = d.IsTutorialMergeComplete;
  j["IsTutorialMergeClickPlay"] = d.IsTutorialMergeClickPlay;
  j["IsTutorialMergeHeroComplete"] = d.IsTutorialMergeHeroComplete;
  j["IsTutorialBattleFightComplete"] = d.IsTutorialBattleFightComplete;
  j["IsStoryComplete"] = d.IsStoryComplete;
  j["OpenCount"] = d.OpenCount;
  return j;
}

std::string ToSavedText(const UserData& d) { return ToJson(d).dump(); }

namespace {
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A whole number, saturated to the 64-bit range; empty when the value is not a whole number.
std::optional<int64_t> WholeNumber(const engine::Json& v) {
  // Unsigned values are handled first because a plain conversion would wrap. 18446744073709551615
  // becomes the largest int64_t, which Reader::Int then treats as too high instead of reading -1.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                            : static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  return std::nullopt;
}

std::optional<AnimalType> AnimalOf(const engine::Json& v) {
  std::optional<int64_t> n = WholeNumber(v);
  // The range is checked on the 64-bit value, before narrowing: 4294967296 would narrow to 0 and
  // pass as an animal.
  if (!n || *n < 0 || *n > 4) return std::nullopt;
  return AnimalFromInt(static_cast<int>(*n));
}

std::optional<RankType> RankOf(const engine::Json* v) {
  // A missing member and a value that is no rank both end as empty, so the caller needs one test
  // for either.
  std::optional<int64_t> n = v ? WholeNumber(*v) : std::nullopt;
  if (!n || *n < 1 || *n > 5) return std::nullopt;
  return RankFromInt(static_cast<int>(*n));
}

// Reads one object's members. A repair keeps everything the player owns (the record is still kept as
// a backup, since its text changes); a loss drops or changes a value: the store's reader goes on with
// a warning, an import refuses the record.
struct Reader {
  const engine::Json& j;
  // Shared by the readers of the record, the counts and the heroes, so one changed flag and one
  // set of messages cover the whole text.
  UserDataReadResult& r;
  ReadMode mode;
  std::string where;  // "" for the record, "heros[3]" for a hero

  std::string Name(std::string_view member) const {
    return where.empty() ? std::string(member) : where + "." + std::string(member);
  }
  // Null counts as absent, so such a member keeps its default without a message. The pointer leads
  // into j and is good only as long as j lives.
  const engine::Json* Get(std::string_view name) const {
    if (!j.is_object()) return nullptr;
    auto it = j.find(name);
    return it == j.end() || it->is_null() ? nullptr : &*it;
  }
  void Repair(std::string text) {
    r.changed = true;
    r.warnings.push_back(std::move(text));
  }
  void Loss(std::string text) {
    r.changed = true;
    // One entry in errors is enough to make FromSavedText refuse the whole import. Reading goes on
    // nevertheless, so that the final message can list all the losses.
    if (mode == ReadMode::Import) r.errors.push_back(std::move(text));
    else r.warnings.push_back(std::move(text));
  }
  void Skip(std::string_view name, const char* why) {
    Loss(fmt::format("{} {}; {}", Name(name), why, mode == ReadMode::Import ? "refused" : "kept its default"));
  }
  // Leaves out untouched when the member is absent or not a whole number. Otherwise the value is
  // brought into lo to hi: a stored CoinAmount of -5 becomes 0, with a warning or, for an import,
  // an error.
  void Int(std::string_view name, int& out, int lo = kIntMin, int hi = kIntMax) {
    const engine::Json* v = Get(name);
    if (!v) return;
    std::optional<int64_t> n = WholeNumber(*v);
    if (!n) return Skip(name, "is not a whole number");
    if (*n < lo || *n > hi) {
      int clamped = static_cast<int>(std::clamp<int64_t>(*n, lo, hi));
      if (mode == ReadMode::Import) {
        Loss(fmt::format("{} {} is out of range ({} to {})", Name(name), v->dump(), lo, hi));
      } else {
        Loss(fmt::format("{} {} is out of range ({} to {}); clamped to {}", Name(name), v->dump(), lo, hi, clamped));
      }
      out = clamped;
      return;
    }
    out = static_cast<int>(*n);
  }
  void Bool(std::string_view name, bool& out) {
    if (const engine::Json* v = Get(name)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Skip(name, "is not true or false");
    }
  }
  // A list of animals: entries that are not animals are dropped; with `unique`, so are repeats.
  void Animals(std::string_view name, std::vector<AnimalType>& out, bool unique) {
    const engine::Json* v = Get(name);
    if (!v) return;
    if (!v->is_array()) return Skip(name, "is not a list");
    // Collected apart and moved in at the end, so a member that is not a list leaves out as it
    // was. With unique, [1, 9, 1] gives [1]: the 9 is a loss, the second 1 only a repair.
    std::vector<AnimalType> list;
    for (size_t i = 0; i < v->size(); ++i) {
      std::optional<AnimalType> a = AnimalOf((*v)[i]);
      if (!a) {
        Loss(fmt::format("{}[{}] {} is not an animal (0 to 4); left out", Name(name), i, (*v)[i].dump()));
        continue;
      }
      if (unique && std::find(list.begin(), list.end(), *a) != list.end()) {
        Repair(fmt::format("{}[{}] repeats {}; left out", Name(name), i, ToString(*a)));
        continue;
      }
      list.push_back(*a);
    }
    out = std::move(list);
  }
};

// The three animals of a stored hero: its `types` when they hold three animals (sorted, if they were
// not), else Type1..Type3.
std::optional<std::vector<AnimalType>> HeroAnimals(Reader& hr) {
  std::optional<std::vector<AnimalType>> fromTypes;
  if (const engine::Json* t = hr.Get("types"); t && t->is_array() && t->size() == 3) {
    std::vector<AnimalType> list;
    for (auto& x : *t)
      if (auto a = AnimalOf(x)) list.push_back(*a);
    // Entries that are not animals were skipped, so the size is tested again: [0, 9, 2] leaves
    // two, and Type1 to Type3 are tried instead.
    if (list.size() == 3) fromTypes = std::move(list);
  }
  if (fromTypes) {
    // Sorting gives the same three animals one form whatever their stored order: 3, 0, 1 becomes
    // 0, 1, 3.
    if (!std::is_sorted(fromTypes->begin(), fromTypes->end())) {
      std::sort(fromTypes->begin(), fromTypes->end());
      hr.Repair(hr.Name("types") + " were out of order; sorted");
    }
    return fromTypes;
  }
  std::vector<AnimalType> list;
  for (const char* n : {"Type1", "Type2", "Type3"}) {
    const engine::Json* v = hr.Get(n);
    std::optional<AnimalType> a = v ? AnimalOf(*v) : std::nullopt;
    if (!a) return std::nullopt;
    list.push_back(*a);
  }
  std::sort(list.begin(), list.end());
  // A hero with no types member at all is rebuilt without a message and does not mark the record
  // as changed. Only a types member that is present but unusable counts as a repair.
  if (hr.Get("types")) hr.Repair(hr.Name("types") + " do not hold three animals; rebuilt from Type1..Type3");
  return list;
}

// One stored hero, rebuilt through the constructor and then given its stored values; empty when it
// cannot be repaired.
std::optional<HeroType> ReadHero(const engine::Json& h, size_t index, UserDataReadResult& result, ReadMode mode) {
  Reader hr{h, result, mode, fmt::format("heros[{}]", index)};
  if (!h.is_object()) {
    hr.Loss(hr.where + " is not a hero; left out");
    return std::nullopt;
  }
  // Animals and rank have no usable default, so a hero lacking either is left out whole. The
  // numbers and the ID read further down can fail one by one without costing the hero.
  std::optional<std::vector<AnimalType>> animals = HeroAnimals(hr);
  if (!animals) {
    hr.Loss(hr.where + " has no three animals (types or Type1..Type3); left out");
    return std::nullopt;
  }
  std::optional<RankType> rank = RankOf(hr.Get("RankType"));
  if (!rank) {
    if (std::optional<RankType> derived = RankOf(hr.Get("Rank"))) {
      rank = derived;
      hr.Repair(fmt::format("{} is missing or not a rank; taken from Rank ({})", hr.Name("RankType"), ToString(*rank)));
    } else {
      const engine::Json* v = hr.Get("RankType");
      hr.Loss(fmt::format("{} {} is not a rank (1 to 5); left out", hr.Name("RankType"), v ? v->dump() : "is missing and"));
      return std::nullopt;
    }
  }
  // Built before the list is moved from in the next statement. What the constructor sets for
  // Damage, Hp, lengedaryLevel and ID stands wherever the stored member is absent.
  HeroType hero((*animals)[0], (*animals)[1], (*animals)[2]);
  hero.types = std::move(*animals);
  hero.RankType = *rank;
  hr.Int("Damage", hero.Damage, 0);
  hr.Int("Hp", hero.Hp, 0);
  hr.Int("lengedaryLevel", hero.lengedaryLevel, 0);
  if (const engine::Json* id = hr.Get("ID")) {
    if (id->is_string()) hero.ID = id->get<std::string>();
    else hr.Skip("ID", "is not text");
  }
  return hero;
}
}  // namespace

UserDataReadResult FromSavedText(const std::string& text, UserData& out, ReadMode mode) {
  UserDataReadResult result;
  engine::Json j;
  try {
    // Only parsing is guarded here. A text that cannot be parsed returns with error set and no
    // warnings, and out is not touched.
    j = engine::Json::parse(text);
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  if (!j.is_object()) {
    result.error = "the record is not a JSON object";
    return result;
  }
  UserData d;
  Reader rd{j, result, mode, ""};
  rd.Int("PlayNumber", d.PlayNumber, 0);
  rd.Int("Level", d.Level, 1);
  rd.Int("CoinAmount", d.CoinAmount, 0);
  rd.Bool("SoundOn", d.SoundOn);
  rd.Bool("MusicOn", d.MusicOn);
  rd.Bool("VibrateOn", d.VibrateOn);
  rd.Bool("RemovedAds", d.RemovedAds);
  rd.Bool("Debug", d.Debug);
  if (const engine::Json* dic = rd.Get("animalNumberDic")) {
    if (dic->is_object()) {
      // A second reader over the inner object lets Int look a count up by its key and puts the
      // member's full name in the messages.
      Reader counts{*dic, result, mode, "animalNumberDic"};
      for (auto& [key, value] : dic->items()) {
        auto a = ParseAnimal(key);
        if (!a) {
          counts.Loss(fmt::format("animalNumberDic.{} is not an animal; left out", key));
          continue;
        }
        // Tested before Int, which would leave n at 0 for text and pass over null silently, so
        // that an entry of 0 would be added. This way the entry is left out and reported.
        if (!WholeNumber(value)) {
          counts.Loss(fmt::format("animalNumberDic.{} {} is not a count; left out", key, value.dump()));
          continue;
        }
        int n = 0;
        counts.Int(key, n, 0);
        // If two keys parse to the same animal, the later count replaces the earlier one and the
        // animal keeps a single entry.
        if (int* have = d.FindAnimalCount(*a)) *have = n;
        else d.animalNumberDic.emplace_back(*a, n);
      }
    } else {
      rd.Skip("animalNumberDic", "is not an object");
    }
  }
  rd.Animals("ownerAnimals", d.ownerAnimals, true);
  if (const engine::Json* heros = rd.Get("heros")) {
    if (heros->is_array()) {
      size_t count = heros->size();
      if (count > kMaxHeroes) {
        rd.Loss(fmt::format("heros holds {} heroes, more than the {} a roster can hold{}", count, kMaxHeroes,
                            mode == ReadMode::Import ? "" : "; the rest are left out"));
        // An import is already refused at this point, so its heroes are not read at all. The
        // store's reader keeps the first kMaxHeroes in stored order.
        count = mode == ReadMode::Import ? 0 : kMaxHeroes;
      }
      d.heros.reserve(count);
      for (size_t i = 0; i < count; ++i)
        if (std::optional<HeroType> hero = ReadHero((*heros)[i], i, result, mode)) d.heros.push_back(std::move(*hero));
    } else {
      rd.Skip("heros", "is not a list");
    }
  }
  if (const engine::Json* used = rd.Get("usedIdHeros")) {
    if (used->is_array()) {
      for (size_t i = 0; i < used->size(); ++i) {
        if ((*used)[i].is_string()) d.usedIdHeros.push_back((*used)[i].get<std::string>());
        else rd.Loss(fmt::format("usedIdHeros[{}] is not text; left out", i));
      }
    } else {
      rd.Skip("usedIdHeros", "is not a list");
    }
  }
  // Repeats are kept here, unlike in ownerAnimals, and do not mark the record as changed.
  rd.Animals("usedAnimals", d.usedAnimals, false);
  // -1 is the lowest rank number accepted here, and Score below takes any int, negative ones
  // included.
  rd.Int("CurrentRank", d.CurrentRank, -1);
  rd.Int("Score", d.Score);
  rd.Bool("IsTutorialMergeComplete", d.IsTutorialMergeComplete);
  rd.Bool("IsTutorialMergeClickPlay", d.IsTutorialMergeClickPlay);
  rd.Bool("IsTutorialMergeHeroComplete", d.IsTutorialMergeHeroComplete);
  rd.Bool("IsTutorialBattleFightComplete", d.IsTutorialBattleFightComplete);
  rd.Bool("IsStoryComplete", d.IsStoryComplete);
  rd.Int("OpenCount", d.OpenCount, 0);
  // Only Loss in import mode fills errors. They are joined with "; " into one message, and the
  // return comes before out is assigned. A store read with losses passes this point and succeeds
  // with warnings.
  if (!result.errors.empty()) {
    result.error = result.errors.front();
    for (size_t i = 1; i < result.errors.size(); ++i) result.error += "; " + result.errors[i];
    return result;
  }
  out = std::move(d);
  result.ok = true;
  return result;
}

}  // namespace game
