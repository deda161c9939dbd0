/*
 * Keeps, for each pool, the server's last asset list and a record of the downloads, in memory and
 * in a JSON index under the root folder, so that both outlast the process. Open() loads the
 * indexes; SetList(), Record() and Forget() change the memory and have Save() rewrite the pool's
 * index. IsDownloaded() weighs the record, the file on disk and the listed entry against each
 * other. Names become path components, so they must pass IsSafeAssetName() before a path is built
 * from them. Nothing here locks, so calls from several threads need a lock around them.
 */
#include "zqpAssetCache.h"

#include "ThreadLog.h"

#include <json/json.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zqp {

namespace fs = std::filesystem;

bool IsSafeAssetName(const std::string& name) {
  // The explicit length 3 keeps the NUL byte in the set; a string built from the bare literal
  // would end before it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

namespace {

Json::Value ToJson(const std::vector<AssetFile>& assets) {
  Json::Value array(Json::arrayValue);
  for (const AssetFile& asset : assets) {
    Json::Value item;
    item["name"] = asset.name;
    item["size"] = Json::Int64(asset.size);
    item["date"] = Json::Int64(asset.date);
    array.append(item);
  }
  return array;
}

std::vector<AssetFile> FromJson(const Json::Value& array) {
  std::vector<AssetFile> assets;
  if (!array.isArray()) return assets;
  for (const Json::Value& item : array) {
    // A bad entry is skipped and the rest of the list kept. The object test comes first because
    // JsonCpp rejects a lookup by key on other types.
    if (!item.isObject() || !item["name"].isString()) continue;
    AssetFile asset;
    asset.name = item["name"].asString();
    // No file has size -1, so an asset listed without a usable size never counts as downloaded.
    asset.size = item["size"].isIntegral() ? item["size"].asInt64() : -1;
    asset.date = item["date"].isIntegral() ? item["date"].asInt64() : 0;
    assets.push_back(std::move(asset));
  }
  return assets;
}

std::int64_t FileSize(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? -1 : std::int64_t(size);
}

}  // namespace

bool ParseAssetListAnswer(const std::string& body, std::vector<AssetFile>* assets) {
  Json::CharReaderBuilder builder;
  std::istringstream in(body);
  Json::Value answer;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &answer, &errors) || !answer.isObject()) return false;
  // The type is tested before asBool(), which throws on a string. An empty array is a valid
  // answer; on false, *assets is left untouched.
  if (!answer["success"].isBool() || !answer["success"].asBool() || !answer["assets"].isArray()) return false;
  *assets = FromJson(answer["assets"]);
  return true;
}

bool AssetCache::Open(const std::string& root) {
  std::error_code error;
  fs::create_directories(root, error);
  // This test decides, not the result of the creation. On failure the earlier root and pools stay
  // in use.
  if (!fs::is_directory(root, error)) return false;
  root_ = root;
  pools_.clear();
  for (const auto& entry : fs::directory_iterator(root, error)) {
    const fs::path path = entry.path();
    // "stl.json" gives pool "stl"; a leftover "stl.json.new" has the extension ".new" and is
    // passed over.
    if (path.extension() != ".json" || !entry.is_regular_file(error)) continue;
    const std::string pool = path.stem().string();
    if (IsSafeAssetName(pool)) Load(pool, path.string());
  }
  return true;
}

std::string AssetCache::PathOf(const std::string& pool, const std::string& name) const {
  // An empty result means no open root or an unsafe name; a path returned says nothing about
  // whether the file exists.
  if (root_.empty() || !IsSafeAssetName(pool) || !IsSafeAssetName(name)) return {};
  return root_ + "/" + pool + "/" + name;
}

std::string AssetCache::MakeTemporary(const std::string& pool) const {
  if (root_.empty() || !IsSafeAssetName(pool)) return {};
  std::error_code error;
  fs::create_directories(root_ + "/" + pool, error);
  fs::create_directories(root_ + "/.partial", error);
  std::string pattern = root_ + "/.partial/" + pool + "-XXXXXX";
  // mkstemp() creates the file and writes its unique name over the X's in place, so the caller
  // gets the path of an existing empty file and has to move or delete it.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  return pattern;
}

void AssetCache::SetList(const std::string& pool, std::vector<AssetFile> assets) {
  std::vector<AssetFile> safe;
  for (AssetFile& asset : assets) {
    if (IsSafeAssetName(asset.name)) {
      safe.push_back(std::move(asset));
    } else {
      GlobalLogFromAnyThread(QString("CLOUD: the server listed an asset of pool %1 whose name is not a plain file name; left out")
                    .arg(QString::fromStdString(pool)));
    }
  }
  // Only the list is replaced; the download records stay, and IsDownloaded() compares them with
  // the new entries.
  pools_[pool].list = std::move(safe);
  Save(pool);
}

std::vector<AssetFile> AssetCache::List(const std::string& pool) const {
  const auto found = pools_.find(pool);
  return found == pools_.end() ? std::vector<AssetFile>() : found->second.list;
}

std::optional<AssetFile> AssetCache::Listed(const std::string& pool, const std::string& name) const {
  const auto found = pools_.find(pool);
  if (found == pools_.end()) return std::nullopt;
  for (const AssetFile& asset : found->second.list) {
    if (asset.name == name) return asset;
  }
  return std::nullopt;
}

void AssetCache::Record(const std::string& pool, const AssetFile& stored) {
  pools_[pool].stored[stored.name] = stored;
  Save(pool);
}

void AssetCache::Forget(const std::string& pool, const std::string& name) {
  const auto found = pools_.find(pool);
  // Index is rewritten only if a record was really erased.
  if (found == pools_.end() || found->second.stored.erase(name) == 0) return;
  Save(pool);
}

bool AssetCache::IsDownloaded(const std::string& pool, const std::string& name) const {
  const std::string path = PathOf(pool, name);
  const auto found = pools_.find(pool);
  if (path.empty() || found == pools_.end()) return false;
  const auto record = found->second.stored.find(name);
  if (record == found->second.stored.end()) return false;
  const std::int64_t size = FileSize(path);
  if (size < 0) return false;
  const auto listed = Listed(pool, name);
  // An asset that is no longer listed, or whose pool has no list yet, counts as downloaded on its
  // record and file alone.
  if (!listed) return true;
  // The date comes from the record, the size from the disk. A copy recorded with date 1700000000
  // turns old once the list says 1700005000, until Record() stores the new date.
  return record->second.date == listed->date && size == listed->size;
}

void AssetCache::Save(const std::string& pool) const {
  // Before Open() succeeds, changes live in memory only.
  if (root_.empty() || !IsSafeAssetName(pool)) return;
  const auto found = pools_.find(pool);
  if (found == pools_.end()) return;
  Json::Value index;
  index["assets"] = ToJson(found->second.list);
  std::vector<AssetFile> stored;
  for (const auto& [name, asset] : found->second.stored) stored.push_back(asset);
  index["cache"] = ToJson(stored);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = " ";
  const std::string path = root_ + "/" + pool + ".json";
  // Written beside the index and renamed over it, so a failed write leaves the old index in place.
  // The inner block closes the stream, and so flushes it, before the rename.
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Json::writeString(builder, index);
    if (!out.good()) {
      GlobalLogFromAnyThread("CLOUD: could not write the asset index " + QString::fromStdString(path));
      return;
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) GlobalLogFromAnyThread("CLOUD: could not write the asset index " + QString::fromStdString(path));
}

void AssetCache::Load(const std::string& pool, const std::string& indexPath) {
  std::ifstream in(indexPath, std::ios::binary);
  Json::Value index;
  Json::CharReaderBuilder builder;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &index, &errors) || !index.isObject()) {
    GlobalLogFromAnyThread("CLOUD: the asset index " + QString::fromStdString(indexPath) + " is damaged; it starts empty");
    return;
  }
  // Reached only after a successful parse, so a damaged index leaves no entry for the pool. A
  // missing array reads as empty.
  Pool& entry = pools_[pool];
  for (AssetFile& asset : FromJson(index["assets"])) {
    if (IsSafeAssetName(asset.name)) entry.list.push_back(std::move(asset));
  }
  for (AssetFile& asset : FromJson(index["cache"])) {
    // Names are checked again here because the index is read from disk, where its content may
    // differ from what Save() wrote.
    if (IsSafeAssetName(asset.name)) entry.stored[asset.name] = std::move(asset);
  }
}

}  // namespace zqp
