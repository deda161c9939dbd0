#pragma once
// zqp::AssetCache: what the client knows of the asset pools on disk.  Under its root folder each
// pool has a folder of downloaded files, "<root>/<pool>/<asset>", and an index "<root>/<pool>.json"
// holding the pool's last loaded list and, for each downloaded asset, the server's date and the
// size it was stored with:
//   {"assets": [{"name": "Alpha", "size": 1234, "date": 1700000000}, ...],
//    "cache":  [{"name": "Alpha", "size": 1234, "date": 1700000000}, ...]}
// Downloads land in "<root>/.partial" first and are renamed into place, so a pool folder never
// holds half a file.  Pool and asset names become file names: only single, plain names are taken
// (IsSafeAssetName).  Not locked: the client guards it.

#include "zqpClientEvent.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zqp {

// True for a name usable as one file name: not empty, not "." or "..", no "/", "\" or NUL.
bool IsSafeAssetName(const std::string& name);

class AssetCache {
 public:
  // Makes `root` the cache folder (created when missing) and loads every pool index kept there;
  // false when the folder cannot be made.
  bool Open(const std::string& root);
  const std::string& Root() const { return root_; }

  // "<root>/<pool>/<name>", or empty when there is no root or a name is not safe.
  std::string PathOf(const std::string& pool, const std::string& name) const;
  // A fresh, empty temporary file for a download of `pool` beside the pool folders (the folders
  // are made); empty on failure.
  std::string MakeTemporary(const std::string& pool) const;

  // Replaces the pool's list (entries with unsafe names are left out and logged) and writes the
  // index.
  void SetList(const std::string& pool, std::vector<AssetFile> assets);
  std::vector<AssetFile> List(const std::string& pool) const;
  std::optional<AssetFile> Listed(const std::string& pool, const std::string& name) const;

  // Records a stored download and writes the index.
  void Record(const std::string& pool, const AssetFile& stored);
  // Drops the record (the file stays until the next download replaces it).
  void Forget(const std::string& pool, const std::string& name);
  // The asset counts as downloaded when it has a record and its file is there; when the pool's
  // list names it, the record's date and the file's size must also match the list.
  bool IsDownloaded(const std::string& pool, const std::string& name) const;

 private:
  struct Pool {
    std::vector<AssetFile> list;
    std::map<std::string, AssetFile> stored;
  };
  void Save(const std::string& pool) const;
  void Load(const std::string& pool, const std::string& indexPath);

  std::string root_;
  std::map<std::string, Pool> pools_;
};

}  // namespace zqp

namespace zqp {

// The list of an "asset/list" answer ({"success": true, "assets": [...]}); false when the answer
// is not JSON, not a success or has no list.
bool ParseAssetListAnswer(const std::string& body, std::vector<AssetFile>* assets);

}  // namespace zqp
