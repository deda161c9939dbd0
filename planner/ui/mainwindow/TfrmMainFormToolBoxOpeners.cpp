// The tool boxes the toolbars open through the main window: the panoramic curve's shape panel,
// the CPR report export, the series export, and the 2D items' selection by name.
#include "TfrmMainForm.h"

#include "CPRPanels.h"
#include "ExportCPRToolBoxRunner.h"
#include "MessageBoxes.h"
#include "TCPRToolBox.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TMainFormExportSeriesHost.h"
#include "TSimpleLogger.h"

void TfrmMainForm::OpenCPRToolBox() {
  TCPRToolBox* box = FindCPRToolBox(*this);
  if (!box) {
    AttachCPRPanels(*this);
    box = FindCPRToolBox(*this);
  }
  if (!box) return;
  box->show();
  box->raise();
}

void TfrmMainForm::OpenExportCPRToolBox() {
  const vl::ExportCPRToolBoxRunner& run = vl::GetExportCPRToolBoxRunner();
  if (!run) {
    GlobalLog(QStringLiteral("OpenExportCPRToolBox: the CPR report export is not built in"));
    ShowInformationMessage(tr("The panoramic export is not available in this version."), this);
    return;
  }
  // The cross sections may be placed anywhere along the visible curve.
  const bool curve = tItem3DCollection && tItem3DCollection->GetCurrentCPR();
  double range[2] = {0, 0};
  if (curve) tItem3DCollection->GetCurrentCPRLengthRange(range);
  run(this, curve ? range : nullptr);
}

void TfrmMainForm::OpenExportSeriesBox() { TMainFormExportSeriesHost::OpenPanel(this); }

void TfrmMainForm::ChangeCollection(const QString& name, QObject* /*object*/) {
  if (tItem2DCollection) tItem2DCollection->SelectItemByName(name);
}
