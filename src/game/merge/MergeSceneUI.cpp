/*
 * Ties the cards on the merge screen to two machines, one for animals and one for heroes;
 * currentMachine is the one on the visible tab. Using a card sends a copy of its model into that
 * machine, and a full machine brings up the merge button. A model that jumps out gives its number
 * back to its card. AddHero records the new hero, adds its card and starts the presentation, which
 * clears the machine's items at its end. ResetMachines then removes the displayed hero and readies
 * the slots.
 */
#include "game/merge/MergeSceneUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/data/DataManager.h"
#include "game/data/Profile.h"
#include "game/merge/DisplayHeroInfo.h"
#include "game/merge/HeroBase.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeItem.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeServices.h"
#include "game/merge/TabSelector.h"
#include "game/merge/UIAnimalItem.h"
#include "game/merge/UIHeroItem.h"
#include "game/rewards/Popup.h"
#include "game/rewards/RewardConfirmPopup.h"

#include <algorithm>
#include <exception>

namespace game {
namespace {

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
void SetShown(engine::GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}

// A copy of a card template, under `parent`, live.
template <typename T>
T* CopyCard(const engine::Handle<T>& templ, engine::Transform* parent) {
  T* source = templ.Get();
  if (!source) return nullptr;
  engine::GameObject* copy = engine::Instantiate(source->gameObject(), parent);
  if (!copy) return nullptr;
  copy->SetActive(true);
  return copy->template GetComponent<T>();
}

}  // namespace

bool MergeSceneUI::IsMereingAnimal() const { return currentMachine && currentMachine == animalMergeMachine; }

void MergeSceneUI::OnCreate() {
  Instance = this;
  MakeAnimalCards();
  MakeHeroCards();
  if (auto* b = mergeButton.Get()) b->onClick.Add(this, [this] { OnMergeButtonClicked(); });
  SetShown(mergeButton.Get(), false);
  if (auto* b = settingButton.Get()) b->onClick.Add(this, [this] { OnSettingButtonClicked(); });
  currentMachine = animalMergeMachine;
  SetShown(heroMergeMachine.Get(), false);
  UpdateNew();
  if (auto* tabs = tabSelector.Get()) tabs->OnTabClicked.Add(this, [this](int index) { OnTabClicked(index); });
  // Set before the base OnCreate, so that the key is in place when the base class starts up.
  startStateKey = MergeState::MergeAnimalTab;
  KordoStateMachine::OnCreate();
  CheckDisplayPlayButton();
  if (auto* popup = RewardConfirmPopup.Get()) {
    popup->Init();
    popup->gameObject()->SetActive(false);
  }
}

void MergeSceneUI::OnDestroy() {
  if (auto* tabs = tabSelector.Get()) tabs->OnTabClicked.Remove(this);
  OnMergeClicked.Remove(this);
  // Another screen may have taken over Instance by now; that one is left alone, and only this
  // screen or a dead handle is cleared.
  if (Instance.Get() == this || !Instance) Instance.Reset();
}

void MergeSceneUI::OnEnable() {
  for (MergeMachine* m : {animalMergeMachine.Get(), heroMergeMachine.Get()}) {
    if (!m) continue;
    m->OnJumpOutComplete.Add(this, [this](MergeItem* item) { OnJumpOutComplete(item); });
    m->OnJumpOUtStart.Add(this, [this](MergeItem* item) { OnJumpOutStart(item); });
  }
}

void MergeSceneUI::OnDisable() {
  for (MergeMachine* m : {animalMergeMachine.Get(), heroMergeMachine.Get()}) {
    if (!m) continue;
    m->OnJumpOutComplete.Remove(this);
    m->OnJumpOUtStart.Remove(this);
  }
}

void MergeSceneUI::OnUpdate() {
  if (MergeMachine* m = currentMachine.Get()) m->CheckRayHit();
}

void MergeSceneUI::MakeAnimalCards() {
  for (AnimalType type : mergeItemTypes) {
    UIAnimalItem* card = CopyCard(uiMergeItemTemplate, mergeItemHolder.Get());
    if (!card) {
      engine::Log::Error("merge screen: no animal card template");
      return;
    }
    card->gameObject()->SetName(std::string("animalCard_") + ToString(type));
    uiAnimalItems.emplace_back(card);
    card->Init(type);
    // A type listed twice gets two cards, but try_emplace keeps the first, so models of that type
    // that jump out are counted on the first card.
    uiMergeItemDic.try_emplace(type, card);
    card->OnUse.Add(this, [this](UIAnimalItem* c) { OnAnimalCardUsed(c); });
  }
  // Largest number first, so 2, 0, 5 become 5, 2, 0; equal numbers keep the order of
  // mergeItemTypes.
  std::stable_sort(uiAnimalItems.begin(), uiAnimalItems.end(), [](const auto& a, const auto& b) {
    return (a ? a->number : 0) > (b ? b->number : 0);
  });
  // Moving each card to the end in turn makes the order of the holder's children match the list.
  for (auto& c : uiAnimalItems)
    if (c) c->transform()->SetAsLastSibling();
}

void MergeSceneUI::MakeHeroCards() {
  for (const HeroType& hero : Profile::Instance()->GetUnlockHeros()) {
    engine::Log::Info("Make UI Hero: " + hero.ID);
    InsertHeroCard(hero);
  }
  SortHeroCards();
}

UIHeroItem* MergeSceneUI::InsertHeroCard(const HeroType& hero) {
  UIHeroItem* card = CopyCard(uiHeroItemTemplate, heorItemHolder.Get());
  if (!card) {
    engine::Log::Error("merge screen: no hero card template");
    return nullptr;
  }
  card->gameObject()->SetName("heroCard_" + hero.ID);
  try {
    card->Init(hero);
  } catch (const std::exception& e) {
    // A hero the configuration cannot show (no body pick, no model) keeps its place in the record.
    engine::Log::Errorf("hero {} cannot be shown: {}", hero.ID, e.what());
    engine::Destroy(card->gameObject());
    return nullptr;
  }
  // Registered only after Init has succeeded, so a card that failed is in no list and has no
  // handler.
  uiHeroItems.emplace_back(card);
  card->OnUse.Add(this, [this](UIHeroItem* c) { OnHeroCardUsed(c); });
  if (engine::Transform* h = card->Holder()) h->SetLocalScale(h->localScale() * 2.0f);
  return card;
}

void MergeSceneUI::SortHeroCards() {
  if (uiHeroItems.empty()) return;
  // Lowest rank value first. The sort is stable and new cards are appended, so a new hero goes
  // behind the others of its rank.
  std::stable_sort(uiHeroItems.begin(), uiHeroItems.end(), [](const auto& a, const auto& b) {
    return static_cast<int>(a ? a->Rank : RankType::Common) < static_cast<int>(b ? b->Rank : RankType::Common);
  });
  for (auto& c : uiHeroItems)
    if (c) c->transform()->SetAsLastSibling();
}

void MergeSceneUI::PlaceCopyAtCard(engine::Transform* copy, engine::Transform* cardModel) const {
  // The card shows its model on the canvas, in screen pixels; the copy starts at the point of the
  // machine's depth that lies under the card, so it is seen leaving the card.
  copy->SetLocalScale(cardModel->localScale());
  copy->SetRotation(cardModel->rotation());
  engine::Vec3 start = cardModel->position();
  engine::Camera* camera = engine::Camera::main();
  MergeMachine* machine = currentMachine.Get();
  if (camera && machine) {
    // With the machine 10 units from the camera, the copy starts 8 units along the ray, a little
    // nearer than the machine. Without a camera or a machine it keeps the card model's own
    // position.
    engine::Ray ray = camera->ScreenPointToRay({start.x, start.y});
    float depth = glm::length(machine->transform()->position() - camera->transform()->position());
    start = ray.GetPoint(depth * 0.8f);
  }
  copy->SetPosition(start);
}

void MergeSceneUI::OnAnimalCardUsed(UIAnimalItem* card) {
  MergeMachine* machine = currentMachine.Get();
  if (!machine || !card) return;
  // Read before JumpIn, which raises the count. It includes models still in the air, so a fourth
  // tap is turned away even before the third model lands; n == 2 further down means that this card
  // took the last place.
  const int n = machine->GetJumpInCount();
  if (n > 2) return;
  MergeAnimalItem* source = card->MergeItem.Get();
  if (!source) return;
  engine::Log::Info("jump");
  engine::GameObject* copyObject = engine::Instantiate(source->gameObject());
  if (!copyObject) return;
  copyObject->SetActive(true);
  auto* copy = copyObject->GetComponent<MergeAnimalItem>();
  PlaceCopyAtCard(copyObject->transform(), source->transform());
  copy->UIOwnerTransform = source->transform();
  if (!machine->JumpIn(copy, [this] { OnLanded(); })) {
    // The machine does not take over a refused copy, so it has to be destroyed here.
    engine::Destroy(copyObject);
    return;
  }
  if (n == 2) SetShown(mergeGroupUI.Get(), false);
}

void MergeSceneUI::OnHeroCardUsed(UIHeroItem* card) {
  MergeMachine* machine = currentMachine.Get();
  if (!machine || !card) return;
  const int n = machine->GetJumpInCount();
  if (n > 2) return;
  game::MergeItem* source = card->MergeItem.Get();
  if (!source) return;
  engine::GameObject* copyObject = engine::Instantiate(source->gameObject());
  if (!copyObject) return;
  copyObject->SetActive(true);
  auto* copy = copyObject->GetComponent<MergeHeroItem>();
  if (!copy) {
    engine::Destroy(copyObject);
    return;
  }
  PlaceCopyAtCard(copyObject->transform(), source->transform());
  copy->UIOwnerTransform = source->transform();
  // Through this link GetPower finds the card's power, and OnJumpOutComplete finds the card that
  // gets its number back.
  copy->UIHeroItem = card;
  // The copy is rebuilt from its prefab: it must show the same hero as the card.
  if (card->Type) {
    if (auto* h = copyObject->GetComponent<Hero>()) h->SetHero(*card->Type);
    const BodyPick& pick = DataManager::Instance()->GetBodyPick(*card->Type);
    if (pick.FromBase())
      if (auto* base = copyObject->GetComponent<HeroBase>()) base->Init(pick);
  }
  if (!machine->JumpIn(copy, [this] { OnLanded(); })) {
    engine::Destroy(copyObject);
    return;
  }
  if (n == 2) SetShown(mergeGroupUI.Get(), false);
  // Each hero sent in calls BlockRank on the cards of other ranks; UnblockAllHeroCards lifts this
  // once the machine is empty, a merge is started or the machines are reset.
  if (machine != animalMergeMachine.Get()) {
    for (auto& c : uiHeroItems)
      if (UIHeroItem* other = c.Get(); other && other->Rank != card->Rank) other->BlockRank();
  }
}

void MergeSceneUI::OnLanded() {
  MergeMachine* machine = currentMachine.Get();
  // Runs at each landing, but IsFull counts landed models only: with three slots the first two
  // landings change nothing and the third shows the button. A merged hero still on display also
  // holds it back.
  if (machine && machine->IsFull() && !mergeHero && !machine->IsMerging) {
    SetShown(mergeButton.Get(), true);
    SetShown(fightingButton.Get(), false);
  }
}

void MergeSceneUI::OnJumpOutComplete(MergeItem* item) {
  if (!item) return;
  if (item->IsHero()) {
    if (auto* model = dynamic_cast<MergeHeroItem*>(item))
      if (UIHeroItem* card = model->UIHeroItem.Get()) card->AddNumber();
  } else if (auto* animal = dynamic_cast<MergeAnimalItem*>(item)) {
    auto it = uiMergeItemDic.find(animal->Type());
    if (it != uiMergeItemDic.end() && it->second) it->second->AddNumber();
  }
  // OnLanded may have hidden the fight button, so its state is decided again here.
  CheckDisplayPlayButton();
}

void MergeSceneUI::OnJumpOutStart(MergeItem*) {
  SetShown(mergeButton.Get(), false);
  SetShown(mergeGroupUI.Get(), true);
  MergeMachine* machine = currentMachine.Get();
  // JumpOut has already taken the model out of items. If it was the only one, the count is 0 and
  // the ranks open; with another still in the air it is 1 and they stay blocked.
  if (machine && machine == heroMergeMachine.Get() && machine->GetJumpInCount() == 0) UnblockAllHeroCards();
}

void MergeSceneUI::OnMergeButtonClicked() {
  SetShown(mergeGroupUI.Get(), false);
  SetShown(mergeButton.Get(), false);
  if (MergeMachine* m = currentMachine.Get()) m->Merge();
  // Merge only starts a routine that runs for over two seconds, so this event marks the click and
  // not the end of the merge.
  OnMergeClicked.Raise();
  if (currentMachine && currentMachine == heroMergeMachine) UnblockAllHeroCards();
}

void MergeSceneUI::OnSettingButtonClicked() {
  if (Popup* popup = SettingPopup.Get()) {
    popup->Show();
    return;
  }
  engine::Log::Warning("settings are not available on this screen yet");
}

void MergeSceneUI::UnblockAllHeroCards() {
  for (auto& c : uiHeroItems)
    if (UIHeroItem* card = c.Get()) card->UnBlock();
}

void MergeSceneUI::OnTabClicked(int index) {
  MergeMachine* animal = animalMergeMachine.Get();
  MergeMachine* hero = heroMergeMachine.Get();
  // An index other than 0 and 1 leaves the current machine as it is.
  if (index == 1) {
    SetShown(hero, true);
    SetShown(animal, false);
    currentMachine = hero;
  } else if (index == 0) {
    SetShown(animal, true);
    SetShown(hero, false);
    currentMachine = animal;
  }
}

void MergeSceneUI::AddHero(const HeroType& newHero) {
  Profile::Instance()->AddHero(newHero);
  InsertHeroCard(newHero);
  SortHeroCards();
  // The routine takes the hero by value and the machine as it is now, so neither the end of
  // newHero's life nor a change of tab during the presentation affects it.
  StartRoutine(IE_PresentHero(newHero, currentMachine));
  UpdateNew();
  ChangeState(MergeState::MergeSuccess);
  if (auto* shake = shakeSource.Get()) shake->GenerateImpulse();
  if (const BodyPick* pick = DataManager::Instance()->FindBodyPick(newHero.Type1(), newHero.Type2(), newHero.Type3()))
    mergeservices::Merge(pick->HeroID(), newHero.RankType, pick->FromBase());
}

engine::Transform* MergeSceneUI::MakeDisplayModel(const HeroType& hero, MergeMachine* machine) {
  engine::Transform* model = HeroCreator::CreateUIHero(hero);
  engine::Transform* slot = machine && !machine->slots.empty() ? machine->slots[0].Get() : nullptr;
  model->SetParent(slot, true);
  model->SetLocalPosition({0, -1, 0});
  // The match is on the exact name of the instance, suffix included; renaming that model would
  // silently give it the common scale of 0.65.
  model->SetLocalScale(engine::Vec3(model->name() == "3cavoi_muc_cua(Clone)" ? 0.4735055f : 0.65f));
  model->SetEulerAngles({0, 180, 0});
  return model;
}

engine::Routine MergeSceneUI::IE_PresentHero(HeroType hero, engine::Handle<MergeMachine> machine) {
  engine::Transform* model = nullptr;
  try {
    model = MakeDisplayModel(hero, machine.Get());
  } catch (const std::exception& e) {
    engine::Log::Errorf("hero {} cannot be shown: {}", hero.ID, e.what());
  }
  // Empty after a failure; the info panel and the clean-up below still run.
  mergeHero = model;
  if (model)
    if (auto* item = model->gameObject()->GetComponent<MergeItem>()) item->HeroAppearFlash();
  if (DisplayHeroInfo* info = displayHeroInfo.Get()) {
    engine::Routine display = info->IE_Display(hero);
    co_await std::move(display);
  }
  if (MergeMachine* m = machine.Get()) {
    // The swallowed models are done with once the new hero has been presented.
    for (auto& i : m->items)
      if (MergeItem* item = i.Get()) engine::Destroy(item->gameObject());
    // Until this runs the machine still counts as full: three items give a GetJumpInCount of 3,
    // and both card handlers refuse new models.
    m->items.clear();
  }
}

void MergeSceneUI::ResetMachines() {
  SetShown(mergeGroupUI.Get(), true);
  if (engine::Transform* hero = mergeHero.Get()) engine::Destroy(hero->gameObject());
  // OnLanded holds back the merge button while mergeHero is set, so the handle is emptied at once
  // and does not depend on when the object goes away.
  mergeHero.Reset();
  if (auto* m = animalMergeMachine.Get()) m->ResetSlotsPosition();
  if (auto* m = heroMergeMachine.Get()) m->ResetSlotsPosition();
  UnblockAllHeroCards();
}

void MergeSceneUI::UpdateNew() {
  bool animalNew = std::any_of(uiAnimalItems.begin(), uiAnimalItems.end(), [](const auto& c) { return c && c->IsNew(); });
  bool heroNew = std::any_of(uiHeroItems.begin(), uiHeroItems.end(), [](const auto& c) { return c && c->IsNew(); });
  SetShown(animalNewIcon.Get(), animalNew);
  SetShown(heroNewIcon.Get(), heroNew);
}

void MergeSceneUI::CheckDisplayPlayButton() {
  // Asks the profile and not the cards, so a hero whose card could not be shown still counts.
  SetShown(fightingButton.Get(), !Profile::Instance()->GetUnlockHeros().empty());
}

int MergeSceneUI::GetSumAnimals() const {
  int sum = 0;
  // Adds up the numbers on the cards, not the cards: 2, 0 and 5 give 7.
  for (auto& c : uiAnimalItems)
    if (c) sum += c->number;
  return sum;
}

int MergeSceneUI::GetSumHeros() const { return static_cast<int>(uiHeroItems.size()); }

// Three or more of one kind are needed: 2 animals and 2 heroes give false, 3 animals and no heroes
// give true.
bool MergeSceneUI::ShowBackButton() const { return GetSumAnimals() > 2 || GetSumHeros() > 2; }

}  // namespace game
