// TfrmMainForm: Undo, Redo and the undo buttons handed over to the CAD module while it exists.

#include "TfrmMainForm.h"

#include "xKelmoCAD.h"

#include <QAbstractButton>
#include <QCoreApplication>

// The module's undo serves while it runs (every guide, tray and CAD step), the planner's elsewhere.
bool TfrmMainForm::CadUndoActive() const { return xKelmoCAD::Instance().RunsGuideTools(); }

void TfrmMainForm::CadUndo() { xKelmoCAD::Instance().Undo(); }

void TfrmMainForm::CadRedo() { xKelmoCAD::Instance().Redo(); }

// The CAD module's steps name themselves in its own words; they are shown translated in the main
// window's context.
void TfrmMainForm::ShowCadUndoState() {
  const xKelmoCAD& cad = xKelmoCAD::Instance();
  if (QAbstractButton* undo = UndoButton("undoBtn")) {
    if (cad.CanUndo()) {
      undo->setEnabled(true);
      undo->setToolTip(tr("Undo") + " " +
                       QCoreApplication::translate("TfrmMainForm", cad.GetUndoText().toUtf8().constData()));
    } else {
      undo->setToolTip(tr("Nothing to Undo"));
      undo->setEnabled(false);
    }
  }
  if (QAbstractButton* redo = UndoButton("redoBtn")) {
    if (cad.CanRedo()) {
      redo->setEnabled(true);
      redo->setToolTip(tr("Redo") + " " +
                       QCoreApplication::translate("TfrmMainForm", cad.GetRedoText().toUtf8().constData()));
    } else {
      redo->setToolTip(tr("Nothing to Redo"));
      redo->setEnabled(false);
    }
  }
}
