#pragma once
// xImplantSystem: one implant system of the implant library, a sub-folder with its description
// "config.xml" read into a tree of xImplantLibraryEntry.  Producer and system name are the root
// entry's.
//
// @warning GUI thread only.

#include "xImplantLibraryEntry.h"

#include <QString>

#include <memory>
#include <vector>

class xImplantSystem {
 public:
  // For the description file at `configPath` (folder + "/config.xml"); nothing read yet.
  explicit xImplantSystem(const QString& configPath);

  // Reads the description: false when it cannot be opened or an entry fails to read.  A file
  // that does not parse as XML reads as an empty document, whose root entry is all empty.
  bool Load();
  // True when one of the root entries matches the entry (or a descendant does); false for null.
  bool Contains(const xImplantLibraryEntry* entry) const;

  const QString& GetFileName() const { return fileName; }
  const QString& GetFolderPath() const { return folderPath; }
  const QString& GetProducer() const { return producer; }
  const QString& GetSystemName() const { return systemName; }
  const QString& GetFolderName() const { return folderName; }
  const std::vector<std::unique_ptr<xImplantLibraryEntry>>& GetEntries() const { return entries; }

 private:
  QString fileName;
  QString folderPath;
  QString producer;
  QString systemName;
  QString folderName;
  std::vector<std::unique_ptr<xImplantLibraryEntry>> entries;
};
