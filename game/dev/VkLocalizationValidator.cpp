/*
 * Lets a developer browse the game's texts by keyboard and see whether they fit their labels.
 * Awake gathers the keys, Start finds labels left unset and shows the first state, and Update
 * moves one browsing index and calls the matching refresh. A language change loads into the shared
 * MnLocalization, redraws the texts and starts a check that colours the current object's name
 * green or red. The change and refresh methods share the indexes, so a list's index has to stay
 * within that list.
 */
#include "game/dev/VkLocalizationValidator.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/ui/MnLocalization.h"
#include "game/core/utils/VkFormat.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

using MorvinEngine::UI::MnLocalization;

namespace {
// Translates with whichever language was loaded last into the shared instance.
std::string Tr(const std::string& pKey) { return MnLocalization::Instance()->Translate(pKey); }

void SetText(const Ref<Label>& pLabel, const std::string& pText) {
  if (Label* l = pLabel.Get()) l->SetText(pText);
}

// Steps an index through a list of pCount, wrapping at both ends.
int Wrap(int pIndex, int pStep, int pCount) { return pCount <= 0 ? 0 : ((pIndex + pStep) % pCount + pCount) % pCount; }

// An object of any loaded scene, by its path from the scene's roots.
Ref<Label> FindLabel(const std::string& pPath) {
  // The first scene with an object at the path ends the search, whether or not that object has a
  // label.
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    if (Scene* s = SceneManager::GetSceneAt(i))
      if (GameObject* g = s->Find(pPath)) return Ref<Label>(g->GetComponent<Label>());
  return {};
}

// These must match the object names in the scene. A path that finds nothing leaves its label
// unset, and SetText then skips it.
constexpr const char* ARENA_INTRO = "Arena Logic(Clone)/Canvas/Safe Panel/Intro/Game Mode Rules/";
constexpr const char* VERSUS_INTRO = "Multi Player Logic(Clone)/Canvas/Safe Panel/Intro/Game Mode Rules/";
}  // namespace

bool VkLocalizationValidator::Overflows(Label& pLabel) {
  Vec2 needed = pLabel.PreferredSize();
  Vec2 room = RectTransform::Of(pLabel.GetGameObject())->Size();
  // Absorbs small measuring differences: in a room 100 wide, a need of 100.5 still fits and 100.6
  // does not.
  constexpr float slack = 0.5f;
  return needed.x > room.x + slack || needed.y > room.y + slack;
}

void VkLocalizationValidator::Awake() {
  if (_data && _data->DefaultLanguage()) MnLocalization::Instance()->LoadLanguage(_data->DefaultLanguage());
  // Authored keys come first, then the words of _keysToParse. Splitting at whitespace gives no
  // empty keys, and duplicates are kept.
  _allKeys = _keys;
  std::istringstream words(_keysToParse);
  for (std::string w; words >> w;) _allKeys.push_back(w);
  ReadVersusKeys();
}

// The mode assets belong to the versus match: their files are read as they stand.
void VkLocalizationValidator::ReadVersusKeys() {
  _versusKeys.clear();
  for (const std::string& path : _versusData) {
    Json j;
    VkLocalizedEntryKeys keys;
    // A missing field and one that is not a string both give empty text, so a badly typed file
    // does not throw here.
    auto text = [&j](const char* pField) {
      auto it = j.find(pField);
      return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (Resources::ReadJson(path, j) && j.is_object()) {
      keys.NameKey = text("KeyName");
      keys.DescriptionKey = text("KeyDescription");
    }
    // Only the name is required; a mode without a description stays in the list with an empty key.
    // An unreadable file ends here too, as its keys were never filled. Skipped files take no place
    // in the list, so browsing does not stop on them.
    if (keys.NameKey.empty()) {
      Log::Warning("VkLocalizationValidator: no versus mode name in " + path);
      continue;
    }
    _versusKeys.push_back(std::move(keys));
  }
}

void VkLocalizationValidator::Start() {
  // All are hidden first because RefreshGameObject turns on just the current one.
  for (auto& g : _gameObjects)
    if (GameObject* o = g.Get()) o->SetActive(false);
  // A label set in the scene data wins; the search only fills the gaps.
  if (!_titleLabel) _titleLabel = FindLabel(std::string(ARENA_INTRO) + "Title Label");
  if (!_descriptionLabel) _descriptionLabel = FindLabel(std::string(ARENA_INTRO) + "Title Description");
  if (!_versusTitleLabel) _versusTitleLabel = FindLabel(std::string(VERSUS_INTRO) + "Title Label");
  if (!_versusDescriptionLabel) _versusDescriptionLabel = FindLabel(std::string(VERSUS_INTRO) + "Description Label");
  // With a language loaded this already redraws labels and key, but it returns early without one,
  // so the calls below are still needed.
  RefreshLanguage();
  RefreshGameObject();
  RefreshLabels();
  RefreshKey();
}

void VkLocalizationValidator::Update() {
  auto down = [](KeyCode k) { return Input::GetKeyDown(k); };
  // Moves a browsing position when its list has entries, then shows it.
  auto browse = [this](int& pIndex, int pStep, size_t pCount, void (VkLocalizationValidator::*pRefresh)()) {
    // With no entries there is nothing to show, and the refresh is not called.
    if (pCount == 0) return;
    // Stepping back from index 0 of 5 gives (-1 % 5 + 5) % 5 = 4, the last entry.
    pIndex = Wrap(pIndex, pStep, static_cast<int>(pCount));
    (this->*pRefresh)();
  };
  const auto labels = &VkLocalizationValidator::RefreshLabels;
  const auto key = &VkLocalizationValidator::RefreshKey;
  // One chain, so at most one key acts per frame and the earlier test wins.
  if (down(KeyCode::RightArrow)) ChangeLanguage(1);
  else if (down(KeyCode::LeftArrow)) ChangeLanguage(-1);
  else if (down(KeyCode::UpArrow)) ChangeGameObject(-1);
  else if (down(KeyCode::DownArrow)) ChangeGameObject(1);
  else if (down(KeyCode::U)) browse(_currentLevelIndex, -1, _levelData.size(), labels);
  else if (down(KeyCode::I)) browse(_currentLevelIndex, 1, _levelData.size(), labels);
  else if (down(KeyCode::J)) browse(_currentVersusLevelIndex, -1, _versusKeys.size(), labels);
  else if (down(KeyCode::K)) browse(_currentVersusLevelIndex, 1, _versusKeys.size(), labels);
  else if (down(KeyCode::A)) browse(_currentKeyIndex, -1, _allKeys.size(), key);
  else if (down(KeyCode::D)) browse(_currentKeyIndex, 1, _allKeys.size(), key);
}

void VkLocalizationValidator::ChangeLanguage(int pStep) {
  if (!_data || _data->AllLangs().empty()) return;
  _currentLangIndex = Wrap(_currentLangIndex, pStep, static_cast<int>(_data->AllLangs().size()));
  RefreshLanguage();
}

void VkLocalizationValidator::ChangeGameObject(int pStep) {
  if (_gameObjects.empty()) return;
  // Hidden before the index moves, while it still names the old object. With a single object the
  // refresh turns the same one on again.
  if (GameObject* old = _gameObjects[_currentGOIndex].Get()) old->SetActive(false);
  _currentGOIndex = Wrap(_currentGOIndex, pStep, static_cast<int>(_gameObjects.size()));
  RefreshGameObject();
}

void VkLocalizationValidator::RefreshLanguage() {
  if (!_data || _data->AllLangs().empty()) return;
  // A step of 0 moves nothing but brings an index from outside into the list: 7 of 5 becomes 2.
  _currentLangIndex = Wrap(_currentLangIndex, 0, static_cast<int>(_data->AllLangs().size()));
  const auto& lang = _data->AllLangs()[_currentLangIndex];
  // An empty entry keeps its place in the list, and the texts stay in the language loaded before.
  if (!lang) return;
  MnLocalization::Instance()->LoadLanguage(lang);
  SetText(_currentLangLabel, lang->LanguageName());
  // Started before the labels are redrawn below; the check waits a frame, so it still measures the
  // new texts.
  _validity.Start(CheckValidityAsync());
  RefreshLabels();
  RefreshKey();
}

void VkLocalizationValidator::RefreshGameObject() {
  if (_gameObjects.empty()) return;
  GameObject* g = _gameObjects[_currentGOIndex].Get();
  if (!g) return;
  g->SetActive(true);
  SetText(_currentGameObjectLabel, g->name);
  _validity.Start(CheckValidityAsync());
}

Routine VkLocalizationValidator::CheckValidityAsync() {
  // Gives the new texts and the object just shown a frame before they are measured. The object is
  // looked up after it, so the check covers the one current by then.
  co_await NextFrame();
  if (_gameObjects.empty()) co_return;
  GameObject* g = _gameObjects[_currentGOIndex].Get();
  Label* nameLabel = _currentGameObjectLabel.Get();
  if (!g || !nameLabel) co_return;
  bool valid = true;
  std::vector<Label*> labels;
  g->GetComponentsInChildren<Label>(labels);
  // After the first overflow the rest are not measured. An object without labels counts as valid.
  for (Label* l : labels) valid = valid && !Overflows(*l);
  nameLabel->Color = valid ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
}

void VkLocalizationValidator::RefreshLabels() {
  // The translation of _labelKey is itself the format, and the translated value takes the place of
  // its "{0}".
  if (_valueLabel) SetText(_valueLabel, VkFormat::Format(Tr(_labelKey), Tr(_valueKey)));
  // Label j shows the key numbered _startingIndex + j: a template "KEY_{0:00}" with a start of 1
  // gives the first label "KEY_01" and the second "KEY_02".
  for (size_t j = 0; j < _labels.size(); ++j)
    SetText(_labels[j], Tr(VkFormat::Format(_keyTemplate, _startingIndex + static_cast<int>(j))));
  if (!_levelData.empty()) {
    const auto& level = _levelData[Wrap(_currentLevelIndex, 0, static_cast<int>(_levelData.size()))];
    SetText(_titleLabel, Tr(level.NameKey));
    SetText(_descriptionLabel, Tr(level.DescriptionKey));
  }
  // Skipped files can leave this list empty; the labels then keep the text they had.
  if (!_versusKeys.empty()) {
    const auto& mode = _versusKeys[Wrap(_currentVersusLevelIndex, 0, static_cast<int>(_versusKeys.size()))];
    SetText(_versusTitleLabel, Tr(mode.NameKey));
    SetText(_versusDescriptionLabel, Tr(mode.DescriptionKey));
  }
}

void VkLocalizationValidator::RefreshKey() {
  if (_allKeys.empty()) return;
  const std::string& key = _allKeys[_currentKeyIndex];
  std::string text = Tr(key);
  for (auto& l : _keyLabels) SetText(l, text);
  // Shows the position, counted from 0, beside the untranslated key, so a text on screen can be
  // traced back to its entry.
  SetText(_keyLabel, VkFormat::Format("{0} - {1}", _currentKeyIndex, key));
}

VK_REGISTER_TYPE(VkLocalizationValidator);
