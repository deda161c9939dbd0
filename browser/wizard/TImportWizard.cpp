#include "TImportWizard.h"

#include "KelmoOpen.h"

#include <QDir>
#include <QFileDialog>

// The review dialog itself comes next; until then the wizard accepts what the analysis found.
TImportWizard::TImportWizard(KelmoOpen* browser) : QWidget(browser), browser_(browser) {
  tempFolder = QDir::tempPath() + "/importTmpDir";
}

TImportWizard::~TImportWizard() = default;

QString TImportWizard::ChooseImportFolder() {
  return QFileDialog::getExistingDirectory(browser_, tr("Select Folder"));
}

void TImportWizard::ResetTempFolder() {
  QDir folder(tempFolder);
  if (folder.exists()) folder.removeRecursively();
  QDir().mkpath(tempFolder);
}

void TImportWizard::SetSelectSeriesMode() { selectSeriesMode = true; }

int TImportWizard::Run(TXmlDatabase* temporaryDatabase) {
  database_ = temporaryDatabase;
  return 1;
}
