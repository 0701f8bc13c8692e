// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace ml {

// Base of everything loaded from the assets folder and kept for the application's life.
class Asset {
 public:
  virtual ~Asset() = default;
  std::string path;  // relative to the assets folder
};

// Loads and caches assets by their path relative to the assets folder. No path can
// leave the folder: absolute paths, ".." components and links that point outside
// are refused with an error.
class AssetStore {
 public:
  using Loader = std::function<std::unique_ptr<Asset>(AssetStore&, const std::string& relative, std::string& error)>;

  void SetRoot(const std::string& directory);
  const std::string& Root() const { return root; }

  // The full file path of `relative`, or false with `error` set.
  bool Resolve(const std::string& relative, std::string& full, std::string& error) const;
  bool Exists(const std::string& relative) const;
  bool ReadText(const std::string& relative, std::string& out, std::string& error) const;

  template <class T>
  void SetLoader(Loader loader) {
    loaders[typeid(T)] = std::move(loader);
  }
  // The cached asset, loading it on first use; null with `error` set on failure.
  template <class T>
  const T* Load(const std::string& relative, std::string& error) {
    return static_cast<const T*>(LoadAny(typeid(T), relative, error));
  }
  // Adds an asset made in code (tests, generated content).
  void Put(std::type_index type, const std::string& relative, std::unique_ptr<Asset> asset);
  void ClearCache() { cache.clear(); }

 private:
  const Asset* LoadAny(std::type_index type, const std::string& relative, std::string& error);

  std::string root;
  std::map<std::type_index, Loader> loaders;
  std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache;
};

}  // namespace ml
