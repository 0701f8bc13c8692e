// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/scene/asset_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ml {

namespace fs = std::filesystem;

// Turns asset paths relative to a root folder into file contents and loaded assets. Exists and
// ReadText go through Resolve, which checks the path as written and again once links are followed.
// LoadAny answers from a cache keyed by type and path before turning to the type's loader, and Put
// fills that cache directly. SetRoot empties it, so pointers from LoadAny must not be kept across
// a change of root.
void AssetStore::SetRoot(const std::string& directory) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::path(directory), ec);
  root = ec ? directory : canonical.string();
  cache.clear();
}

bool AssetStore::Resolve(const std::string& relative, std::string& full, std::string& error) const {
  if (relative.empty()) {
    error = "empty asset path";
    return false;
  }
  fs::path rel(relative);
  // The leading slash is tested separately because on Windows "/x" has no drive and so is not
  // absolute, yet joining it would discard the root's folders.
  if (rel.is_absolute() || relative.front() == '/' || relative.front() == '\\') {
    error = "asset path \"" + relative + "\" must be relative to the assets folder";
    return false;
  }
  // Whole components are compared, so "a..b" passes while "a/../b" is refused even though it would
  // stay inside.
  for (const auto& part : rel)
    if (part == "..") {
      error = "asset path \"" + relative + "\" leaves the assets folder";
      return false;
    }
  std::error_code ec;
  fs::path candidate = fs::path(root) / rel;
  // The weak form accepts a path whose tail does not exist, so Resolve can succeed for a missing
  // file; callers test for existence.
  fs::path canonical = fs::weakly_canonical(candidate, ec);
  if (ec) canonical = candidate;
  // A shared prefix is not enough: with root "/data/assets", "/data/assets-old/x" matches all 12
  // characters but has '-' at index 12, so it is refused.
  const std::string c = canonical.string();
  // A link inside the folder may not point outside it either.
  if (c.compare(0, root.size(), root) != 0 || (c.size() > root.size() && c[root.size()] != '/')) {
    error = "asset path \"" + relative + "\" leaves the assets folder";
    return false;
  }
  full = c;
  return true;
}

bool AssetStore::Exists(const std::string& relative) const {
  std::string full, error;
  std::error_code ec;
  return Resolve(relative, full, error) && fs::is_regular_file(full, ec);
}

bool AssetStore::ReadText(const std::string& relative, std::string& out, std::string& error) const {
  std::string full;
  if (!Resolve(relative, full, error)) return false;
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) {
    error = "asset \"" + relative + "\" not found in " + root;
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    error = "asset \"" + relative + "\" cannot be read";
    return false;
  }
  std::ostringstream text;
  // An empty file sets the stream's fail bit here, but str() still gives "" and the read succeeds.
  text << in.rdbuf();
  out = text.str();
  return true;
}

// `asset` must not be null. An entry already under the same type and path is replaced.
void AssetStore::Put(std::type_index type, const std::string& relative, std::unique_ptr<Asset> asset) {
  asset->path = relative;
  cache[{type, relative}] = std::move(asset);
}

const Asset* AssetStore::LoadAny(std::type_index type, const std::string& relative, std::string& error) {
  auto key = std::make_pair(type, relative);
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  auto loader = loaders.find(type);
  if (loader == loaders.end()) {
    error = "no loader for the asset kind of \"" + relative + "\"";
    return nullptr;
  }
  std::unique_ptr<Asset> asset = loader->second(*this, relative, error);
  if (!asset) return nullptr;
  asset->path = relative;
  const Asset* raw = asset.get();
  // Stored only on success, so a failed load is tried again on the next call.
  cache[key] = std::move(asset);
  return raw;
}

}  // namespace ml
