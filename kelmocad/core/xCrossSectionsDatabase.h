#pragma once
// xCrossSectionsDatabase: the user's library of bar cross-sections in the folder
// <root>/cross_sections: one project file pair (".cspr" XML, ".csbd" data) per stored
// cross-section, named after the entry's safe file name, and the pair "meta_data" that lists the
// entries (names, file names, thumbnails) in order.  The panels call Load before they list or
// change the library; every change ends by rewriting the meta-data pair.
//
// The library never loses a stored cross-section to another: a name whose safe file name another
// entry (or a file already in the folder, or the meta-data pair) uses is refused, a rename that
// fails half-way puts the first file back, an entry whose files could not be deleted stays listed,
// and after a load that failed (a broken meta-data file, an unreadable thumbnail) nothing is saved
// until a load succeeds, so a save cannot drop the entries that were not read.  Every failure is a
// false or null result; the panels word the messages.
//
// @warning GUI thread only.

#include "xCrossSectionEntry.h"
#include "xSerialize.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class xCrossSection;

class xCrossSectionsDatabase : public xSerialize {
 public:
  static constexpr std::int32_t kProjectKind = 8;
  static constexpr int kThumbnailWidth = 247;
  static constexpr int kThumbnailHeight = 150;

  // `root` is the database folder; the library is its "cross_sections" folder.
  explicit xCrossSectionsDatabase(const QString& root);
  ~xCrossSectionsDatabase() override;
  xCrossSectionsDatabase(const xCrossSectionsDatabase&) = delete;
  xCrossSectionsDatabase& operator=(const xCrossSectionsDatabase&) = delete;

  const QString& GetFolder() const { return folder; }
  const QString& GetMetaDataName() const { return metaDataName; }
  const std::vector<std::unique_ptr<xCrossSectionEntry>>& GetEntries() const { return entries; }

  // Reloads the entries; false without a meta-data file (the library is then empty and may be
  // written) or when it cannot be read whole (then nothing is written until a load succeeds).
  bool Load();
  bool Save();
  // False after a failed load, or before any load while a meta-data file exists.
  bool CanChange() const;
  bool Contains(const QString& name) const;
  // Whether storing under `name` would meet another stored cross-section's files (its safe file
  // name is another entry's, the meta-data pair's, or a pair already in the folder); the entry
  // named `renaming` may keep its own file name.
  bool IsFileNameTaken(const QString& name, const QString& renaming = QString()) const;
  // Stores the cross-section under a new name with its thumbnail; false, nothing written, for a
  // name present, empty, or whose file name is taken.
  bool AddCrossSection(const QString& name, xCrossSection& section);
  // Reads the stored cross-section of the first entry of that name into `section` (which the
  // caller made with its defaults), then links it up; false when there is none or it does not read.
  bool ReadCrossSection(const QString& name, xCrossSection& section) const;
  template <class T>
  std::unique_ptr<T> LoadCrossSection(const QString& name) const {
    auto section = std::make_unique<T>();
    if (!ReadCrossSection(name, *section)) return nullptr;
    return section;
  }
  // Deletes the entries of that name and their files; false when none, or when a file stayed
  // (that entry is then kept).
  bool RemoveCrossSection(const QString& name);
  // Gives the first entry of `oldName` the new name and moves its pair to the new safe file name;
  // false, everything as it was, when the new name or its file name is taken or a step fails.
  bool RenameCrossSection(const QString& oldName, const QString& newName);

  // The file name a name is stored under: each of < > : " | ? ! * \ / becomes "_".
  static QString SafeFileName(const QString& name);

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

 private:
  enum class LoadState { NotLoaded, Loaded, Failed };

  xCrossSectionEntry* Find(const QString& name) const;
  // Whether a stored cross-section could take this file name without touching another's files.
  bool FileNameFree(const QString& fileName) const;
  bool CreateFolder() const;

  QString folder;
  QString metaDataName = QStringLiteral("meta_data");
  std::vector<std::unique_ptr<xCrossSectionEntry>> entries;
  LoadState state = LoadState::NotLoaded;
};
