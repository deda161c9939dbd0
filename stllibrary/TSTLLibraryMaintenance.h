#pragma once
// TSTLLibraryMaintenance: the upkeep of the local implant STL library that both library dialogs
// share (the planner's TSTLWidget and the browser's TSTLBaseWidget): copying an STL file in,
// rewriting a library file in the stored form, exporting the library folder as a ZIP archive and
// importing one in its place.  The dialog owns one (no Qt parent) and forwards its slots; the texts are
// translated in the dialog's class context.
//
// The stored form is a tagged store file with two leaves: "Len", the byte count in decimal, and
// "Data", the bytes scrambled with kLibraryFileKey.  That key is the same in every installation
// and nothing in the program reads the stored form back: it hides nothing and protects nothing,
// so it is used for no secret.
//
// Export: a fresh archive whose entries are relative to the library folder (the folder's own
// entries at the top level); a failing archiver is reported and leaves no archive behind.
// Import: the archive's listing is checked first (no "..", absolute names or links), it is
// unpacked beside the library folder and swapped in only after the archiver ended with exit
// code 0; on any failure the library stays as it was, the wait cursor goes and the reason is
// shown.  Children get argument lists, never a command line.
//
// GUI thread only.

#include "SevenZip.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QIcon;
class QTemporaryDir;
class QWidget;
class TShowProgressDlg;

class TSTLLibraryMaintenance : public QObject {
  Q_OBJECT
 public:
  // The fixed 11-letter key of the stored form (see above: not a secret).
  static const char* const kLibraryFileKey;

  // `dialog` parents the boxes and file dialogs; `context` is the dialog's class name for the
  // translations; `libraryFolder` answers the library folder (the library root + "/stldb").
  TSTLLibraryMaintenance(QWidget* dialog, const char* context, std::function<QString()> libraryFolder);
  ~TSTLLibraryMaintenance() override;

  // Puts a copy of `filename` into <library folder>/<actualPath>/ under its own (UTF-8) name and
  // turns it into the stored form; returns that name.  An existing file of the name is warned
  // about and replaced only once the new file is written whole.
  QString CopyFile(const QString& filename, const QString& actualPath);
  // Rewrites path + shortName in the stored form (through a temporary file renamed over it).
  // False, without a message, when the file cannot be read or the stored form not written.
  static bool SaveEncryptedFile(const QString& path, const QString& shortName);

  // Asks for the archive, packs the library folder into it (a progress dialog with Cancel shows
  // when that takes a while) and reports the outcome.
  void Export();

  // The first steps of an import: the confirmation (when `confirm`; its box parented by
  // `confirmParent`), the archive's choice, the check of its entries and the unpack folder.  Then
  // the progress dialog that will run the archiver, shown, titled and with `icon`: the caller
  // connects its finishedImport and calls startProcess().  Null when the import ended early
  // (a cancelled question, a refused archive: the library is untouched, a message said why).
  TShowProgressDlg* StartImport(bool confirm, QWidget* confirmParent, const QIcon& icon);
  // After the archiver ended well: swaps the unpacked folder in for the library folder.  True when
  // it did (or no import was pending); false, with a message, when the library was kept.  Ends
  // the wait cursor either way.
  bool FinishImport();
  // Whether an import was started and its archiver has not ended well yet.
  bool ImportRunning() const { return unpack_ != nullptr && !unpacked_; }

  using FileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                                            const QString& filter)>;
  // Replace the save and open file dialogs (empty functions restore them).
  static void SetFileChoosers(FileChooser save, FileChooser open);
  // Replaces the opening of the archive's folder in the desktop's file manager.
  static void SetFolderOpener(std::function<void(const QString& folder)> opener);

 private:
  QString Tr(const char* text) const;
  void Warn(const QString& title, const QString& text) const;
  void SetWaitCursor();
  void RestoreCursor();
  void ImportFailed(const QString& reason);

  QWidget* dialog_ = nullptr;
  const char* context_ = nullptr;
  std::function<QString()> libraryFolder_;
  bool waitCursor_ = false;
  std::unique_ptr<QTemporaryDir> unpack_;  // holds "stldb" while an import runs
  bool unpacked_ = false;                  // the archiver ended well
  QPointer<TShowProgressDlg> progress_;
};

namespace vl::stllibrary {

// Packs the library folder into a fresh `archive`, its entries relative to the folder.  False
// with `why` when the folder is missing or empty, the archive would lie inside it, or the
// archiver failed or `progress` cancelled it (then no archive is left).
bool ExportLibrary(const QString& archiver, const QString& libraryFolder, const QString& archive, QString* why,
                   const vl::sevenzip::Progress& progress = {});

// Replaces `libraryFolder` by `unpackedFolder` (a sibling on the same file system): the old
// library is moved aside, the new one renamed in, the old one deleted.  False with `why`, and the
// library as it was, when the unpacked folder holds a link or a rename fails.
bool SwapInLibrary(const QString& unpackedFolder, const QString& libraryFolder, QString* why);

}  // namespace vl::stllibrary
