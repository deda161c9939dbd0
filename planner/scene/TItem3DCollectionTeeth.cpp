// TItem3DCollection: the tooth selection dialog ("Tooth Library").  Built once with the
// collection and shown again whenever the main window asks for it; applying it starts the tooth
// placement with the chosen names.

#include "TItem3DCollection.h"

#include "DisconnectSignals.h"
#include "TImplant.h"
#include "TModalRunner.h"
#include "TPlannerServices.h"
#include "TToothSelectionForm.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"

#include <QDialog>
#include <QAbstractButton>
#include <QWidget>

namespace {

// The chart's selection mode for picking any number of teeth.
constexpr int kChartSelectionMode = 2;
constexpr int kChartHeight = 400;
// Placed over the main window's left panel.
constexpr int kDialogX = 260;
constexpr int kDialogY = 107;
constexpr int kDialogWidth = 260;
constexpr int kDialogHeight = 490;

}  // namespace

void TItem3DCollection::BuildToothDialog() {
  toothDialog = new QDialog(PlannerServices().GetMainWindow(), Qt::WindowFlags());
  toothDialogForm = std::make_unique<TToothSelectionForm>();
  toothDialogForm->setupUi(toothDialog);
  toothChart = std::make_unique<TVLMaxillaMandible>();

  TVLButton* cancel = toothDialogForm->cancelButton;
  TVLButton* ok = toothDialogForm->okButton;
  TVLButton::ApplyStyle(cancel);
  TVLButton::ApplyStyle(ok);
  cancel->setText(tr("Cancel"));
  ok->setText(tr("Apply"));

  toothChart->SetSelectionMode(kChartSelectionMode);
  toothChart->BuildChart(toothDialogForm->toothSelectionWidget, 1, QStringList(), &selectedTeeth, 0,
                         0);
  toothDialogForm->toothSelectionWidget->setFixedHeight(kChartHeight);

  // Only these two connections: whatever the form connected by name goes.
  vl::kit::DisconnectOwnSignals(ok);
  vl::kit::DisconnectOwnSignals(cancel);
  connect(cancel, &QAbstractButton::clicked, toothDialog.data(), &QDialog::close);
  connect(ok, &QAbstractButton::clicked, this, &TItem3DCollection::acceptToothSelectionDlg);
}

void TItem3DCollection::DestroyToothDialog() {
  // The chart knows the buttons it built into the dialog: it goes first.
  toothChart.reset();
  delete toothDialog.data();
  toothDialogForm.reset();
}

QDialog* TItem3DCollection::GetToothDialog() const { return toothDialog.data(); }

TVLMaxillaMandible* TItem3DCollection::GetToothChart() const { return toothChart.get(); }

void TItem3DCollection::ShowToothSelectionDialog() {
  // The main window may have taken the dialog with it already.
  if (!toothDialog || !toothChart) return;
  QStringList placed;
  for (const auto& item : items) {
    if (item->GetType() != _TOOTH || item->IsDeleted()) continue;
    if (auto* tooth = dynamic_cast<TImplant*>(item.get())) placed << tooth->GetToothPosition();
  }

  selectedTeeth.clear();
  toothChart->ClearSelection();
  toothChart->Reset();
  toothChart->MarkTeeth(placed, "red");

  TPlannerServices& services = PlannerServices();
  QWidget* mainWindow = services.GetMainWindow();
  toothDialog->setParent(mainWindow, Qt::Dialog | Qt::FramelessWindowHint);
  const QPoint at = mainWindow ? mainWindow->mapToGlobal(QPoint(kDialogX, kDialogY))
                               : QPoint(kDialogX, kDialogY);
  toothDialog->setGeometry(at.x(), at.y(), kDialogWidth, kDialogHeight);

  services.SetToothLibraryButtonChecked(true);
  TModalRunner::ExecDialog(*toothDialog);
  services.SetToothLibraryButtonChecked(false);
}

void TItem3DCollection::acceptToothSelectionDlg() {
  if (toothChart) toothChart->GetSelectedTeeth(&selectedTeeth);
  if (!selectedTeeth.isEmpty()) {
    SetMode(kModeTooth);
    SetPendingNames(selectedTeeth);
  }
  if (toothDialog) toothDialog->close();
}
