#pragma once
// The import wizard: the modal review of what an import found (copied into a temporary store and
// a temporary study database) before it enters the browser's database.  It shows the temporary
// database in the browser's three tables (studies, the series of the chosen study, the projects
// of the chosen series) with a preview of the chosen series or project.  Deleting a study,
// series or project removes its copied files and its rows from the temporary copy at once,
// without a question; the browser's own database and storage are never touched here.  Series
// and projects that the analysis found already stored ("existingfiles.txt" in the temporary
// folder) are highlighted, with a note under the tables.  "Import" accepts, "Cancel" rejects;
// the pipeline imports what is left only after an accepted run.
//
// The series-selection form (SetSelectSeriesMode) asks for one series instead: on "Import" the
// copies of every other series are removed (their rows stay) and the dialog accepts.
//
// The widget itself is never shown: it is the parent-side anchor of one pipeline call; the
// parentless `dialog` carries the form.  GUI thread only, one wizard at a time.
//
// TImportWizard with its form Ui_ImportWizard: the whole review dialog over a temporary import
// (the browser's three tables in their import view, the series and project preview with its
// slider, deletions of the temporary copy, highlights from existingfiles.txt) and the
// series-selection form; its tables list every study (no time filter) and keep their header
// state out of the browser's; reached once the import road runs it.

#include "TProjectActions.h"
#include "Ui_ImportWizard.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class KelmoOpen;
class QLabel;
struct ImageDicomData;
class TProjectsTable;
class TSeriesTable;
class TStudiesTable;
class TXmlDatabase;

class TImportWizard : public QWidget {
  Q_OBJECT

 public:
  // Builds the form and the three tables in their import view; shows nothing.
  explicit TImportWizard(KelmoOpen* browser);
  ~TImportWizard() override;

  // The folder dialog of the folder import (start folder and answer kept as Import/ImportFile in
  // KelmoOpen.ini); the chosen folder or an empty text.
  QString ChooseImportFolder();
  // Empties the temporary folder (it is created again, owner-only, as it holds patients' files).
  void ResetTempFolder();
  // Switches to the series-selection form; there is no way back.
  void SetSelectSeriesMode();
  // Shows the wizard over the temporary database (not owned); 1 when the user accepted, 0
  // otherwise.  The database is saved into tempFolder whatever the answer.  In the
  // series-selection form with at most one series nothing is shown and the answer is 1.
  int Run(TXmlDatabase* temporaryDatabase);
  // Shows image currentImageIndex of a series of the temporary store; keepList 0 reads the
  // series' image list anew when the series changed.  The pair "0", "0" clears the preview.
  void UpdatePreview(const QString& study, const QString& series, int keepList);

  // The information text of the preview: position, thickness, dimensions, pixel size, the two
  // directions and the instance number, one a line.
  static QString PreviewInfoText(const ImageDicomData& data);

  Ui_ImportWizard ui;
  QDialog dialog;
  // The temporary folder of the import; the pipeline sets its own before ResetTempFolder.
  QString tempFolder;
  bool selectSeriesMode = false;
  TXmlDatabase* database = nullptr;
  KelmoOpen* browser = nullptr;
  QString currentStudyUid;
  QString currentSeriesUid;
  QLabel* previewTextLabel = nullptr;    // white text over the picture
  QLabel* previewShadowLabel = nullptr;  // the same text in black, one pixel lower and right
  QStringList previewImageFiles;         // stored names of the shown series, by instance number
  int currentImageIndex = 0;
  QStringList existingEntries;           // lines of existingfiles.txt, line ends kept
  TStudiesTable* studiesTable = nullptr;
  TSeriesTable* seriesTable = nullptr;
  TProjectsTable* projectsTable = nullptr;

 public slots:
  void deleteStudyPressed(QString study, bool ask);
  void deleteSeriesPressed(QString study, QString series);
  void updateProjectsTable(QString study, QString series);
  void updateProjectsPreview(QString filename, QString dir);
  void projectPressed(QString filename, TProjectActions action);
  void sliderMove(int value);
  void selectOnlyNext();

 private:
  // "<tempFolder>/Storage/<study>/" and "<tempFolder>/Storage/<study>/<series>/".
  QString StudyFolder(const QString& study) const;
  QString SeriesFolder(const QString& study, const QString& series) const;
  // tempFolder with one "/" at its end.
  QString TempRoot() const;
  void HidePreviewSlider();
  void SaveDatabase();
};
