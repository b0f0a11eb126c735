/*
 * Fills the list with random names and flags around the player's stored rank, then plays the climb
 * as two routines. OnShowComplete calls ShowRank, which starts IE_ShowRank; that runs IE_Tokens to
 * its end, scrolls the content, and lets OnUpdateRank turn the distance moved into calls of
 * UpOneRank. Init has to run first, because the climb reads the reversed rows and the row pitch
 * set up there. The routines and tween callbacks share count, contentY and tokenCount.
 */
#include "game/rewards/RankPopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/data/DataManager.h"
#include "game/data/KordoCsv.h"
#include "game/data/Profile.h"
#include "game/rewards/RankItem.h"

#include <algorithm>
#include <exception>

namespace game {

void RankPopup::Init() {
  // One row's pitch: a slot 100 high with spacing 10 gives 110, the scroll distance OnUpdateRank
  // takes for one place.
  if (engine::RectTransform* slot = currentInListRank.Get()) cellDistance = slot->sizeDelta().y + verticalLayoutSpacing;
  topRanks.assign(otherRanks.rbegin(), otherRanks.rend());
  try {
    names = KordoCsv::ReadCsvAsset("rankdata", 0, 1);
    countries = KordoCsv::ReadCsvAsset("rankdata", 2, 1);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("RankPopup: the rank table cannot be read: ") + e.what());
    // Both lists are emptied together, since the second read may fail after the first has already
    // filled names.
    names.clear();
    countries.clear();
  }
  if (names.empty()) names.push_back("Player");
  // One index picks both a name and its country, so the two lists must be equally long.
  countries.resize(names.size());

  UserData& data = Profile::Instance()->UserData();
  // A stored -1 draws a place far down the list. Another place under 50 is drawn anew, which
  // leaves room for the climb: from 50 it ends at 30.
  if (data.CurrentRank == -1) {
    data.CurrentRank = engine::Random::Range(5000, 10000);
  } else if (data.CurrentRank < 50) {
    data.CurrentRank = engine::Random::Range(50, 100);
  }
  if (RankItem* me = myRank.Get()) me->SetRank(data.CurrentRank);

  for (size_t k = 0; k < bottomRanks.size(); ++k)
    if (RankItem* row = bottomRanks[k].Get()) row->SetRank(data.CurrentRank + static_cast<int>(k) + 1);
  // Index 0 is one place better than the player: at 60 the rows read 59, 58 and so on upwards.
  for (size_t k = 0; k < topRanks.size(); ++k)
    if (RankItem* row = topRanks[k].Get()) row->SetRank(data.CurrentRank - 1 - static_cast<int>(k));
  const DataManager* config = DataManager::Instance();
  auto fill = [&](RankItem* row) {
    if (!row) return;
    const size_t r = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())));
    row->SetName(names[r])->SetFlag(config->GetFlag(countries[r]));
  };
  for (auto& h : bottomRanks) fill(h.Get());
  for (auto& h : topRanks) fill(h.Get());
}

void RankPopup::OnShowComplete() {
  if (climbOnShow && !climbing && !climbFinished) ShowRank();
}

void RankPopup::ShowRank() {
  // IE_ShowRank indexes topRanks[climbPlaces - 1] without a check of its own.
  if (static_cast<int>(topRanks.size()) < climbPlaces) {
    engine::Log::Error("RankPopup: a climb needs " + std::to_string(climbPlaces) + " rows above the player");
    return;
  }
  climbing = true;
  StartRoutine(IE_ShowRank(climbPlaces));
}

engine::Routine RankPopup::IE_ShowRank(int increment) {
  RankItem* place = topRanks[static_cast<size_t>(increment - 1)].Get();
  RankItem* me = myRank.Get();
  engine::RectTransform* list = content.Get();
  engine::RectTransform* slot = currentInListRank.Get();
  if (!place || !me || !list || !slot) {
    engine::Log::Error("RankPopup: the list is not complete");
    // climbFinished stays false on this path, so a later show may try the climb again.
    climbing = false;
    co_return;
  }
  engine::Log::Info("placeRank: " + std::to_string(place->Rank));
  place->gameObject()->SetActive(false);
  // The gap between the player's slot and the row 20 places up; the list later moves by its
  // negative, which brings that row's place to where the slot was.
  const float distance = place->gameObject()->rectTransform()->anchoredPosition().y - slot->anchoredPosition().y;
  co_await engine::Wait::ForTween(engine::Tween::Scale(me->transform(), ScaleMYItem, 0.5f));

  std::function<void()> pulse = [this] { PulseMyRank(); };
  engine::RoutineHandle tokens = StartRoutine(IE_Tokens(10, pulse));
  co_await engine::Wait::ForRoutine(tokens);

  // The starting mark for OnUpdateRank, which has to be set before the tween's first update.
  contentY = list->anchoredPosition().y;
  engine::Handle<RankPopup> self(this);
  engine::TweenHandle scroll = engine::Tween::AnchorPosY(list, -distance, 1.0f)
                                   .SetRelative()
                                   .SetEase(engine::Ease::InOutSine)
                                   .OnUpdate([self] {
                                     if (RankPopup* p = self.Get()) p->OnUpdateRank();
                                   });
  co_await engine::Wait::ForTween(scroll);
  // Makes up for rows the updates did not count: with 17 counted, the last 3 come off at once and
  // the place still improves by 20.
  if (count < increment) UpOneRank(increment - count);
  co_await engine::Wait::Seconds(0.5);
  if (RankItem* m = myRank.Get()) co_await engine::Wait::ForTween(engine::Tween::Scale(m->transform(), 1.0f, 0.5f));
  climbing = false;
  climbFinished = true;
}

void RankPopup::PulseMyRank() {
  RankItem* me = myRank.Get();
  if (!me) return;
  // Tokens set off 0.1 s apart and a pulse lasts 0.4 s, so the previous pulse may still be
  // running. It is dropped and the scale put back to 1.3, or the sizes would drift.
  engine::Tween::Kill(me->transform());
  me->transform()->SetLocalScale(engine::Vec3(ScaleMYItem));
  engine::Tween::Scale(me->transform(), 1.35f, 0.2f).SetLoops(2, engine::LoopType::Yoyo);
}

void RankPopup::OnUpdateRank() {
  engine::RectTransform* list = content.Get();
  if (!list) return;
  const float y = list->anchoredPosition().y;
  const float delta = contentY - y;
  // At most one row counts per update, and the mark moves to y itself: a step of 130 at a pitch of
  // 110 is one row, and the extra 20 is not carried over. A pitch of zero is shut out, as it would
  // count a row on each update.
  if (cellDistance > 0 && delta >= cellDistance) {
    contentY = y;
    ++count;
    engine::Log::Info("Hit 1 cell:" + std::to_string(count));
    UpOneRank(1);
  }
}

void RankPopup::UpOneRank(int rank) {
  UserData& data = Profile::Instance()->UserData();
  data.CurrentRank -= rank;
  if (RankItem* me = myRank.Get()) me->SetRank(data.CurrentRank);
}

// tokenCount serves two rounds, first the tokens that have finished their burst, then, after a
// reset, those that have arrived. Without a template or spawn point the routine ends at once and
// the climb goes on without tokens.
engine::Routine RankPopup::IE_Tokens(int number, std::function<void()> onToken) {
  engine::RectTransform* tpl = scorceItemTemplate.Get();
  engine::RectTransform* spawn = spawnScorePoint.Get();
  if (!tpl || !spawn) co_return;
  std::vector<engine::Handle<engine::RectTransform>> tokens;
  tokenCount = 0;
  engine::Handle<RankPopup> self(this);
  for (int i = 0; i < number; ++i) {
    engine::GameObject* g = engine::Instantiate(tpl->gameObject(), spawn);
    g->SetActive(true);
    engine::RectTransform* token = g->rectTransform();
    token->SetAnchoredPosition({0, 0});
    engine::Vec2 dir = engine::Random::insideUnitCircle();
    const float radius = static_cast<float>(engine::Random::Range(200, 300));
    engine::Tween::AnchorPos(token, dir * radius, 0.5f).OnComplete([self] {
      if (RankPopup* p = self.Get()) ++p->tokenCount;
    });
    tokens.emplace_back(token);
    co_await engine::Wait::NextFrame();
  }
  co_await engine::Wait::Until([this, number] { return tokenCount >= number; });
  tokenCount = 0;
  for (auto& h : tokens) {
    engine::RectTransform* token = h.Get();
    if (!token) {
      // A token destroyed in the meantime counts as arrived, or the final wait would not end.
      ++tokenCount;
      continue;
    }
    // The collect point, in the tokens' own frame (they sit under the spawn point).
    engine::Vec2 to{0, 0};
    if (engine::RectTransform* collect = scoreCollectPoint.Get()) {
      engine::Vec3 local = spawn->InverseTransformPoint(collect->position());
      to = {local.x, local.y};
    }
    engine::Tween::AnchorPos(token, to, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self, h, onToken] {
      RankPopup* p = self.Get();
      if (!p) return;
      ++p->tokenCount;
      if (onToken) onToken();
      if (engine::RectTransform* t = h.Get()) t->gameObject()->SetActive(false);
    });
    co_await engine::Wait::Seconds(0.1);
  }
  co_await engine::Wait::Until([this, number] { return tokenCount >= number; });
}

}  // namespace game
