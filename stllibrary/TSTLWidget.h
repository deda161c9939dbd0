#pragma once
// TSTLWidget: the planner's implant STL library, as the main toolbar keeps it (one instance,
// made on first use).  So far the least the planner needs of it: where the local STL database
// lies (<data folder>/stldb/<maker>/implant/<file>), where the plain working copies of its files
// go (a per-user cache folder, "decs/"), and the writing of a plain copy from a stored file.  The
// stored files are kept plain, so the copy is byte for byte; the choice of an implant is made in
// the planner's implant library dialog until the catalogue browser comes here.
//
// GUI thread only.

#include <QDialog>
#include <QString>

class TSTLWidget : public QDialog {
  Q_OBJECT
 public:
  explicit TSTLWidget(QWidget* parent = nullptr);
  ~TSTLWidget() override;

  // The user data folder that holds the local STL database "/stldb" (no trailing "/").
  static QString GetDataFolder();
  // The folder for plain copies, ending in "/": <per-user cache>/decs/ (under the data folder
  // while VARNOLITH_DATA_DIR points it elsewhere).  Made when missing.
  static QString GetPlainCopyFolder();
  // Writes the plain copy of a stored library file; an older copy of the same name goes first,
  // so a failed run never leaves a stale file to be loaded.  Reports its own failures
  // ("Decrypt File failed! Filenames: ", "Decrypt File failed! Input file does not exist: ")
  // through CatchException and returns false then.
  static bool DecryptFile(const QString& storedPath, const QString& plainPath);
  // A maker name usable as one folder of the database: not empty, no "/" or "\", not "." or
  // "..".  The name is used as it stands (UTF-8 on disk), never re-encoded.
  static bool IsUsableFolderName(const QString& name);
};
