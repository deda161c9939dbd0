// TTabContentSleeves: the drill-length dialog of a sleeve row.  It lists the drill lengths the
// row's sleeve offers (millimetres) and sets the one chosen as the implant's drill length, from
// which the sleeve's offset above the implant follows; the plan is checked again.

#include "TTabContentSleeves.h"

#include "BusyCursor.h"
#include "ImplantMath.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TfrmMainForm.h"
#include "Ui_drillLengthDlg.h"

#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QPointer>

void TTabContentSleeves::openLDrillSetting() {
  // The row's button may go with a refill while the dialog runs.
  const QPointer<QObject> from = sender();
  QDialog dialog(frmmainform);
  if (!from || !from->property("rowNum").isValid()) return;
  const int row = from->property("rowNum").toInt();
  QPointer<TImplant> implant;
  {
    BusyCursor busy;
    selectCorrect(from);
    implant = dynamic_cast<TImplant*>(ObjectOf(from));
  }
  Ui_drillLengthDlg form;
  form.setupUi(&dialog);
  form.drillLenCmb->clear();
  if (!implant) return;
  for (double length : implant->GetSleeveDrillLengths()) {
    const double millimetres = implantmath::ModelToMm(length);
    form.drillLenCmb->addItem(DrillLengthText(millimetres), millimetres);
  }
  if (TModalRunner::ExecDialog(dialog) != QDialog::Accepted || !implant) return;
  // An empty list gives 0: no drill length chosen.
  const double millimetres = QLocale::c().toDouble(form.drillLenCmb->currentText());
  implant->SetDrillLength(implantmath::MmToModel(millimetres), 1);
  if (TItem3DCollection* items = Items()) items->CheckCollisions(nullptr, 0);
  if (implant && from) ShowDrillLength(row, implant);
  Redraw();
}
