/*
 * Runs the object editing page as a cycle of show, choose, edit and hide. Showing the page queues
 * the chooser; a choice goes to EditObject, which records the visibility of the other objects,
 * hides them and puts up the panel. Hiding the page removes the panel and applies the recorded
 * states. The visibility map, keyed by object id, links the two halves.
 */
#include "TEditObjectWizard.h"

#include "TModelEditWidget.h"
#include "TSelectObjectToEditWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tells a cancelled choice from a document with nothing to choose; no document counts as having no
// mesh objects.
bool HasMeshObjects() {
  xDocument* document = GetDocument();
  if (!document) return false;
  for (const std::shared_ptr<xVisualObject>& object : document->GetVisualObjects())
    if (dynamic_cast<xMeshLabel*>(object.get())) return true;
  return false;
}

// Callers set all their objects first and then call this once, so listeners get one notice for the
// whole batch.
void FireObjectsChanged() {
  if (xDocumentState* state = GetDocumentState()) state->FireObjectsChanged(nullptr, kObjectsReplaced, -1);
}

}  // namespace

TEditObjectWizard::TEditObjectWizard(QWidget* parent)
    : TCADWizard(parent, 36, "TEditObjectWizard", QT_TRANSLATE_NOOP("TEditObjectWizard", "Edit Object"), false) {
  auto* items = new QFrame(this);
  items->setObjectName(QStringLiteral("frmItems"));
  items->setFrameShape(QFrame::NoFrame);
  itemsLayout = new QVBoxLayout(items);
  itemsLayout->setObjectName(QStringLiteral("frmItemsLayout"));
  itemsLayout->setSpacing(10);
  itemsLayout->setContentsMargins(0, 0, 10, 10);
  // Below the title, above the stretch that keeps the controls at the top.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(1, items);
}

TEditObjectWizard::~TEditObjectWizard() = default;

void TEditObjectWizard::showEvent(QShowEvent* event) {
  TCADWizard::showEvent(event);
  // Spontaneous events come from the window system, as when a minimized window is restored.
  // Without this return the user would be asked to choose again.
  if (event->spontaneous()) return;
  if (QLabel* title = GetStepTitleLabel()) title->setText(QCoreApplication::translate("QObject", "Edit Object"));
  // The chooser runs once the page is up, outside the show handling of the layout switch.
  QTimer::singleShot(0, this, [this] {
    // The page can be hidden between the show event and this queued call; a chooser would then
    // come up for a page that is gone.
    if (!isVisible()) return;
    TSelectObjectToEditWidget chooser(window());
    xMeshLabel* chosen = chooser.ChooseObject();
    if (!chosen) {
      // Going straight back without a word would look like a button that does nothing.
      if (!HasMeshObjects()) {
        auto* box = new QMessageBox(QMessageBox::Information, tr("Edit Object"),
                                    tr("There is no mesh object to edit. Import one first."), QMessageBox::Ok,
                                    window());
        box->setObjectName(QStringLiteral("msgNoObjectToEdit"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the box lives on the heap and deletes itself on closing,
        // while chooserCancelled goes out without waiting for it.
        box->open();
      }
      emit chooserCancelled();
      return;
    }
    EditObject(chosen);
  });
}

void TEditObjectWizard::hideEvent(QHideEvent* event) {
  // Minimizing the window also sends a hide event, but a spontaneous one: panel and hidden objects
  // then stay as they are.
  if (!event->spontaneous()) {
    RemovePanel();
    RestoreVisibility();
  }
  TCADWizard::hideEvent(event);
}

void TEditObjectWizard::EditObject(xMeshLabel* label) {
  // The old panel goes first in both cases, so there is never more than one in the layout.
  RemovePanel();
  if (!label) {
    RestoreVisibility();
    return;
  }
  if (xDocument* document = GetDocument()) {
    for (const std::shared_ptr<xVisualObject>& object : document->GetVisualObjects()) {
      if (object.get() == label) continue;
      // Keyed by id and not by pointer, so an object deleted during editing is simply not found on
      // restoring.
      visibility[object->GetId()] = object->IsVisible();
      object->SetVisible(false, false, nullptr);
    }
  }
  label->SetVisible(true, false, nullptr);
  label->SetOpacity(1.0, false, nullptr);
  FireObjectsChanged();
  // Created without a parent; addWidget gives it to the items frame, which owns it from then on.
  editPanel = new TModelEditWidget(label, nullptr);
  itemsLayout->addWidget(editPanel);
}

void TEditObjectWizard::RemovePanel() {
  if (!editPanel) return;
  itemsLayout->removeWidget(editPanel);
  delete editPanel;
  // Cleared so that GetEditPanel returns no dangling pointer and a second RemovePanel does
  // nothing.
  editPanel = nullptr;
}

void TEditObjectWizard::RestoreVisibility() {
  // Checked before the document is asked for, since the page may be hidden when the application
  // object does not exist.
  if (!xKelmoCAD::Instance().IsCreated()) return;
  xDocument* document = GetDocument();
  if (!document || visibility.empty()) return;
  for (const auto& [id, visible] : visibility)
    if (xVisualObject* object = document->FindObject(id)) object->SetVisible(visible, false, nullptr);
  FireObjectsChanged();
}
