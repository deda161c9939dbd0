#pragma once
// xLoadSaveProject: a CAD project's file pair in one folder, the XML project file and the data
// file that holds the binary records the XML refers to by byte offset.  Both are named folder +
// "/" + name + the extension of the kind (for the CAD document its CAD mode): 3 ".vnpr"/".vnbd",
// 4 ".bspr"/".bsbd", 5 ".tspr"/".tsbd", 7 ".mpr"/".mbd", 8 (a cross-section library entry)
// ".cspr"/".csbd", any other ".error" for both.  The base of xSaveProject and xLoadProject.

#include <QString>

#include <cstdint>

class xLoadSaveProject {
 public:
  // `folder` is taken without a trailing separator.
  xLoadSaveProject(const QString& folder, const QString& name, std::int32_t kind);
  virtual ~xLoadSaveProject() = default;

  const QString& GetFolder() const { return folder; }
  const QString& GetName() const { return name; }
  std::int32_t GetKind() const { return kind; }

  QString ProjectFilePath() const { return ProjectFilePath(name); }
  QString DataFilePath() const { return DataFilePath(name); }
  QString ProjectFilePath(const QString& otherName) const;
  QString DataFilePath(const QString& otherName) const;
  static QString ProjectExtension(std::int32_t kind);
  static QString DataExtension(std::int32_t kind);
  // A pair file as it lies on disk: `path` when it exists, else the same name with its extension
  // in upper case when that exists (a pair written where case does not count), else `path`.
  static QString ExistingPairPath(const QString& path);

  // A save lands its pair in steps (xSaveProject::CommitFiles): both files are written whole
  // beside the pair (PendingPath), the commit marker is made, the old data file steps aside
  // (PreviousDataFilePath), the pending data file and then the pending project file are renamed
  // over the pair, and the marker goes.  A save cut off in between (the program ended) is
  // completed here: with the marker the pending files that are left take their places, without it
  // a data file that had stepped aside comes back.  Either way a whole pair, old or new, is left.
  // Loads call it first.
  void RecoverInterruptedSave() const;
  static QString PendingPath(const QString& path) { return path + QStringLiteral(".saving"); }
  QString PreviousDataFilePath() const { return DataFilePath() + QStringLiteral(".previous"); }
  QString CommitMarkerPath() const { return ProjectFilePath() + QStringLiteral(".commit"); }

  // Removes the data file, then the project file; true only when both went.
  bool RemoveFiles() const;
  // Renames the data file, then the project file, to `newName` in the same folder; true only
  // when both succeeded.  Neither stops after a first failure.
  bool RenameFiles(const QString& newName) const;

 protected:
  // POSIX rename: replaces an existing target in one step.
  static bool ReplaceFile(const QString& from, const QString& to);

 private:
  QString folder;
  QString name;
  std::int32_t kind;
};

// Replaces each of < > : " | ? ! * \ / in `name` by "_" (names of library files).
void SanitizeFileName(QString& name);
