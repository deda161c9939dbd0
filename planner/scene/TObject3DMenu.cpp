// TObject3D: the context menu and its actions.

#include "TObject3D.h"

#include "TModalRunner.h"
#include "TObjectType.h"
#include "TPlannerServices.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QVariant>

namespace {

const char kMenuStyle[] =
    "QMenu { background-color: black; color: white; } QMenu::item::selected {background-color: "
    "gray; color: white;} QMenu::separator { height: 1px; background: gray; margin-left: 5px; "
    "margin-right: 3px; margin-down: 3px; margin-up: 3px;} ";

// Layouts whose editing the menu follows.
constexpr int kLayoutCurveDrawing = 16;
constexpr int kLayoutNerveEditing = 17;

}  // namespace

// The action is a child of this object, so Qt deletes it along with the object. The data string is
// the command popupTriggered compares, and the property must hold a QObject pointer because it is
// read back as that type.
QAction* TObject3D::NewMenuAction(const QString& text, const QString& data) {
  auto* action = new QAction(text, this);
  action->setData(data);
  action->setProperty("objectpointer", QVariant::fromValue(static_cast<QObject*>(this)));
  return action;
}

// Anything but a right click, and any spacer, gives 0 without opening a menu. contextMenu must
// exist here: BuildContextMenu accepts null, but the call after it dereferences the pointer. The
// result is the choice stored by popupTriggered.
int TObject3D::ContextMenuEvent(QMouseEvent* event, TWidget2D*) {
  if (!event || event->button() != Qt::RightButton || type == _SPACER) return 0;
  BuildContextMenu(event, nullptr, contextMenu.get());
  TModalRunner::ExecMenu(*contextMenu, event->screenPos().toPoint());
  return menuChoice;
}

// Fills the menu afresh on each call, because the entries depend on the object's type and on the
// current layout.
void TObject3D::BuildContextMenu(QMouseEvent*, void*, QMenu* menu) {
  if (!menu) return;
  menu->clear();
  QString deleteText;
  switch (type) {
    case _NERVE:
      deleteText = tr("Delete Nerve");
      break;
    case _IMPLANT:
      deleteText = tr("Delete Implant");
      break;
    case _TOOTH:
      deleteText = tr("Delete Tooth");
      break;
    default:
      deleteText = tr("Delete Object");
      break;
  }
  menu->setStyleSheet(kMenuStyle);

  // The actions belong to the object, so clearing the menu keeps them for the next time.
  if (!deleteAction) deleteAction = NewMenuAction(deleteText, "deleteobject");
  // The action is reused, so its text is set each time in case the type has changed since it was
  // created.
  deleteAction->setText(deleteText);
  menu->addAction(deleteAction);
  menu->addSeparator();

  const int layout = PlannerServices().GetLayoutType();
  // A nerve offers "Edit Nerve" in every layout but 17; in layout 17 it offers "Delete Point"
  // instead.
  if (type == _NERVE && layout != kLayoutNerveEditing) {
    if (!editNerveAction) editNerveAction = NewMenuAction(tr("Edit Nerve"), "editnerve");
    menu->addAction(editNerveAction);
  }
  // A plain curve can lose points in any layout, a CPR curve only in layout 16.
  if ((type == _CPR_CURVE && layout == kLayoutCurveDrawing) || type == _CURVE ||
      (type == _NERVE && layout == kLayoutNerveEditing)) {
    if (!deletePointAction) deletePointAction = NewMenuAction(tr("Delete Point"), "deletepoint");
    menu->addAction(deletePointAction);
  }
}

// Turns the action's command string into menuChoice, which ContextMenuEvent returns. Only the two
// delete commands change it.
void TObject3D::popupTriggered(QAction* action) {
  if (!action) return;
  const QString data = action->data().toString();
  QObject* object = action->property("objectpointer").value<QObject*>();
  if (!object) return;
  if (data == "deleteobject") {
    menuChoice = kMenuDeleteObject;
  } else if (data == "deletepoint") {
    menuChoice = kMenuDeletePoint;
  }
}
