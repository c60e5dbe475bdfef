#include "game/scenes/MissionScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/BackKey.h"
#include "game/menus/Levelselectionprefab.h"
#include "game/menus/MissionOneSelection_LS6.h"
#include "game/menus/onenableLSelection.h"
#include "game/menus/ModeWiseLvlSelection.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/MenuArt.h"
#include "game/scenes/PromotionScene.h"
#include "game/scenes/SceneWidgets.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::vec2;

constexpr int kModes = 8;

/// Where mode card i (0..7) sits: four in a row, two rows, below the title.
vec2 cardPosition(int i) { return {-460.0f + static_cast<float>(i % 4) * 306.0f, i < 4 ? 85.0f : -135.0f}; }

/// A mode card: child 0 is the highlight frame, then the mode's picture, name and levels.
GameObject* modeCard(GameObject* panel, int index, const ModeData* mode) {
  const int number = index + 1;
  const std::string name = mode ? mode->name : "Mode " + std::to_string(number);
  engine::Image* bg = menuart::pictureImage(panel, "ModeButton" + std::to_string(number), "card", vec2(0.5f),
                                            vec2(280, 210), cardPosition(index), Color{0.12f, 0.2f, 0.3f, 1});
  bg->gameObject().addComponent<engine::Button>();
  GameObject* card = &bg->gameObject();
  engine::Image* glow = menuart::pictureImage(card, "Highlight", "card_highlight", vec2(0.5f), vec2(312, 242), vec2(0),
                                              Color{1, 0.85f, 0.2f, 0.6f});
  glow->raycastTarget = false;
  glow->gameObject().setActive(false);
  menuart::pictureImage(card, "Picture", "mode" + std::to_string(number), vec2(0.5f, 1), vec2(256, 140), vec2(0, -12),
                        Color{0.25f, 0.35f, 0.45f, 1})
      ->raycastTarget = false;
  widgets::text(card, "Name", name, vec2(0.5f, 0), vec2(270, 34), vec2(0, 28), 27);
  std::string range;
  if (mode && !mode->levels.empty())
    range = "Levels " + std::to_string(mode->levels.front()) + "-" + std::to_string(mode->levels.back());
  widgets::text(card, "Levels", range, vec2(0.5f, 0), vec2(270, 24), vec2(0, 6), 19, engine::TextAnchor::MiddleCenter,
                Color{0.8f, 0.85f, 0.9f, 1});
  return card;
}

/// Mode `number`'s level panel (hidden): its title, the back button and the "LvlsButtons"
/// container of numbered, locked buttons bound to the three operations of a level press.
GameObject* levelPanel(GameObject* canvas, int number, const ModeData* mode, MissionOneSelection_LS6* mission,
                       ModeWiseLvlSelection* modes, engine::BackKey* backKey) {
  GameObject* panel = widgets::group(canvas, "LevelPanel" + std::to_string(number));
  menuart::title(panel, "ModeTitle", mode ? mode->name : "Mode " + std::to_string(number), vec2(0.5f, 1),
                 vec2(900, 80), vec2(0, -36), 52);
  engine::Button* back = menuart::iconButton(panel, "LevelsBackButton", "icon_back", vec2(0, 1), 90, vec2(30, -30));
  back->onClick.add(modes, "BackFromLvlSelection");
  backKey->buttons.emplace_back(back);
  const std::vector<int> levels = mode ? mode->levels : std::vector<int>{};
  // Five buttons a row, the rows centred on the board.
  const int rows = std::max(1, (static_cast<int>(levels.size()) + 4) / 5);
  menuart::panel(panel, "Board", vec2(0.5f), vec2(1000, 70.0f + 190.0f * static_cast<float>(rows)), vec2(0, -40));
  widgets::text(panel, "Hint", "Win a level to open the next one", vec2(0.5f, 1), vec2(900, 40), vec2(0, -112), 24,
                engine::TextAnchor::MiddleCenter, Color{0.8f, 0.85f, 0.9f, 1});
  GameObject* container = widgets::group(panel, "LvlsButtons");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int level = levels[i];
    const int position = static_cast<int>(i);
    const float row = static_cast<float>(position / 5) - static_cast<float>(rows - 1) / 2;
    const vec2 at{-360.0f + static_cast<float>(position % 5) * 180.0f, -40.0f - 190.0f * row};
    engine::Button* b = menuart::button(container, "Level" + std::to_string(level), std::to_string(level), vec2(0.5f),
                                        vec2(150, 150), at, "level", 64);
    b->interactable = false;  // locked until the mode's unlock count reaches it
    b->disabledColor = Color::white();  // the lock overlay shows it, not a tint
    b->onClick.add(mission, "setGlobalIndex", level - 1);
    b->onClick.add(mission, "ChangeScene", std::to_string(level));
    b->onClick.add(modes, "SelectLvl", position);
    // The locked face covers the button whole: a slate tile, the padlock, the number small below it.
    engine::Image* lock = menuart::pictureImage(&b->gameObject(), "Lock", "button_level", vec2(0.5f), vec2(150, 150),
                                                vec2(0), Color{0.2f, 0.24f, 0.3f, 1});
    if (lock->texture) lock->color = Color{0.36f, 0.4f, 0.46f, 1};
    lock->raycastTarget = false;
    menuart::pictureImage(&lock->gameObject(), "Padlock", "lock", vec2(0.5f), vec2(150, 150), vec2(0, 0),
                          Color{0, 0, 0, 0})
        ->raycastTarget = false;
    widgets::text(&lock->gameObject(), "LockedNumber", std::to_string(level), vec2(0.5f, 0), vec2(140, 30), vec2(0, 12),
                  24, engine::TextAnchor::MiddleCenter, Color{0.75f, 0.8f, 0.86f, 1})
        ->raycastTarget = false;
  }
  panel->setActive(false);
  return panel;
}

}  // namespace

void buildMissionScene(engine::Scene&) {
  GameObject* cam = GameObject::create("Camera");
  auto* c = cam->addComponent<engine::Camera>();
  c->clear = engine::CameraClear::SolidColor;
  c->background = Color{0.06f, 0.1f, 0.14f, 1};

  GameObject* canvas = widgets::canvas("Canvas");
  menuart::fullPicture(canvas, "Backdrop", "bg_mission", Color{0.08f, 0.14f, 0.2f, 1})->raycastTarget = false;

  GameObject* controller = GameObject::create("LevelSelection");
  // The mode part starts first, so the shared part's save at start covers the mode flags and
  // unlock counts of a fresh install too.
  auto* modes = controller->addComponent<ModeWiseLvlSelection>();
  auto* mission = controller->addComponent<MissionOneSelection_LS6>();
  const LevelData& data = LevelData::shared();
  auto modeData = [&data](int number) -> const ModeData* {
    for (const ModeData& m : data.modes)
      if (m.mode == number) return &m;
    return nullptr;
  };

  // [SECTION] The mode panel
  GameObject* modePanel = widgets::group(canvas, "ModeSelectionPanel");
  menuart::title(modePanel, "Title", "SELECT MODE", vec2(0.5f, 1), vec2(900, 80), vec2(0, -36), 56);
  // The back key leaves a level panel for the modes, and the modes for the main menu.
  auto* backKey = canvas->addComponent<engine::BackKey>();
  GameObject* backControl = widgets::group(modePanel, "BackControl");
  engine::Button* back = menuart::iconButton(backControl, "BackButton", "icon_back", vec2(0, 1), 90, vec2(30, -30));
  back->onClick.add(mission, "OnBtnBack");
  for (int i = 0; i < kModes; ++i) {
    GameObject* card = modeCard(modePanel, i, modeData(i + 1));
    card->getComponent<engine::Button>()->onClick.add(modes, "SelectMode", i);
    modes->allModesButtons.emplace_back(card);
  }
  engine::Button* next = menuart::button(canvas, "NextButton", "NEXT", vec2(1, 0), vec2(250, 86), vec2(-40, 20));
  next->onClick.add(modes, "LoadingPanelForAds");

  // [SECTION] The level panels, one per mode
  for (int i = 0; i < kModes; ++i) {
    GameObject* panel = levelPanel(canvas, i + 1, modeData(i + 1), mission, modes, backKey);
    modes->allModesPanels.emplace_back(panel);
  }
  backKey->buttons.emplace_back(back);

  // [SECTION] The loading panel, above everything
  GameObject* loading = menuart::loadingPanel(canvas, "LoadingPanel", "Loading...");
  // The interstitial of the level selection shows behind the loading panel.
  loading->addComponent<onenableLSelection>();
  // The banner, or the ad caller's creation while there is none.
  GameObject::create("Levelselectionprefab")->addComponent<Levelselectionprefab>();
  addPromotionIcon(modePanel, vec2(1, 1), vec2(-40, -36), 110);  // beside the title, clear of the cards

  mission->loading = loading;
  mission->back = backControl;
  mission->button_back = &back->gameObject();
  mission->Modeselection = modePanel;
  engine::Ref<engine::GameObject>* direct[] = {&mission->Levelselection_M1, &mission->Levelselection_M2,
                                               &mission->Levelselection_M3, &mission->Levelselection_M4,
                                               &mission->Levelselection_M5, &mission->Levelselection_M6,
                                               &mission->Levelselection_M7, &mission->Levelselection_M8};
  for (int i = 0; i < kModes; ++i) *direct[i] = modes->allModesPanels[static_cast<std::size_t>(i)];
  modes->modeSelectionPanel = modePanel;
  modes->nextButton = &next->gameObject();
}
