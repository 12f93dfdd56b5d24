/*
 * Builds the stored form of the records that need more than a plain copy, keeps the table of
 * attached records, and resolves type names. The table is one map keyed by type and member name;
 * attaching, reading and clearing all go through it. Name lookups for MnType go through the type
 * registry instead.
 */
#include "engine/inspector/MnAttributes.h"

#include <map>

#include "engine/design/MnTypeName.h"
#include "platform/core/Reflect.h"

namespace MorvinEngine::GenericInspector {

MnAssetPathAttribute::MnAssetPathAttribute(const std::string& pRoot, IO::E_PathType pPathType, bool pIsRecursive,
                                           IO::E_FilterType pFilterType, std::vector<std::string> pExtensions)
    : _pathType(pPathType), _isRecursive(pIsRecursive), _filterType(pFilterType), _extensions(std::move(pExtensions)) {
  if (pRoot.empty()) _root = IO::MnPath::Combine(IO::MnDirectory::GetCurrentDirectory(), IO::MnPath::PATH_ASSETS);
  else _root = IO::MnPath::Combine(IO::MnDirectory::GetCurrentDirectory(), IO::MnPath::PATH_ASSETS, pRoot);
}

MnIntPopupAttribute::MnIntPopupAttribute(const std::vector<std::any>& pOptions) {
  // Writing i + 1 < size keeps an empty list from underflowing and drops an odd last label: 5
  // entries give pairs at 0 and 2.
  for (size_t i = 0; i + 1 < pOptions.size(); i += 2) {
    const std::string* label = std::any_cast<std::string>(&pOptions[i]);
    // A literal is boxed as const char*, not std::string, so both are tried. The pointer form of
    // any_cast returns null on a mismatch instead of throwing.
    const char* const* literal = std::any_cast<const char*>(&pOptions[i]);
    Extensions::MnListGUIContentExtension::Add(_displayedOptions, label ? *label : literal ? *literal : "");
    const int* value = std::any_cast<int>(&pOptions[i + 1]);
    _options.push_back(value ? *value : 0);
  }
}

std::optional<std::string> MnButtonAttribute::TextureIn(const std::string& pTexturePath) {
  if (pTexturePath.empty()) return std::nullopt;
  return IO::MnPath::AssetsCombine({"Assets", pTexturePath});
}

namespace {
std::map<std::pair<std::type_index, std::string>, std::vector<std::shared_ptr<MnAttribute>>>& Table() {
  // Built on first use, so records can be attached during static initialisation in any file order.
  static std::map<std::pair<std::type_index, std::string>, std::vector<std::shared_ptr<MnAttribute>>> t;
  return t;
}
}  // namespace

void MnAttributeTable::Clear(std::type_index type) {
  std::erase_if(Table(), [type](const auto& entry) { return entry.first.first == type; });
}

void MnAttributeTable::Attach(std::type_index type, const std::string& member, std::shared_ptr<MnAttribute> record) {
  Table()[{type, member}].push_back(std::move(record));
}

std::vector<std::shared_ptr<MnAttribute>> MnAttributeTable::Get(std::type_index type, const std::string& member) {
  // Uses find, since [] would insert an empty entry for each unknown member asked about.
  auto it = Table().find({type, member});
  return it == Table().end() ? std::vector<std::shared_ptr<MnAttribute>>{} : it->second;
}

}  // namespace MorvinEngine::GenericInspector

namespace MorvinEngine {

MnType::MnType(std::type_index pType)
    : _typeName(FullTypeName(pType)), _type(std::make_unique<std::type_index>(pType)) {}

const std::type_index* MnType::Type() {
  if (_type) return _type.get();
  if (_typeName.empty()) return nullptr;
  // Accepts the full type name or the registered name; the first match is cached. A miss is not,
  // so a type registered later can still be found.
  for (auto* info : TypeRegistry::All()) {
    if (FullTypeName(info->type) == _typeName || info->name == _typeName) {
      _type = std::make_unique<std::type_index>(info->type);
      return _type.get();
    }
  }
  return nullptr;
}

}  // namespace MorvinEngine
