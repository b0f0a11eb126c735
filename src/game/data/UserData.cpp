#include "game/data/UserData.h"

#include "engine/Log.h"

#include <fmt/format.h>

namespace game {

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
struct Reader {
  const engine::Json& j;
  UserDataReadResult& r;

  const engine::Json* Get(const char* name) {
    auto it = j.find(name);
    return it == j.end() || it->is_null() ? nullptr : &*it;
  }
  void Skip(const char* name, const char* why) { r.warnings.push_back(fmt::format("{} {}; kept its default", name, why)); }
  void Int(const char* name, int& out) {
    if (const engine::Json* v = Get(name)) {
      if (v->is_number_integer()) out = v->get<int>();
      else Skip(name, "is not a whole number");
    }
  }
  void Bool(const char* name, bool& out) {
    if (const engine::Json* v = Get(name)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Skip(name, "is not true or false");
    }
  }
  bool AnimalValue(const engine::Json& v, AnimalType& out) {
    if (!v.is_number_integer()) return false;
    auto a = AnimalFromInt(v.get<int>());
    if (!a) return false;
    out = *a;
    return true;
  }
  void Animals(const char* name, std::vector<AnimalType>& out) {
    const engine::Json* v = Get(name);
    if (!v) return;
    std::vector<AnimalType> list;
    if (v->is_array()) {
      for (auto& x : *v) {
        AnimalType a;
        if (!AnimalValue(x, a)) {
          Skip(name, "holds something that is not an animal");
          return;
        }
        list.push_back(a);
      }
      out = std::move(list);
    } else {
      Skip(name, "is not a list");
    }
  }
};
}  // namespace

UserDataReadResult FromSavedText(const std::string& text, UserData& out) {
  UserDataReadResult result;
  engine::Json j;
  try {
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
  Reader rd{j, result};
  rd.Int("PlayNumber", d.PlayNumber);
  rd.Int("Level", d.Level);
  rd.Int("CoinAmount", d.CoinAmount);
  rd.Bool("SoundOn", d.SoundOn);
  rd.Bool("MusicOn", d.MusicOn);
  rd.Bool("VibrateOn", d.VibrateOn);
  rd.Bool("RemovedAds", d.RemovedAds);
  rd.Bool("Debug", d.Debug);
  if (const engine::Json* dic = rd.Get("animalNumberDic")) {
    if (dic->is_object()) {
      for (auto& [key, value] : dic->items()) {
        auto a = ParseAnimal(key);
        if (!a || !value.is_number_integer()) {
          rd.Skip("animalNumberDic entry", "is not an animal count");
          continue;
        }
        if (int* n = d.FindAnimalCount(*a)) *n = value.get<int>();
        else d.animalNumberDic.emplace_back(*a, value.get<int>());
      }
    } else {
      rd.Skip("animalNumberDic", "is not an object");
    }
  }
  rd.Animals("ownerAnimals", d.ownerAnimals);
  if (const engine::Json* heros = rd.Get("heros")) {
    if (heros->is_array()) {
      for (auto& h : *heros) {
        // Rebuilt through the constructor, then the stored values replace what it made.
        AnimalType t1, t2, t3;
        auto field = [&](const char* n) -> const engine::Json* {
          auto it = h.find(n);
          return it == h.end() ? nullptr : &*it;
        };
        const engine::Json *f1 = h.is_object() ? field("Type1") : nullptr, *f2 = h.is_object() ? field("Type2") : nullptr,
                           *f3 = h.is_object() ? field("Type3") : nullptr;
        if (!f1 || !f2 || !f3 || !rd.AnimalValue(*f1, t1) || !rd.AnimalValue(*f2, t2) || !rd.AnimalValue(*f3, t3)) {
          rd.Skip("a hero", "has no valid Type1..Type3 and was left out");
          continue;
        }
        HeroType hero(t1, t2, t3);
        Reader hr{h, result};
        hr.Int("Damage", hero.Damage);
        hr.Int("Hp", hero.Hp);
        int rank = static_cast<int>(hero.RankType);
        hr.Int("RankType", rank);
        if (auto r = RankFromInt(rank)) hero.RankType = *r;
        else if (field("RankType")) rd.Skip("a hero's RankType", "is not a rank");
        if (const engine::Json* id = field("ID"); id && id->is_string()) hero.ID = id->get<std::string>();
        hr.Int("lengedaryLevel", hero.lengedaryLevel);
        std::vector<AnimalType> types;
        hr.Animals("types", types);
        if (types.size() == 3) hero.types = types;
        d.heros.push_back(std::move(hero));
      }
    } else {
      rd.Skip("heros", "is not a list");
    }
  }
  if (const engine::Json* used = rd.Get("usedIdHeros")) {
    if (used->is_array()) {
      for (auto& s : *used)
        if (s.is_string()) d.usedIdHeros.push_back(s.get<std::string>());
    } else {
      rd.Skip("usedIdHeros", "is not a list");
    }
  }
  rd.Animals("usedAnimals", d.usedAnimals);
  rd.Int("CurrentRank", d.CurrentRank);
  rd.Int("Score", d.Score);
  rd.Bool("IsTutorialMergeComplete", d.IsTutorialMergeComplete);
  rd.Bool("IsTutorialMergeClickPlay", d.IsTutorialMergeClickPlay);
  rd.Bool("IsTutorialMergeHeroComplete", d.IsTutorialMergeHeroComplete);
  rd.Bool("IsTutorialBattleFightComplete", d.IsTutorialBattleFightComplete);
  rd.Bool("IsStoryComplete", d.IsStoryComplete);
  rd.Int("OpenCount", d.OpenCount);
  out = std::move(d);
  result.ok = true;
  return result;
}

}  // namespace game
