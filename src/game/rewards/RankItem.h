#pragma once
// One row of the leaderboard: place, name and country flag.
#include "engine/Component.h"
#include "engine/Object.h"

#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class RankItem : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> rankText;
  engine::Handle<engine::Text> nameText;
  engine::Handle<engine::Image> flagImage;
  int Rank = 0;

  RankItem* SetRank(int rank);
  RankItem* SetName(const std::string& name);
  // The flag picture of that icon; nothing (an empty picture) for none or an unknown one.
  RankItem* SetFlag(const std::optional<std::string>& icon);
  const std::string& Flag() const { return flag; }

 private:
  std::string flag;
};

}  // namespace game
