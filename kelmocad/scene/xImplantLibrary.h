#pragma once
// xImplantLibrary: the implant library folder (the setting "Path" of the group "ImplantLibrary")
// with one sub-folder per implant system, each described by its "config.xml" (the name found in
// any case).  Scan keeps the systems whose description reads, in the order the folder lists
// them; a missing or empty folder gives none, without a message.
//
// @warning GUI thread only.

#include "xImplantSystem.h"

#include <QString>

#include <memory>
#include <vector>

class xImplantLibrary {
 public:
  // Stores the folder and scans it.
  explicit xImplantLibrary(const QString& path);

  // Lists the folder's sub-folders (not recursively; names ending in "." skipped, which also
  // skips "." and ".."), makes a system for each one holding a "config.xml", loads them all and
  // drops those whose load failed.  Files directly in the folder are ignored.
  void Scan();

  const QString& GetPath() const { return path; }
  const std::vector<std::unique_ptr<xImplantSystem>>& GetSystems() const { return systems; }

  // The library folder the settings name.  Empty, or a path in a Windows form (a drive letter,
  // backslashes, a network share) that this system cannot open, counts as unset and gives the
  // default: the program's folder + "/implants_database/".
  static QString ConfiguredPath();
  static QString DefaultPath();
  static bool IsWindowsPath(const QString& path);

 private:
  QString path;
  std::vector<std::unique_ptr<xImplantSystem>> systems;
};
