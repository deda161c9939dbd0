#pragma once
// The import wizard: the modal review of what an import found (in a temporary store and a
// temporary study database) before it enters the browser's database.  The user prunes studies,
// series and projects from the temporary copy and accepts or cancels.

#include <QString>
#include <QWidget>

class KelmoOpen;
class TXmlDatabase;

class TImportWizard : public QWidget {
  Q_OBJECT

 public:
  explicit TImportWizard(KelmoOpen* browser);
  ~TImportWizard() override;

  // The folder dialog of the folder import; the chosen folder or an empty text.
  QString ChooseImportFolder();
  // Empties the temporary folder.
  void ResetTempFolder();
  // Switches to the series-selection form.
  void SetSelectSeriesMode();
  // Shows the wizard over the temporary database; 1 when the user accepted, 0 otherwise.
  int Run(TXmlDatabase* temporaryDatabase);

  // The temporary folder of the import; the pipeline sets its own before ResetTempFolder.
  QString tempFolder;
  bool selectSeriesMode = false;

 private:
  KelmoOpen* browser_ = nullptr;
  TXmlDatabase* database_ = nullptr;
};
