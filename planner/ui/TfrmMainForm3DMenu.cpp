// The 3D view's context menus seen from the main window: a right click on a planning object
// opens the object's own menu, anywhere else the view's menu; the view's entries that belong to
// the main window run here.

#include "TfrmMainForm.h"

#include "ConfirmDialog.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TPresenter3D.h"
#include "TWidget3D.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>

#include <vtkActor.h>

namespace {

// In the project manager's layout a nerve's tube is part of the scene, not something to edit.
constexpr int kLayoutProjectManager = 26;

}  // namespace

void TfrmMainForm::Show3DContextMenu(const TWidget3DPress& press) {
  if (!view3D_) return;
  auto* actor = vtkActor::SafeDownCast(press.prop);
  if (actor && tItem3DCollection) {
    int part = 0;
    TObject3D* item = tItem3DCollection->FindImplantByPart(actor, &part);
    if (!item && GetLayoutType() != kLayoutProjectManager) {
      item = tItem3DCollection->FindNerveByActor(actor);
    }
    if (item) {
      QMouseEvent click(QEvent::MouseButtonRelease, QPointF(press.position),
                        QPointF(press.globalPosition), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
      if (item->ContextMenuEvent(&click, nullptr) == TObject3D::kMenuDeleteObject) {
        ConfirmDeletion(item);
      }
      return;
    }
  }
  view3D_->ShowContextMenu(press.globalPosition);
}

void TfrmMainForm::ConfirmDeletion(TObject3D* item) {
  // The same question (and translation) as a deletion from a 2D view's object menu.
  const int answer = ShowConfirmDialog(
      this, QCoreApplication::translate("TObject3DCollection", "Delete"),
      QCoreApplication::translate("TObject3DCollection", "Do you want to delete this object?"),
      QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes) {
    item->SetMenuChoice(0);
    return;
  }
  tItem3DCollection->DeleteItemByPointer(item);
  Draw(nullptr);
}

bool TfrmMainForm::Is3DMenuCommandAvailable(T3DMenuCommand command) {
  switch (command) {
    case T3DMenuCommand::ResetViewOrientation:
      return presenter3D_ != nullptr;
    case T3DMenuCommand::CutScanWizard:
    case T3DMenuCommand::SurgicalGuideWizard:
    case T3DMenuCommand::TrayWizard:
      break;
  }
  return false;
}

void TfrmMainForm::Run3DMenuCommand(T3DMenuCommand command) {
  if (!Is3DMenuCommandAvailable(command)) return;
  if (command == T3DMenuCommand::ResetViewOrientation) ResetViewOrientation();
}

bool TfrmMainForm::IsCurrentPanoramicCurveMaxilla() {
  return tItem3DCollection && tItem3DCollection->IsCurrentCPRMaxilla();
}

void TfrmMainForm::ResetViewOrientation() {
  if (tItem3DCollection) tItem3DCollection->GetViewAlignedImplant(1);
  if (!presenter3D_) return;
  presenter3D_->SetFrontalView(1, true);
  presenter3D_->RenderHighQuality();
}
