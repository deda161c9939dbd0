// TObject3DCollection: the context handling of a press that reaches an object from outside the
// views (the object tree of the groups panel).

#include "TObject3DCollection.h"

#include "ConfirmDialog.h"
#include "TObject3D.h"
#include "TPlannerServices.h"

#include <QMessageBox>
#include <QMouseEvent>

void TObject3DCollection::HandleObjectContextMenu(TObject3D* object, QMouseEvent* event, TWidget2D* view) {
  if (!object || !event || IndexOf(object) < 0) return;
  const int choice = object->ContextMenuEvent(event, view);
  // The menu may have run a long while: the object must still be ours before it is deleted.
  if (IndexOf(object) < 0) return;
  if (choice == TObject3D::kMenuDeleteObject) {
    AskDeleteItem(object, view);
  } else if (choice == TObject3D::kMenuDeletePoint) {
    object->SetMenuChoice(0);
    // Which point is meant needs the view the press came from.
    if (!view) return;
    TPlannerServices& services = PlannerServices();
    const int answer = ShowConfirmDialog(services.GetMainWindow(), tr("Delete"),
                                         tr("Do you want to delete this point?"),
                                         QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    const int undo = services.StartUndoOperation(object, "Delete Point", 0);
    object->DeletePointAtMouse(event, view);
    services.EndUndoOperation(undo, 0);
  }
}
