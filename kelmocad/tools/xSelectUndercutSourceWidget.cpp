/*
 * Lets the pointer choose a scan model and makes it the document's selection on release.
 * OnMouseMove looks up the object behind the picked actor and remembers it in source, and
 * OnLeftButtonUp uses that up, so a release counts only after a move over a model. Earlier results
 * are kept out by a property that MarkEarlierResult sets on the object itself.
 */
#include "xSelectUndercutSourceWidget.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xInputMode.h"
#include "xPickWidget.h"
#include "xViewWidget.h"
#include "xVisualObject.h"

#include <QObject>

namespace {

// The kind of the scan models an undercut is made from.
constexpr int kModelKind = 0;
constexpr char kEarlierResultProperty[] = "EarlierResult";

}  // namespace

void xSelectUndercutSourceWidget::MarkEarlierResult(xVisualObject& object) {
  object.SetProperty(kEarlierResultProperty, true);
  object.SetPickable(false);
  object.SetVisible(false);
}

bool xSelectUndercutSourceWidget::IsEarlierResult(const xVisualObject& object) {
  return object.GetProperty(kEarlierResultProperty).toBool();
}

QString xSelectUndercutSourceWidget::GetTitle() const { return QObject::tr("Select Object"); }

bool xSelectUndercutSourceWidget::OnMouseMove(int, int, int, int, int, xViewWidget* view, xWidgetHit*) {
  // Cleared first, so each early return below leaves no source from the previous position.
  source = nullptr;
  if (!view || view->GetKind() != 0) return false;
  xInputMode* mode = GetInputMode();
  auto* pick = mode ? dynamic_cast<xPickWidget*>(mode->GetPickWidget()) : nullptr;
  xDocument* document = GetDocument();
  if (!pick || !document) return false;
  vtkActor* actor = pick->GetEventPickActor();
  if (!actor) return false;
  for (const auto& object : document->GetObjects())
    if (object && object->GetActor() == actor && object->GetKind() == kModelKind && !IsEarlierResult(*object)) {
      source = object.get();
      return true;
    }
  return false;
}

bool xSelectUndercutSourceWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  xDocument* document = GetDocument();
  if (!source || !document) return false;
  xDocument::ObjectSelection selection;
  selection.reserve(1000);
  // The source may have left the document since the move, so its address is only compared here and
  // nothing is called on it.
  for (const auto& object : document->GetObjects())
    if (object.get() == source) selection.push_back(object.get());
  // Cleared before the callback runs, so a second release without a move selects nothing.
  source = nullptr;
  // An object that left the document since the move is not selected.
  if (selection.empty()) return false;
  document->SetSelection(selection, nullptr, true);
  if (onSourceSelected) onSourceSelected();
  return false;
}
