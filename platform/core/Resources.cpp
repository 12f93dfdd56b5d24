/*
 * Reads JSON content from under one root folder, caches the results, and builds or copies game
 * object trees from them. LoadAny looks in the asset cache first, then sends the path to the
 * template, data asset or registered loader; the JSON ones go through ReadJsonShared, which
 * resolves, reads and parses. Object trees start dormant in the staging scene, and work that needs
 * the whole tree waits in the LoadContext until the tree stands. Copies are made in two passes,
 * structure first and fields second. The root, the caches and the set of files being loaded are
 * globals without a lock, so calls must not overlap across threads.
 */
#include "Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "Engine.h"
#include "JsonReader.h"
#include "Log.h"
#include "Scene.h"
#include "World.h"

namespace fs = std::filesystem;

namespace {
fs::path g_root = VK_CONTENT_DIR;
// The type is part of the key, so one path can have separate entries for different types. The path
// is compared when the types are equal.
struct CacheKey {
  std::type_index type;
  std::string path;
  bool operator<(const CacheKey& o) const { return type != o.type ? type < o.type : path < o.path; }
};
struct CachedAsset {
  // A shared_ptr<void> keeps the deleter of the real type, so erasing an entry destroys the asset
  // properly. Casting back is right because the key says which type was stored.
  std::shared_ptr<void> asset;
  uint64_t used = 0;  // when it was last asked for
};
std::map<CacheKey, CachedAsset> g_cache;
// A counter, not a clock: it rises at each cache hit and each store, and the entry with the larger
// number was asked for later.
uint64_t g_uses = 0;

// Assets nothing holds are kept, at most this many, the last asked for first: the next scene often
// loads them again.
constexpr size_t kKeptUnused = 256;
// LoadAny looks here after Template and DataAsset, so a loader registered for either of those two
// is not reached.
std::unordered_map<std::type_index, Resources::Loader> g_loaders;
std::set<std::string> g_loading;  // guards against assets that refer to themselves

// Content nests lists and objects at most this deep, and objects at most kMaxObjectDepth deep:
// the parser, the reading and the object tree recurse, so deeper content is refused.
constexpr int kMaxJsonDepth = 256;
constexpr int kMaxObjectDepth = 64;

// The deepest nesting of brackets outside texts and comments.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Zero at the end of the text, so a final lone slash is not taken for the start of a comment.
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Brackets inside a text do not count. A backslash skips the character after it, so an escaped
    // quote does not end the text.
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && next == '/') {
      // Stops on the line break, which the loop then steps over. Without a line break the comment
      // runs to the end and nothing more can nest.
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && next == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (c == '[' || c == '{') {
      // For [[],[{}]] the depth runs 1, 2, 1, 2, 3, so the result is 3.
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Gives a path one spelling for use as a cache key: ".\./ui\a.json" becomes "ui/a.json". A "." or
// ".." further inside is left as it is, for Resolve to deal with.
std::string Normalise(const std::string& p) {
  std::string s = p;
  for (auto& c : s)
    if (c == '\\') c = '/';
  while (s.rfind("./", 0) == 0) s = s.substr(2);
  return s;
}

// Parsed files by content path, with the text they were parsed from: a file is read at every load, and
// parsed again only when its text differs. The content is small; past this much text the cache starts
// anew. Never destroyed: freeing every parsed tree when the game exits would only delay the exit.
struct ParsedFile {
  // Compared whole with the file's present text, so an edit is noticed without relying on file
  // times.
  std::string text;
  // Shared and const: a caller may go on using the tree after the cache has dropped or replaced
  // it.
  std::shared_ptr<const Json> json;
};
std::unordered_map<std::string, ParsedFile>& g_parsed = *new std::unordered_map<std::string, ParsedFile>;
// The sum of the text sizes in g_parsed, not the size of the trees. It must change together with
// the map.
size_t g_parsedBytes = 0;
// 64 shifted left by 20 bits is 67,108,864 bytes, or 64 MiB.
constexpr size_t kMaxParsedBytes = size_t{64} << 20;

// The root folder as the paths under it resolve, made once per root.
const fs::path& CanonicalRoot(std::error_code& ec) {
  static fs::path made, of;
  if (of != g_root || made.empty()) {
    made = fs::weakly_canonical(g_root, ec);
    // After a failure the remembered root stays empty, so the next call tries again.
    of = ec ? fs::path() : g_root;
  }
  return made;
}

// Folders under the root as they resolve, by their content path ("" for the root), made once per root:
// a file of no link in one of them resolves to the folder's path and its name.
std::unordered_map<std::string, fs::path> g_folders;

// Whether a content path is plain names, none of them empty, "." or "..".
bool PlainNames(const std::string& p) {
  size_t from = 0;
  for (;;) {
    size_t to = p.find('/', from);
    std::string_view name(p.data() + from, (to == std::string::npos ? p.size() : to) - from);
    // An empty name comes from a doubled or a trailing slash: "a//b" and "a/" are both turned down
    // here.
    if (name.empty() || name == "." || name == "..") return false;
    if (to == std::string::npos) return true;
    from = to + 1;
  }
}

// The file's resolved path, and its status (not found when missing), without resolving each folder of
// it again: false when it must be resolved whole (a link, a folder that is not there yet).
bool ResolveInFolder(const std::string& p, fs::path& opFull, fs::file_status& opStatus) {
  // The last name is joined below without being resolved. A ".." there would still begin with the
  // root's text and pass the prefix check in Resolve, so such paths are resolved whole instead.
  if (!PlainNames(p)) return false;
  size_t slash = p.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash);
  auto known = g_folders.find(folder);
  if (known == g_folders.end()) {
    std::error_code ec;
    // Links among the folders are followed here, so a folder that leads out of the root yields an
    // outside path, which Resolve then refuses.
    fs::path made = fs::weakly_canonical(folder.empty() ? g_root : g_root / folder, ec);
    // A folder that does not exist yet is not remembered, because it could later appear as a link
    // to somewhere else.
    if (ec || !fs::is_directory(made, ec)) return false;
    known = g_folders.emplace(folder, std::move(made)).first;
  }
  opFull = known->second / (slash == std::string::npos ? p : p.substr(slash + 1));
  struct stat st {};
  // lstat describes a link itself instead of its target, which is how a link is noticed and handed
  // to the full resolving.
  if (::lstat(opFull.c_str(), &st) != 0) {
    // A missing file is a valid answer with its own status. Other errors say nothing certain about
    // the file, so the slow way decides.
    if (errno != ENOENT) return false;
    opStatus = fs::file_status(fs::file_type::not_found);
    return true;
  }
  if (S_ISLNK(st.st_mode)) return false;
  // A folder, pipe or device becomes "unknown", which counts as existing but not as a regular
  // file, so Resolve refuses it.
  opStatus = fs::file_status(S_ISREG(st.st_mode) ? fs::file_type::regular : fs::file_type::unknown);
  return true;
}

// Builds the tree with a context of its own, so messages name this file, and adds its error count
// to the outer context. Faults inside the tree are counted but do not stop the template from being
// returned.
std::shared_ptr<Template> LoadTemplateFile(const std::string& path, LoadContext* outer) {
  std::shared_ptr<const Json> parsed = Resources::ReadJsonShared(path);
  if (!parsed) return nullptr;
  const Json& j = *parsed;
  // If A uses B and B uses A, the second request for A arrives before A is in the asset cache,
  // finds its path here and ends the recursion.
  if (g_loading.count(path)) {
    LogContentError(path, "template refers to itself");
    return nullptr;
  }
  // There must be no return between this insert and the erase below, or later loads of the path
  // would be refused as referring to themselves.
  g_loading.insert(path);
  LoadContext ctx;
  ctx.file = path;
  // The object may be the whole document or sit under "root".
  const Json& root = j.contains("root") ? j["root"] : j;
  GameObject* g = Content::BuildDormant(root, ctx);
  if (g) {
    // The tree was built in the staging scene. It moves to the template store before the put-off
    // work runs, and paths in that work are looked up from the template's root.
    World::MoveRoot(g, World::TemplateStore());
    ctx.findObject = [g](const std::string& p) { return g->FindChild(p); };
    ctx.objectPath.clear();
    ctx.component.clear();
    ctx.field.clear();
    for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
  }
  g_loading.erase(path);
  if (outer) outer->errors += ctx.errors;
  if (!g) return nullptr;
  return std::make_shared<Template>(g, path);
}
}  // namespace

// Templates in the global cache can be freed as the program exits, so the tree is destroyed only
// if it still exists and the world is alive.
Template::~Template() {
  if (GameObject* root = _root.Get(); root && World::Alive()) World::Get().DestroyNow(root);
}

// Whatever was derived from the old root is dropped, since the same content path may now mean
// another file. CanonicalRoot notices the change by itself.
void Resources::SetContentRoot(const fs::path& root) {
  g_root = root;
  g_folders.clear();
  g_parsed.clear();
  g_parsedBytes = 0;
  Clear();
}
const fs::path& Resources::ContentRoot() { return g_root; }

// Turns a content path into a full path under the root, or nothing when it is refused. A missing
// file is not a refusal: the path is returned and opExists tells the difference, so reporting it
// is up to the caller.
std::optional<fs::path> Resources::Resolve(const std::string& path, bool* opExists) {
  std::string p = Normalise(path);
  if (p.empty() || p[0] == '/' || fs::path(p).is_absolute()) {
    Log::Error("Resource path refused (outside the content root): " + path);
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path& root = CanonicalRoot(ec);
  fs::path full;
  fs::file_status status;
  // An error from resolving the root skips both ways of resolving the file and ends in the refusal
  // below.
  bool known = !ec && ResolveInFolder(p, full, status);
  if (!known && !ec) full = fs::weakly_canonical(g_root / p, ec);
  if (ec) {
    Log::Error("Resource path refused: " + path);
    return std::nullopt;
  }
  auto rs = root.generic_string(), fsv = full.generic_string();
  // The slash after the root must match too: with the root /data/content, the path
  // /data/content2/a shares the prefix but has "2" where the slash belongs. The root itself is
  // refused as well, being no longer than itself.
  if (fsv.size() <= rs.size() || fsv.compare(0, rs.size(), rs) != 0 || fsv[rs.size()] != '/') {
    Log::Error("Resource path refused (outside the content root): " + path);
    return std::nullopt;
  }
  // Only regular files are read: a pipe or a device would block or never end.
  if (!known) status = fs::status(full, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    Log::Error("Resource path refused (not a regular file): " + path);
    return std::nullopt;
  }
  if (opExists) *opExists = fs::exists(status);
  return full;
}

// Returns a descriptor the caller must close, or -1 when the file cannot be opened, is not regular
// or is larger than the limit.
int Resources::OpenRegular(const std::filesystem::path& file, uintmax_t pMaxBytes, struct stat& opStat) {
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before its kind could
  // be checked.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  // The check is made on the open descriptor, not on the path, so it describes the very file that
  // will be read.
  if (::fstat(fd, &opStat) != 0 || !S_ISREG(opStat.st_mode) || static_cast<uintmax_t>(opStat.st_size) > pMaxBytes) {
    ::close(fd);
    return -1;
  }
  return fd;
}

namespace {
// Reads to the end (a pipe is refused, never waited on) into room for the size the file had when opened and one byte
// more: one read tells the end, and a file that grew since is read on, up to its limit.
template <typename Bytes> bool ReadWhole(const std::filesystem::path& pFile, size_t pMaxBytes, Bytes& pOut) {
  // Cleared first and shrunk to nothing after a failed read, so a failure leaves no partial
  // content behind.
  pOut.clear();
  struct stat st {};
  int fd = Resources::OpenRegular(pFile, pMaxBytes, st);
  if (fd < 0) return false;
  bool ok = true;
  size_t have = 0;
  // A file of 100 bytes gets room for 101. The first read brings 100, the next finds the end with
  // one byte of room left, and the buffer has not had to grow.
  pOut.resize(static_cast<size_t>(st.st_size) + 1);
  while (ok) {
    if (have == pOut.size()) {
      if (have > pMaxBytes) {
        ok = false;
        break;
      }
      // Growth stops one byte past the limit: a buffer filled that far proves the file is too
      // long, while one of exactly pMaxBytes is still accepted.
      pOut.resize(std::min(have * 2, pMaxBytes + 1));
    }
    ssize_t n = ::read(fd, pOut.data() + have, pOut.size() - have);
    // A signal interrupted the call before any data came, so the read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file; a negative result is a real failure.
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  pOut.resize(ok ? have : 0);
  return ok;
}
}  // namespace

bool Resources::ReadFile(const std::filesystem::path& file, size_t pMaxBytes, std::string& pOut) {
  return ReadWhole(file, pMaxBytes, pOut);
}

bool Resources::ReadFile(const std::filesystem::path& file, size_t pMaxBytes, std::vector<uint8_t>& pOut) {
  return ReadWhole(file, pMaxBytes, pOut);
}

bool Resources::ReadText(const std::string& path, std::string& out) {
  auto file = Resolve(path);
  if (!file) return false;
  // One less than the maximum, because ReadWhole adds one to the limit and the maximum itself
  // would wrap round to zero.
  if (!ReadFile(*file, std::numeric_limits<size_t>::max() - 1, out)) {
    Log::Error("Content: " + path + ": file not found");
    return false;
  }
  return true;
}

// Copies the whole tree, which the caller may then change. ReadJsonShared avoids the copy when
// reading is enough.
bool Resources::ReadJson(const std::string& path, Json& out) {
  std::shared_ptr<const Json> j = ReadJsonShared(path);
  if (!j) return false;
  out = *j;
  return true;
}

// Returns the parsed tree, or null after logging the reason. The file is read each time, and the
// cache saves just the parsing.
std::shared_ptr<const Json> Resources::ReadJsonShared(const std::string& rawPath) {
  std::string path = Normalise(rawPath);
  std::string text;
  if (!ReadText(path, text)) return nullptr;
  // This iterator is used again below, so nothing in between may change g_parsed. When parsing
  // fails, the older entry stays but is handed out only if the file returns to that text.
  auto known = g_parsed.find(path);
  if (known != g_parsed.end() && known->second.text == text) return known->second.json;
  std::shared_ptr<const Json> json;
  // The quick reader takes well-formed content; the rest goes through the full parser, which says why not.
  if (Json quick; JsonReader::Read(text, quick, kMaxJsonDepth)) {
    json = std::make_shared<const Json>(std::move(quick));
  } else {
    if (NestingDepth(text) > kMaxJsonDepth) {
      Log::Error("Content: " + path + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return nullptr;
    }
    try {
      // The arguments mean no callback, exceptions on and comments ignored, so content may hold
      // comments and a fault arrives as the exception caught below.
      json = std::make_shared<const Json>(Json::parse(text, nullptr, true, true));
    } catch (const std::exception& e) {
      Log::Error("Content: " + path + ": not valid JSON: " + e.what());
      return nullptr;
    }
  }
  // The old text is taken off the total before its entry goes, so that replacing a file does not
  // count it twice.
  if (known != g_parsed.end()) {
    g_parsedBytes -= known->second.text.size();
    g_parsed.erase(known);
  }
  // With 60 MiB held and a text of 5 MiB coming in, the cache is emptied and the total restarts at
  // 5. A single text above the limit is still stored, alone.
  if (g_parsedBytes + text.size() > kMaxParsedBytes) {
    g_parsed.clear();
    g_parsedBytes = 0;
  }
  // The size must be added before the next line moves the text away.
  g_parsedBytes += text.size();
  g_parsed[path] = {std::move(text), json};
  return json;
}

// Registering a type again replaces its loader; assets already in the cache are left as they are.
void Resources::RegisterLoaderAny(std::type_index type, Loader loader) { g_loaders[type] = std::move(loader); }

// Looks in the cache without loading, and null means not loaded. A hit counts as a use, so it puts
// off the asset's removal by UnloadUnusedAssets.
std::shared_ptr<void> Resources::LoadedAny(std::type_index type, const std::string& rawPath) {
  auto it = g_cache.find(CacheKey{type, Normalise(rawPath)});
  if (it == g_cache.end()) return nullptr;
  it->second.used = ++g_uses;
  return it->second.asset;
}

// Returns the cached asset or loads it in the way its type calls for. Failures are not cached, so
// the next request tries again. The context passes to templates and data assets for their error
// counts; registered loaders do not get it.
std::shared_ptr<void> Resources::LoadAny(std::type_index type, const std::string& rawPath, LoadContext* ctx) {
  std::string path = Normalise(rawPath);
  CacheKey key{type, path};
  if (auto it = g_cache.find(key); it != g_cache.end()) {
    it->second.used = ++g_uses;
    return it->second.asset;
  }
  std::shared_ptr<void> result;
  if (type == typeid(Template)) {
    result = LoadTemplateFile(path, ctx);
  } else if (type == typeid(DataAsset)) {
    result = LoadDataAsset(path, ctx);
  } else if (auto l = g_loaders.find(type); l != g_loaders.end()) {
    // Resolve logs its own refusals but not a missing file, which is reported here before the
    // loader is called.
    bool there = false;
    auto file = Resolve(path, &there);
    if (file) {
      if (!there) Log::Error("Content: " + path + ": file not found");
      else result = l->second(path, *file);
    }
  } else if (auto* info = TypeRegistry::Find(type); info && !info->isComponent) {
    // A registered type without a loader is read as a data asset, whose "type" must then match the
    // requested type exactly. An asset of a derived type is refused.
    auto a = LoadDataAsset(path, ctx);
    if (const DataAsset* asset = a.get(); asset && std::type_index(typeid(*asset)) == type) result = a;
    else if (a) LogContentError(path, "asset is not a " + info->name);
  } else {
    Log::Error("No loader for the asset " + path);
  }
  if (result) g_cache[key] = {result, ++g_uses};
  return result;
}

// Creates the object named by "type", fills its fields and caches it under DataAsset. Null means
// it could not be made at all; faults in single fields are counted, but the asset is still cached
// and returned.
std::shared_ptr<DataAsset> Resources::LoadDataAsset(const std::string& rawPath, LoadContext* outer) {
  std::string path = Normalise(rawPath);
  CacheKey key{typeid(DataAsset), path};
  if (auto it = g_cache.find(key); it != g_cache.end()) {
    it->second.used = ++g_uses;
    return std::static_pointer_cast<DataAsset>(it->second.asset);
  }
  std::shared_ptr<const Json> parsed = ReadJsonShared(path);
  if (!parsed) return nullptr;
  const Json& j = *parsed;
  LoadContext ctx;
  ctx.file = path;
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    ctx.Error("a data asset needs a \"type\"");
    if (outer) outer->errors += ctx.errors;
    return nullptr;
  }
  std::string typeName = j["type"].get<std::string>();
  const TypeInfo* info = TypeRegistry::Find(typeName);
  // The type must be registered, must not be a component and must have a function that creates it.
  if (!info || info->isComponent || !info->create) {
    ctx.Error("unknown data asset type \"" + typeName + "\"");
    if (outer) outer->errors += ctx.errors;
    return nullptr;
  }
  if (g_loading.count(path)) {
    ctx.Error("asset refers to itself");
    if (outer) outer->errors += ctx.errors;
    return nullptr;
  }
  g_loading.insert(path);
  std::unique_ptr<Object> obj = info->create();
  // The cast proves the created object is a data asset. Until then obj owns it, so a wrong type is
  // freed on return.
  auto* asset = dynamic_cast<DataAsset*>(obj.get());
  std::shared_ptr<DataAsset> result;
  if (!asset) {
    ctx.Error("type \"" + typeName + "\" is not a data asset");
  } else {
    obj.release();
    result.reset(asset);
    result->_assetPath = path;
    ctx.component = typeName;
    // "type" was used above to choose the class and is not a field of it.
    static const char* const skip[] = {"type"};
    ReadFields(info->ownerOf(result.get()), info->fields(), j, ctx, skip);
    // The order matters: fields first, then the work they put off, then CheckContent and OnLoaded,
    // so both see the asset as filled as it will get.
    for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
    ctx.field.clear();
    result->CheckContent(ctx);
    result->OnLoaded();
    g_cache[key] = {result, ++g_uses};
  }
  g_loading.erase(path);
  if (outer) outer->errors += ctx.errors;
  return result;
}

void Resources::UnloadUnusedAssets() {
  using Entry = std::map<CacheKey, CachedAsset>::iterator;
  auto held = [](Entry it) {
    // The cache's own reference counts as one, so more than one means somebody else holds the
    // asset.
    if (it->second.asset.use_count() > 1) return true;
    if (it->first.type != typeid(Template)) return false;
    // A template is also held by references into its objects.
    bool h = false;
    if (GameObject* r = static_cast<Template*>(it->second.asset.get())->Root()) {
      // The tree holds one reference to each anchor itself; a count above one means something
      // refers to the root or to one of its components.
      h = r->GetAnchor().use_count() > 1;
      for (auto& c : r->Components()) h = h || c->GetAnchor().use_count() > 1;
    }
    return h;
  };
  // Dropping an asset can let others go (a template's sprites): the count is made again until it holds.
  for (std::vector<Entry> unused;;) {
    unused.clear();
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it)
      if (!held(it)) unused.push_back(it);
    if (unused.size() <= kKeptUnused) return;
    // The longest unused come first. With 300 unused assets, 300 - 256 = 44 are erased from the
    // front, and the next pass counts again.
    std::sort(unused.begin(), unused.end(), [](Entry a, Entry b) { return a->second.used < b->second.used; });
    // Erasing from a std::map leaves iterators to other entries valid, so the collected ones can
    // be used one after another.
    for (size_t i = 0; i < unused.size() - kKeptUnused; ++i) g_cache.erase(unused[i]);
  }
}

// Gives up the cache's references; an asset held elsewhere lives on, but the next load makes a new
// one. Parsed files stay cached.
void Resources::Clear() { g_cache.clear(); }
size_t Resources::CachedCount() { return g_cache.size(); }

// ---------------------------------------------------------------- copying

namespace {
// Copies the structure: objects, poses, and components without their field values. Each source is
// mapped to its copy, and component pairs are collected for the second pass in CloneDormant.
GameObject* CloneTree(const GameObject* src, CloneContext& ctx,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* g = World::NewDormant(src->name, World::Staging());
  g->layer = src->layer;
  g->tag = src->tag;
  auto& st = src->GetTransform();
  auto& dt = g->GetTransform();
  dt.SetLocalPosition(st.LocalPosition());
  dt.SetLocalRotation(st.LocalRotation());
  dt.SetLocalScale(st.LocalScale());
  if (!src->ActiveSelf()) g->SetActive(false);
  ctx.map[src] = g;
  for (auto& c : src->Components()) {
    // Components and children already being destroyed are left out of the copy.
    if (c->IsDestroying()) continue;
    const TypeInfo* info = TypeRegistry::Of(*c);
    if (!info || !info->create) {
      Log::Error("Cannot copy the component " + c->TypeName() + " of " + src->Path() + ": type not registered");
      continue;
    }
    std::unique_ptr<Object> o = info->create();
    auto* nc = static_cast<Component*>(o.release());
    nc->SetEnabled(c->Enabled());
    g->AddComponent(std::unique_ptr<Component>(nc), info->callbacks);
    ctx.map[c.get()] = nc;
    pairs.emplace_back(c.get(), nc);
  }
  for (auto* child : st.Children()) {
    if (child->GetGameObject()->IsDestroying()) continue;
    GameObject* cc = CloneTree(child->GetGameObject(), ctx, pairs);
    // The child's copy was made as a root of the staging scene and must leave that list before it
    // gets a parent.
    World::DetachRoot(cc);
    // The local pose was already copied, so it is kept as it is and not worked out again from a
    // world pose.
    cc->GetTransform().SetParent(&dt, false);
  }
  return g;
}

// Fields are copied after the whole tree exists, because a field may refer to an object or
// component that is cloned later. By then ctx.map can turn each source inside the tree into its
// copy.
GameObject* CloneDormant(const GameObject* original) {
  CloneContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* g = CloneTree(original, ctx, pairs);
  for (auto& [s, d] : pairs) {
    // Not null here: CloneTree collects pairs just for registered types.
    const TypeInfo* info = TypeRegistry::Of(*s);
    void* so = info->ownerOf(const_cast<Component*>(s));
    void* dO = info->ownerOf(d);
    for (auto& f : info->fields()) f.copy(so, dO, ctx);
  }
  return g;
}
}  // namespace

// Without a parent the copy takes the original's world position and rotation. With one it keeps
// its local pose, unless worldPositionStays asks for the world pose. The scale stays local in each
// case.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the original is none");
    return nullptr;
  }
  GameObject* g = CloneDormant(original);
  // Read from the original, since the copy has no parent yet and its own pose is just the local
  // one.
  Vec3 wp = original->GetTransform().Position();
  float wr = original->GetTransform().Rotation();
  // At the root the copy keeps the original's world pose, set before its creation handlers run.
  if (!parent) {
    g->GetTransform().SetLocalPosition(wp);
    g->GetTransform().SetLocalRotation(wr);
  }
  World::Place(g, parent ? parent->GetGameObject()->GetScene() : SceneManager::GetActiveScene(), parent, false);
  // A world pose depends on the parent, so it is set after Place has attached the copy.
  if (parent && worldPositionStays) {
    g->GetTransform().SetPosition(wp);
    g->GetTransform().SetRotation(wr);
  }
  return g;
}

GameObject* Instantiate(const Template& t, Transform* parent) {
  if (!t.Root()) return nullptr;
  return Instantiate(t.Root(), parent, false);
}

GameObject* Instantiate(const Template& t, Vec3 position, Transform* parent) {
  if (!t.Root()) return nullptr;
  // Placed before its lifecycle runs, so the creation handler sees its position.
  GameObject* g = CloneDormant(t.Root());
  g->GetTransform().SetLocalPosition(position);
  World::Place(g, parent ? parent->GetGameObject()->GetScene() : SceneManager::GetActiveScene(), parent, false);
  // Under a parent the position set earlier was read as local, so it is set again as a world
  // position. The template's own rotation and scale are kept.
  if (parent) g->GetTransform().SetPosition(position);
  return g;
}

// ---------------------------------------------------------------- building from content

namespace {
// Keys that are missing leave the object's present values alone, so an instance of a template
// keeps what the template gave it.
void ReadObjectProps(GameObject* g, const Json& j, LoadContext& ctx) {
  auto& t = g->GetTransform();
  auto field = [&](const char* k) -> const Json* { return j.contains(k) ? &j[k] : nullptr; };
  // The field name serves the error messages; the caller's is put back at the end.
  std::string saved = ctx.field;
  if (auto* v = field("name")) {
    if (v->is_string()) g->name = v->get<std::string>();
  }
  if (auto* v = field("tag")) {
    if (v->is_string()) g->tag = v->get<std::string>();
    else {
      ctx.field = "tag";
      ctx.Error("expected a text");
    }
  }
  if (auto* v = field("layer")) {
    ctx.field = "layer";
    // A number must lie from 0 to 31; a text is looked up as a layer name, where a negative result
    // means unknown.
    if (v->is_number_integer() && v->get<int>() >= 0 && v->get<int>() < 32) g->layer = v->get<int>();
    else if (v->is_string() && Layers::NameToLayer(v->get<std::string>()) >= 0)
      g->layer = Layers::NameToLayer(v->get<std::string>());
    else ctx.Error("unknown layer " + v->dump());
  }
  if (auto* v = field("position")) {
    ctx.field = "position";
    // Reading starts from the present value, so whatever the codec does not write stays as it was.
    Vec3 p = t.LocalPosition();
    FieldCodec<Vec3>::Read(p, *v, ctx);
    t.SetLocalPosition(p);
  }
  if (auto* v = field("rotation")) {
    ctx.field = "rotation";
    float r = t.LocalRotation();
    FieldCodec<float>::Read(r, *v, ctx);
    t.SetLocalRotation(r);
  }
  if (auto* v = field("scale")) {
    ctx.field = "scale";
    Vec2 s = t.LocalScale();
    // A single number scales both axes: 2 becomes {2, 2}.
    if (v->is_number()) s = {v->get<float>(), v->get<float>()};
    else FieldCodec<Vec2>::Read(s, *v, ctx);
    t.SetLocalScale(s);
  }
  if (auto* v = field("active")) {
    ctx.field = "active";
    bool a = true;
    FieldCodec<bool>::Read(a, *v, ctx);
    g->SetActive(a);
  }
  ctx.field = saved;
}

// A faulty entry is reported and skipped, and the rest of the list is still read, so one pass
// shows many faults.
void AddComponents(GameObject* g, const Json& list, LoadContext& ctx) {
  if (!list.is_array()) {
    ctx.Error("\"components\" must be a list");
    return;
  }
  for (auto& cj : list) {
    ctx.component.clear();
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Error("a component needs a \"type\"");
      continue;
    }
    std::string type = cj["type"].get<std::string>();
    ctx.component = type;
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || !info->isComponent || !info->create) {
      ctx.Error("unknown component type");
      continue;
    }
    // Ownership passes to the object in AddComponent below; this plain pointer stays in use for
    // filling the fields.
    auto* c = static_cast<Component*>(info->create().release());
    // Set before the component is attached, so it arrives with the right state.
    if (cj.contains("enabled") && cj["enabled"].is_boolean()) c->SetEnabled(cj["enabled"].get<bool>());
    g->AddComponent(std::unique_ptr<Component>(c), info->callbacks);
    static const char* const skip[] = {"type", "enabled"};
    ReadFields(info->ownerOf(c), info->fields(), cj, ctx, skip);
    // Required fields are checked in the JSON, not in the component, since a default value in the
    // component would hide a missing key.
    for (const FieldInfo& f : info->fields()) {
      if (!f.required) continue;
      // A required list must hold something.
      auto it = cj.find(f.name);
      if (it != cj.end() && !JsonUnset(*it) && !(it->is_array() && it->empty())) continue;
      ctx.field = f.name;
      ctx.Error("must be set");
      ctx.field.clear();
    }
    // Work put off in ctx.deferred has not run yet here; it waits for the whole tree. In
    // LoadDataAsset it runs before this check.
    c->CheckContent(ctx);
    ctx.field.clear();
  }
  ctx.component.clear();
}

// Field overrides of a template instance: {"TypeName": {field: value}} for the instance's own
// components, {"Child/Path#TypeName": {...}} for those of an object inside it.
void ApplyOverrides(GameObject* g, const Json& over, LoadContext& ctx) {
  if (!over.is_object()) {
    ctx.Error("\"fields\" must be an object");
    return;
  }
  for (auto it = over.begin(); it != over.end(); ++it) {
    ctx.component = it.key();
    GameObject* owner = g;
    std::string type = it.key();
    // "Arm/Hand#Sprite" splits at the first "#" into the path "Arm/Hand" and the type "Sprite". An
    // empty path, as in "#Sprite", means the instance itself.
    if (size_t hash = type.find('#'); hash != std::string::npos) {
      std::string path = type.substr(0, hash);
      type = type.substr(hash + 1);
      Transform* t = path.empty() ? &g->GetTransform() : g->GetTransform().Find(path);
      owner = t ? t->GetGameObject() : nullptr;
      if (!owner) {
        ctx.Error("no object \"" + path + "\" in the template");
        continue;
      }
    }
    Component* c = FindComponentByType(owner, type);
    if (!c) {
      ctx.Error("no such component on the template");
      continue;
    }
    const TypeInfo* info = TypeRegistry::Of(*c);
    if (it.value().is_object()) {
      // No names are skipped: the type came from the key, so this object holds nothing but fields.
      ReadFields(info->ownerOf(c), info->fields(), it.value(), ctx);
      c->CheckContent(ctx);
      ctx.field.clear();
    } else {
      ctx.Error("expected an object of fields");
    }
  }
  ctx.component.clear();
}

// Builds one object and, through recursion, its children. Most faults are counted and building
// goes on; null comes back only when the JSON is not an object.
GameObject* BuildObject(const Json& j, GameObject* parent, Scene* scene, LoadContext& ctx, int depth = 0) {
  std::string savedPath = ctx.objectPath;
  if (!j.is_object()) {
    ctx.Error("an object must be a JSON object");
    return nullptr;
  }
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
  // Names the object in messages by its place in the tree, such as "Robot/Arm". The parent's path
  // is restored before returning, so siblings do not pile up.
  ctx.objectPath = savedPath.empty() ? name : savedPath + "/" + name;
  GameObject* g = nullptr;
  if (j.contains("template")) {
    if (!j["template"].is_string()) {
      ctx.Error("\"template\" must be a path");
    } else {
      // The template's own faults count for the file that uses it first.
      auto t = std::static_pointer_cast<Template>(
          Resources::LoadAny(typeid(Template), j["template"].get<std::string>(), &ctx));
      if (!t) ctx.Error("missing template \"" + j["template"].get<std::string>() + "\"");
      else g = CloneDormant(t->Root());
    }
  }
  // A missing or faulty template leaves a plain object in its place, so the rest of the entry is
  // still read and checked.
  if (!g) g = World::NewDormant(name, World::Staging());
  if (parent) {
    // A new object is a root of the staging scene, so it is taken off that list before it is
    // attached. Children reach the scene through their parent.
    World::DetachRoot(g);
    g->GetTransform().SetParent(&parent->GetTransform(), false);
  } else if (scene) {
    World::MoveRoot(g, scene);
  }
  ReadObjectProps(g, j, ctx);
  if (j.contains("components")) AddComponents(g, j["components"], ctx);
  // The order decides what an override can reach: the template's own objects and the components
  // just added, but not the "children" listed here, which are built afterwards.
  if (j.contains("fields")) ApplyOverrides(g, j["fields"], ctx);
  if (j.contains("children")) {
    // The root has depth 0, so an object at depth 63 is on the 64th level: 63 + 1 reaches the
    // limit, and its children are reported and left out. An empty list there is no fault.
    if (!j["children"].is_array()) ctx.Error("\"children\" must be a list");
    else if (depth + 1 >= kMaxObjectDepth && !j["children"].empty())
      ctx.Error("children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels are left out");
    else
      for (auto& c : j["children"]) BuildObject(c, g, scene, ctx, depth + 1);
  }
  static const char* known[] = {"name",   "tag",        "layer",  "position", "rotation", "scale",
                                "active", "components", "fields", "children", "template"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Empty keys and keys beginning with an underscore are accepted without a message, which
    // leaves room for notes in the content.
    bool ok = it.key().empty() || it.key()[0] == '_';
    for (auto* k : known) ok = ok || it.key() == k;
    if (!ok) {
      ctx.field = it.key();
      ctx.Error("unknown object property");
      ctx.field.clear();
    }
  }
  ctx.objectPath = savedPath;
  return g;
}
}  // namespace

namespace Content {
// Builds the roots in the scene, then runs the put-off work. The result also counts errors the
// context held before the call.
bool BuildScene(Scene* scene, const Json& objects, LoadContext& ctx) {
  if (!objects.is_array()) {
    ctx.Error("\"objects\" must be a list");
    return false;
  }
  for (auto& o : objects) BuildObject(o, nullptr, scene, ctx);
  // Set after all the roots are built, so an object can refer to one that stands later in the
  // list. The function keeps the plain scene pointer, so it must not be used after the scene is
  // gone.
  ctx.findObject = [scene](const std::string& p) { return scene->Find(p); };
  ctx.objectPath.clear();
  for (size_t i = 0; i < ctx.deferred.size(); ++i) ctx.deferred[i]();
  // Emptied so that using the same context again does not repeat the work.
  ctx.deferred.clear();
  return ctx.errors == 0;
}

// Leaves ctx.deferred filled: the caller must set findObject and run that work, as
// LoadTemplateFile does.
GameObject* BuildDormant(const Json& object, LoadContext& ctx) {
  return BuildObject(object, nullptr, World::Staging(), ctx);
}

namespace {
// Searches the object itself and then its children, depth first, and stops at the first match.
bool HasComponentNamed(const GameObject* g, const std::string& type) {
  for (auto& c : g->Components())
    if (c->TypeName() == type) return true;
  for (auto* t : g->GetTransform().Children())
    if (HasComponentNamed(t->GetGameObject(), type)) return true;
  return false;
}
}  // namespace

// Returns the number of faults in one file, choosing the kind by its keys: "objects" is a scene, a
// text "type" a data asset, and object keys a template. A file that cannot be read counts as one
// fault, and other JSON as none.
int CheckFile(const std::string& rel) {
  Json j;
  if (!Resources::ReadJson(rel, j)) return 1;
  if (!j.is_object()) return 0;
  LoadContext ctx;
  ctx.file = rel;
  if (j.contains("objects")) {
    Scene* s = World::Staging();
    // The staging scene may already hold roots, and the new ones are added behind them: with 3
    // before and 5 after, those at 3 and 4 were made here.
    size_t before = s->Roots().size();
    Content::BuildScene(s, j["objects"], ctx);
    // A copy of the list, because destroying a root changes the scene's own list.
    std::vector<GameObject*> made(s->Roots().begin() + static_cast<long>(before), s->Roots().end());
    // A scene that can be loaded on its own draws through a camera of its own.
    bool additiveOnly = j.contains("additiveOnly") && j["additiveOnly"].is_boolean() && j["additiveOnly"].get<bool>();
    if (!additiveOnly &&
        std::none_of(made.begin(), made.end(), [](GameObject* g) { return HasComponentNamed(g, "Camera"); }))
      ctx.Error("no camera: the scene draws nothing unless it is marked \"additiveOnly\"");
    for (auto* g : made) World::Get().DestroyNow(g);
  } else if (j.contains("type") && j["type"].is_string()) {
    Resources::LoadDataAsset(rel, &ctx);
  } else if (j.contains("components") || j.contains("children") || j.contains("root") || j.contains("template")) {
    // A load that gives nothing may have logged its reason without counting it, as with invalid
    // JSON, so one fault is added.
    if (!Resources::LoadAny(typeid(Template), rel, &ctx)) ++ctx.errors;
  }
  return ctx.errors;
}

int CheckAll() {
  int faults = 0;
  // A cached asset would be returned without being read again and would report no faults, so the
  // check starts with an empty cache.
  Resources::Clear();
  if (!SceneManager::LoadBuildSettings(&faults)) ++faults;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(g_root, ec); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // The path is made relative to the root because the loaders take content paths and refuse
    // absolute ones.
    faults += CheckFile(fs::relative(it->path(), g_root).generic_string());
  }
  return faults;
}
}  // namespace Content
