// The browser window's DICOM archive bar: made hidden with the window, shown and hidden from the
// More menu's "DICOM archive" entry.

#include "TDCSettingsDialog.h"
#include "TDicomToolbar.h"
#include "TKelmoViewImpl.h"
#include "TLoader.h"
#include "TProjectsTable.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TVLOpenerToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

// The opener toolbar and both tables must exist before this runs, because their menu and signals
// are used at once. The checkable menu entry holds the shown or hidden state, and its toggled
// signal drives showDicomToolbar.
void TKelmoViewImpl::BuildDicomToolbar() {
  dicomToolbar = new TDicomToolbar(this);
  addToolBar(Qt::TopToolBarArea, dicomToolbar);
  dicomToolbar->hide();
  dicomArchiveAction = new QAction(tr("DICOM archive"), openerToolbar_->moreMenu);
  dicomArchiveAction->setObjectName(QStringLiteral("dicomArchiveAction"));
  dicomArchiveAction->setCheckable(true);
  // Before "Settings", with a separator after it like every entry of the menu.
  QAction* settings = openerToolbar_->MoreAction(TVLOpenerToolbar::MoreSettings);
  openerToolbar_->moreMenu->insertAction(settings, dicomArchiveAction);
  openerToolbar_->moreMenu->insertSeparator(settings);
  connect(dicomArchiveAction, &QAction::toggled, this, &TKelmoViewImpl::showDicomToolbar);
  connect(dicomToolbar->queryButton, &QPushButton::clicked, this, &KelmoOpen::dcQueryPressed);
  // Unchecking the entry, rather than hiding the bar, sends the change through toggled to
  // showDicomToolbar(false), so the entry, the bar and the return to the local list stay in step.
  connect(dicomToolbar->localButton, &QPushButton::clicked, dicomArchiveAction, [this] {
    dicomArchiveAction->setChecked(false);
  });
  connect(dicomToolbar->settingsButton, &QPushButton::clicked, this, [this] {
    TDCSettingsDialog dialog(ApplicationFolder() + "/Dicom.set", this);
    if (dialog.exec() == QDialog::Accepted) dicServerPressed();
  });
  connect(studiesTable, &TStudiesTable::startServerCopy, this, &KelmoOpen::finishServerCopy);
  connect(seriesTable, &TSeriesTable::startServerCopy, this, &KelmoOpen::finishServerCopy);
}

// Can be called from the menu entry or directly. Showing empties the three tables first, so that
// no local rows remain beside archive answers.
void TKelmoViewImpl::showDicomToolbar(bool show) {
  if (!dicomToolbar) return;
  if (show) {
    for (QTableWidget* table : {static_cast<QTableWidget*>(studiesTable), static_cast<QTableWidget*>(seriesTable),
                                static_cast<QTableWidget*>(projectsTable)}) {
      table->clearContents();
      table->setRowCount(0);
    }
    updateImage("0", "0");
    dicServerPressed();
  } else {
    localDBPressed();
  }
  dicomToolbar->setVisible(show);
  // setChecked emits toggled, which calls this method again; the comparison ends that round, since
  // the nested call finds the entry already equal to show.
  if (dicomArchiveAction && dicomArchiveAction->isChecked() != show) dicomArchiveAction->setChecked(show);
}

// The result tells whether the studies table is in archive mode (listMode 2), not whether a query
// succeeded: true also comes back when there is no bar or no usable server.
bool KelmoOpen::ShowArchiveSeries(const QString& studyUid) {
  if (!studiesTable || studiesTable->listMode != 2) return false;
  updateImage("0", "0");
  if (!dicomToolbar) return true;
  const QComboBox* chooser = dicomToolbar->serverChooser;
  const int index = chooser->currentIndex();
  // The chooser's index also selects the address and the port, so it must fit both lists. With two
  // addresses but one port, index 1 ends here without a query; an empty chooser gives -1.
  if (index < 0 || index >= serverAddresses.size() || index >= serverPorts.size()) return true;
  retrieveAeTitle = dicomToolbar->aeTitle;
  Loader()->QueryArchiveSeries(studyUid, retrieveAeTitle, chooser->currentText(), serverAddresses.at(index),
                               serverPorts.at(index));
  // As for a local study, its first series is the chosen one (a double-click then retrieves).
  if (seriesTable && seriesTable->rowCount() > 0) seriesTable->setCurrentCell(0, TSeriesTable::ColDescription);
  return true;
}
