/*
 * Loads the hero tables from JSON, verifies that they are complete, and answers lookups on them.
 * Load fills the vectors and OnInit then copies three of them into maps, so OnInit has to run
 * after each Load for the map lookups to match. Body picks have no map: they are searched in their
 * vector, which lets Load use the same search for its final check.
 */
#include "game/data/DataManager.h"

#include "engine/Log.h"
#include "game/data/ConfigJson.h"
#include "game/merge/HeroType.h"

#include <stdexcept>

namespace game {
namespace {
using config::Where;

// The numbers follow the BodyPart enum, where 1 is Leg and 2 is Hand. The range is tested before
// the cast because a cast would accept any integer.
BodyPart PartValue(const engine::JsonValue& v, const Where& w) {
  if (v.IsString()) {
    std::string_view s = v.Text();
    if (s == "Body") return BodyPart::Body;
    if (s == "Leg") return BodyPart::Leg;
    if (s == "Hand") return BodyPart::Hand;
  } else if (v.IsInteger() && v.Get<int>() >= 0 && v.Get<int>() <= 2) {
    return static_cast<BodyPart>(v.Get<int>());
  }
  config::Fail(w, "is not a body part (Body, Leg, Hand)");
}
}  // namespace

// Without an ID of its own, a pick is named by its three animals run together, for example
// "CrabCrabShark". The first name is wrapped in a string because two character pointers cannot be
// added.
std::string BodyPick::HeroID() const {
  if (!ID.empty()) return ID;
  return std::string(ToString(Type1)) + ToString(Type2) + ToString(Type3);
}

void DataManager::Load(const engine::JsonValue& json) {
  const Where root{"DataManager", ""};
  whiteBlackShader = config::StringOr(json, root, "whiteBlackShader", "grey");

  mergeItemDatas.clear();
  const engine::JsonValue& items = config::Array(json, root, "mergeItemDatas");
  for (size_t i = 0; i < items.Size(); ++i) {
    Where w = root.At("mergeItemDatas").At(i);
    MergeItemData m;
    m.Type = config::Animal(items[i], w, "Type");
    m.Icon = config::StringOr(items[i], w, "Icon", "");
    // A missing ID takes the animal's name. One that differs from it is only logged and the item
    // is kept, whereas the other checks here stop the load.
    m.ID = config::StringOr(items[i], w, "ID", ToString(m.Type));
    if (const engine::JsonValue* parts = config::Optional(items[i], "comonParts")) {
      for (size_t k = 0; k < parts->Size(); ++k) m.comonParts.push_back(PartValue((*parts)[k], w.At("comonParts").At(k)));
    }
    if (m.ID != ToString(m.Type)) engine::Log::Error("Warning type for merge item with name " + m.ID);
    mergeItemDatas.push_back(std::move(m));
  }

  bodyPicks.clear();
  const engine::JsonValue& picks = config::Array(json, root, "bodyPicks");
  for (size_t i = 0; i < picks.Size(); ++i) {
    Where w = root.At("bodyPicks").At(i);
    const engine::JsonValue& p = picks[i];
    BodyPick b;
    b.IsRange = config::Bool(p, w, "IsRange");
    b.Type1 = config::Animal(p, w, "Type1");
    b.Type2 = config::Animal(p, w, "Type2");
    b.Type3 = config::Animal(p, w, "Type3");
    b.Body = config::Animal(p, w, "Body");
    b.Hand = config::Animal(p, w, "Hand");
    b.Leg = config::Animal(p, w, "Leg");
    b.pickedFromBase = config::BoolOr(p, w, "pickedFromBase", false);
    b.ID = config::StringOr(p, w, "ID", "");
    // Order means the enum's numbers, and equal neighbours are allowed: Crab, Shark, Whale (0, 1,
    // 4) passes and Shark, Crab, Whale fails. FindBodyPick compares position by position, so an
    // unsorted entry would never match a sorted triple.
    if (!(b.Type1 <= b.Type2 && b.Type2 <= b.Type3)) config::Fail(w, "lists its animals out of ascending order");
    bodyPicks.push_back(std::move(b));
  }

  rankDatas.clear();
  const engine::JsonValue& ranks = config::Array(json, root, "rankDatas");
  for (size_t i = 0; i < ranks.Size(); ++i) {
    Where w = root.At("rankDatas").At(i);
    const engine::JsonValue& r = ranks[i];
    HeroRankData d;
    d.Type = config::Rank(r, w, "Type");
    d.Color = config::ColorOr(r, w, "Color", engine::Color::White());
    d.AtkMin = config::Int(r, w, "AtkMin");
    d.AtkMax = config::Int(r, w, "AtkMax");
    d.HpMin = config::Int(r, w, "HpMin");
    d.HpMax = config::Int(r, w, "HpMax");
    d.Icon = config::StringOr(r, w, "Icon", "");
    d.attackDuration = config::FloatOr(r, w, "attackDuration", 1.5f);
    d.RankButton = config::StringOr(r, w, "RankButton", "");
    d.RibonSkinName = config::StringOr(r, w, "RibonSkinName", "");
    // Attack and health are checked together, so the message names the rank entry and not which of
    // the two ranges is wrong.
    if (d.AtkMin > d.AtkMax || d.HpMin > d.HpMax) config::Fail(w, "has a range whose minimum is above its maximum");
    rankDatas.push_back(std::move(d));
  }

  // The whole list may be absent, but an entry that is present needs both of its fields.
  flags.clear();
  if (const engine::JsonValue* fl = config::Optional(json, "flags")) {
    for (size_t i = 0; i < fl->Size(); ++i) {
      Where w = root.At("flags").At(i);
      flags.push_back({config::String((*fl)[i], w, "CountryID"), config::String((*fl)[i], w, "FlagIcon")});
    }
  }

  EnemySizes.clear();
  const engine::JsonValue& sizes = config::Array(json, root, "EnemySizes");
  for (size_t i = 0; i < sizes.Size(); ++i) {
    if (!sizes[i].IsNumber()) config::Fail(root.At("EnemySizes").At(i), "is not a number");
    EnemySizes.push_back(sizes[i].Get<float>());
  }
  if (EnemySizes.size() < 3) config::Fail(root.At("EnemySizes"), "needs a scale for Small, Large and Big");

  localJumpInItemEase = config::StringOr(json, root, "localJumpInItemEase", "Flash");
  CoinValue = config::IntOr(json, root, "CoinValue", 10);

  // Every rank a hero can reach, and every sorted animal triple, must be configured.
  for (RankType r : kAllRanks) {
    bool found = false;
    for (auto& d : rankDatas) found |= d.Type == r;
    if (!found) config::Fail(root.At("rankDatas"), std::string("has no entry for rank ") + ToString(r));
  }
  // Starting b at a and c at b visits each sorted triple once, which makes 35 combinations of five
  // animals. The bound 5 is the number of animals, so a new animal needs a higher bound here and
  // body picks for all its triples.
  for (int a = 0; a < 5; ++a)
    for (int b = a; b < 5; ++b)
      for (int c = b; c < 5; ++c) {
        auto t1 = static_cast<AnimalType>(a), t2 = static_cast<AnimalType>(b), t3 = static_cast<AnimalType>(c);
        if (!FindBodyPick(t1, t2, t3)) {
          config::Fail(root.At("bodyPicks"), std::string("has no body pick for ") + ToString(t1) + "+" + ToString(t2) +
                                                 "+" + ToString(t3));
        }
      }
}

// The maps hold copies, so later edits to the vectors do not reach them. They are cleared first
// because emplace never replaces an existing key; for the same reason the first of two entries
// with one key wins.
void DataManager::OnInit() {
  mergeItemDataDic.clear();
  rankHeroDic.clear();
  flagDic.clear();
  for (auto& m : mergeItemDatas) mergeItemDataDic.emplace(m.Type, m);
  for (auto& r : rankDatas) rankHeroDic.emplace(r.Type, r);
  for (auto& f : flags) flagDic.emplace(f.CountryID, f.FlagIcon);
}

// Load does not demand an item for every animal, so an unlisted one throws here. The reference
// stays valid until OnInit clears the map.
const MergeItemData& DataManager::GetMergeItemData(AnimalType type) const {
  auto it = mergeItemDataDic.find(type);
  if (it == mergeItemDataDic.end()) throw std::out_of_range(std::string("no merge item data for ") + ToString(type));
  return it->second;
}

// Load has checked that every rank is present, so after a normal load this throws only for a value
// outside the enum's names.
const HeroRankData& DataManager::GetHeroRankData(RankType type) const {
  auto it = rankHeroDic.find(type);
  if (it == rankHeroDic.end()) throw std::out_of_range(std::string("no rank data for ") + ToString(type));
  return it->second;
}

// The map's transparent comparison lets the view be looked up without building a string first.
std::optional<std::string> DataManager::GetFlag(std::string_view countryID) const {
  auto it = flagDic.find(countryID);
  if (it == flagDic.end()) return std::nullopt;
  return it->second;
}

// Takes the animals in ascending order; the same three in another order give null. The pointer
// leads into the vector, so a new Load invalidates it.
const BodyPick* DataManager::FindBodyPick(AnimalType t1, AnimalType t2, AnimalType t3) const {
  for (const BodyPick& b : bodyPicks)
    if (b.Type1 == t1 && b.Type2 == t2 && b.Type3 == t3) return &b;
  return nullptr;
}

// Passes the hero's animals on as they stand, without sorting them, so the hero must already hold
// them in ascending order.
const BodyPick& DataManager::GetBodyPick(const HeroType& hero) const {
  if (const BodyPick* b = FindBodyPick(hero.Type1(), hero.Type2(), hero.Type3())) return *b;
  throw std::runtime_error("Not Found body pick for: " + hero.ToString());
}

}  // namespace game
