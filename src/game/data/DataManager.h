#pragma once
// The hero configuration: rank table, body picks (how each animal triple looks and fights), merge item
// data, country flags, enemy sizes and a few single values. Loaded from config/DataManager.json.
#include "engine/Math.h"
#include "game/data/GameTypes.h"
#include "game/data/LevelTypes.h"
#include "game/foundation/ResourceSingleton.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class HeroType;

enum class BodyPart : int { Body = 0, Leg = 1, Hand = 2 };

struct HeroRankData {
  RankType Type = RankType::Common;
  engine::Color Color = engine::Color::White();
  int AtkMin = 0, AtkMax = 0, HpMin = 0, HpMax = 0;
  std::string Icon;
  float attackDuration = 1.5f;
  std::string RankButton;
  std::string RibonSkinName;
  const char* GetName() const { return ToString(Type); }
};

struct MergeItemData {
  AnimalType Type = AnimalType::Crab;
  std::string Icon;
  std::vector<BodyPart> comonParts;
  std::string ID;  // the asset's own name
};

struct FlagData {
  std::string CountryID;
  std::string FlagIcon;  // sprite name
};

struct BodyPick {
  bool IsRange = false;
  AnimalType Type1 = AnimalType::Crab, Type2 = AnimalType::Crab, Type3 = AnimalType::Crab;
  AnimalType Body = AnimalType::Crab, Hand = AnimalType::Crab, Leg = AnimalType::Crab;
  bool pickedFromBase = false;
  std::string ID;  // a hand-made model; empty: assembled from the base model

  bool FromBase() const { return ID.empty(); }
  bool Setuped() const { return !ID.empty(); }
  bool NotSetuped() const { return ID.empty() && !pickedFromBase; }
  std::string HeroID() const;
};

class DataManager : public foundation::ResourceSingleton<DataManager> {
 public:
  static std::string_view AssetName() { return "DataManager"; }

  std::string whiteBlackShader;
  std::map<AnimalType, MergeItemData> mergeItemDataDic;
  std::map<RankType, HeroRankData> rankHeroDic;
  std::map<std::string, std::string, std::less<>> flagDic;
  std::vector<MergeItemData> mergeItemDatas;
  std::vector<BodyPick> bodyPicks;
  std::vector<HeroRankData> rankDatas;
  std::vector<FlagData> flags;
  std::vector<float> EnemySizes;
  std::vector<Level> LevelList;
  std::string localJumpInItemEase = "Flash";
  int CoinValue = 10;

  using ResourceSingleton::Load;  // reads the quick document below, not the engine's Json
  void Load(const engine::JsonValue& json);
  void OnInit() override;

  const MergeItemData& GetMergeItemData(AnimalType type) const;
  const HeroRankData& GetHeroRankData(RankType type) const;
  // The flag sprite, or nothing for an unknown country.
  std::optional<std::string> GetFlag(std::string_view countryID) const;
  // Throws "Not Found body pick for: " + the hero's text form.
  const BodyPick& GetBodyPick(const HeroType& hero) const;
  const BodyPick* FindBodyPick(AnimalType t1, AnimalType t2, AnimalType t3) const;
};

}  // namespace game
