#pragma once
// KelmoOpenSeams: the places where a test or a batch run stands in for the browser window's
// dialogs, desktop services and program exit.  Every member is empty by default and the window
// then uses the real thing (the Qt dialog, QDesktopServices, the wizard's own Run, std::exit);
// a set member is called instead.  The window holds one as KelmoOpen::seams.

#include "ProjectFilePass.h"

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;
class QWidget;
class TImportWizard;
class TXmlDatabase;

struct KelmoOpenSeams {
  // ---- import (KelmoOpenImport.cpp, KelmoOpenImportRoute.cpp) ----
  // Asked between two files of a walk; true stops the analysis (Escape).
  std::function<bool()> importCancelCheck;
  // Applies the edit files of a series folder to a database (database, folder, study, series).
  // The window's constructor installs KelmoOpen::ApplyEditFiles here.
  std::function<void(TXmlDatabase*, const QString&, const QString&, const QString&)> importEditFilesHook;
  // Asks what to do with a project that already lies in the study's project folder; the default
  // is the "Overwrite"/"Rename"/"Skip" box.
  std::function<ProjectDecision(const QString& baseName)> projectQuestion;
  // The import dialogs: gets the dialog's caption and answers the chosen paths (empty: cancelled).
  std::function<QStringList(const QString& caption)> importChooser;
  // The wizard's review: gets the wizard and its temporary database and answers 1 to accept.
  std::function<int(TImportWizard& wizard, TXmlDatabase* temporaryDatabase)> importWizardRun;
  // The archiver for zip imports (default: FindArchiver on the program folder); empty: none.
  std::function<QString()> importArchiver;

  // ---- patient CDs (cd/) ----
  // (caption, start folder) -> the chosen folder, empty when cancelled.
  std::function<QString(const QString&, const QString&)> chooseCdBaseFolder;
  // The drive or image file the CD writer writes to, empty when cancelled; asked only when
  // "MainSettings/CDBurnTarget" is not set.
  std::function<QString()> chooseBurnTarget;
  // Ends the program (a folder run whose list names a missing file).
  std::function<void(int)> exitProgram;

  // ---- project packs and exports (KelmoOpenProjectPack.cpp, KelmoOpenExport.cpp) ----
  // The desktop's handler for the folder view, the liability PDF's "View" and the upload page.
  std::function<bool(const QUrl&)> openUrl;
  // Asks for the target of a ZIP export (parent, title, start path, filter); an empty answer
  // cancels.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> saveFileName;
  // Prints the liability form of a project pack into a PDF (path, patient name, project file
  // name, last-modified text); false when the user cancelled.
  std::function<bool(const QString&, const QString&, const QString&, const QString&)> liabilityPdf;

  // ---- the DICOM archive (archive/) ----
  // Runs the import wizard over a retrieved study's temporary database.
  std::function<int(TImportWizard&, TXmlDatabase*)> archiveWizardRun;
};
