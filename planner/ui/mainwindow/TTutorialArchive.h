#pragma once
// TTutorialArchive: installs the tutorial videos from a ZIP archive into the data folder's
// "tutorials/" folder.
//
// The archive comes from outside (a download the user picked), so nothing in it may write outside
// the place it is unpacked to: its listing (7z l -slt) is read first and an archive with an
// absolute entry, an entry climbing out with "..", or a link is refused before anything is
// written; it is then unpacked into a fresh temporary folder beside "tutorials/", what was
// written is checked again (no links, nothing outside), and only then does it take the place of
// the old "tutorials/".  A refused or failed archive leaves the old tutorials as they were.
//
// The archiver is p7zip's 7z, started with an argument list.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class TTutorialArchive {
 public:
  // Asks for the archive ("Open ZIP archive", ZIP files, starting on the desktop); empty when
  // cancelled.  A chooser set here answers instead (an empty function restores the file dialog).
  using Chooser = std::function<QString(QWidget* parent)>;
  static void SetChooser(Chooser chooser);
  static QString ChooseArchive(QWidget* parent);

  // The archiver's path; empty when it is not installed.
  static QString Archiver();
  // Runs the archiver with an argument list in `workingFolder` (empty: the current one); false
  // with `why` on a start failure, a run longer than `timeoutMs` or a non-zero exit code.
  static bool RunArchiver(const QStringList& arguments, const QString& workingFolder, int timeoutMs, QString* why);
  // The entries of the archive (paths as stored); false with `why` set when the archiver fails
  // or an entry could land outside the folder it is unpacked to.
  static bool ListSafeEntries(const QString& archive, QStringList* entries, QString* why);
  // Whether a stored entry path stays inside the folder it is unpacked to.
  static bool IsSafeEntry(const QString& path);
  // Unpacks the archive and makes it the data folder's "tutorials/" (dataFolder ends in "/").
  // An archive whose only top entry is a folder named "tutorials" gives that folder's content.
  static bool Install(const QString& archive, const QString& dataFolder, QString* why);
};
