// TImplant: selection and emphasis, the navigation buttons, the sleeve annotation of the guide
// view, and which part a pick in the 3D view hit.

#include "TImplant.h"

#include "TCurveVTK.h"
#include "TImplantVTK.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TItemNaviButtons.h"
#include "TNaviButtons.h"
#include "TRenderWindow.h"
#include "TRingSurface.h"
#include "TSimpleLogger.h"
#include "TViewAnnotation.h"
#include "TWidget3D.h"
#include "xSleeveAnnotation.h"

#include <vtkActor.h>
#include <vtkBoxWidget2.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

int TImplant::GetPickedPart(const vtkProp* actor) const {
  if (!body || !actor) return kPickNone;
  const auto is = [actor](const TPolyObjectVTK* mesh) {
    return mesh && static_cast<const vtkProp*>(mesh->GetActor()) == actor;
  };
  if (is(body.get())) return kPickBody;
  for (const auto& tube : centerlines) {
    if (tube && static_cast<const vtkProp*>(tube->GetActor()) == actor) return kPickCenterline;
  }
  if (is(parts[kAbutment].get())) return kPickAbutment;
  if (is(parts[kScanAbutment].get())) return kPickScanAbutment;
  if (is(parts[kSleeve].get()) || is(parts[kSleeveShape].get())) return kPickSleeve;
  if (is(parts[kSafetyZone].get())) return kPickSafetyZone;
  if (is(parts[kSecondaryAbutment].get())) return kPickSecondaryAbutment;
  if (is(parts[kHealingCap].get())) return kPickHealingCap;
  return kPickNone;
}

void TImplant::SetSelected(int value) {
  TItem3D::SetSelected(value);
  // The colours show the selection; the centerline tubes follow them.
  ApplyPartColours(color);
  RequestRender();
  TPlannerServices& services = PlannerServices();
  TRenderWindow* window = services.GetRenderWindow();
  TWidget3D* view3D = services.GetMain3DView();
  const bool inMainView = window && renderer && window->GetRenderer() == renderer;
  vtkBoxWidget2* boxWidget = GetBoxWidget();
  if (value) {
    // A tooth or an imported implant is moved by its box: the 3D view's box tool takes over,
    // unless a render is under way (switching tools then would start another one inside it).
    if (boxWidget && IsEnabled() && window && !window->IsBusy()) services.Set3DToolMode(1);
    // The 3D view's value label belongs to the selected object of the main view.
    if (inMainView) Show3DIndicator(1);
    if (!GetNaviButtons()) CreateNaviButtons();
    // A sleeve annotation describes the implant selected before.
    if (view3D) view3D->DeleteSleeveAnnotation();
  } else {
    // The box's handles and the navigation buttons belong to the selection: they go with it.
    if (boxWidget) boxWidget->EnabledOff();
    SetNaviButtons(nullptr);
    if (services.IsImplantLayout() && services.IsGuideView() && parts[kSleeveShape]) {
      parts[kSleeveShape]->SetVisible(1);
    }
  }
  // The guide view shows the selected implant's sleeve either measured (the annotation) or as
  // the sleeve shape the guide is cut with, as its check box says.
  if (value && services.IsImplantLayout() && services.IsGuideView() && parts[kSleeve] && inMainView) {
    const bool annotate = services.IsSleeveAnnotationChecked();
    if (annotate) {
      ShowSleeveAnnotation(view3D);
    } else if (view3D) {
      view3D->DeleteSleeveAnnotation();
    }
    if (parts[kSleeveShape]) parts[kSleeveShape]->SetVisible(annotate ? 0 : 1);
  }
  services.ImplantSelectionChanged(this, value);
}

void TImplant::CreateNaviButtons() {
  auto buttons = std::make_unique<TItemNaviButtons>();
  connect(buttons->GetButtons(), &TNaviButtons::naviButtonSignal, this, &TImplant::naviButtonPressed);
  connect(buttons->GetButtons(), &TNaviButtons::naviRotationSignal, this, &TImplant::naviRotationMoved);
  connect(buttons->GetButtons(), &TNaviButtons::undoStepRequested, this, &TImplant::OpenNaviUndoStep);
  SetNaviButtons(std::move(buttons));
}

// ---- the sleeve annotation ---------------------------------------------------------------------

namespace {

// The view's annotation: the dimensioned sleeve and the placement it is drawn at.  The view
// calls RemoveFromRenderer before it deletes it; the annotation's own destructor takes its props
// out of the renderer it was added to.
class SleeveViewAnnotation : public TViewAnnotation {
 public:
  SleeveViewAnnotation(std::unique_ptr<xSleeveAnnotation> drawing, vtkSmartPointer<vtkActor> placement)
      : drawing(std::move(drawing)), placement(std::move(placement)) {}
  void AddToRenderer(vtkRenderer* target) override {
    if (drawing) drawing->AddToRenderer(target);
  }
  void RemoveFromRenderer(vtkRenderer*) override { drawing.reset(); }

 private:
  std::unique_ptr<xSleeveAnnotation> drawing;
  vtkSmartPointer<vtkActor> placement;
};

// Segments around the annotated sleeve.
constexpr int kAnnotationSegments = 180;
// The annotation's arrow and label size.
constexpr double kAnnotationSize = 5.0;
// The centerline tubes' opacity beside the annotation, percent.
constexpr int kAnnotatedOpacity = 30;

}  // namespace

void TImplant::ShowSleeveAnnotation(TWidget3D* view, vtkRenderer* viewport) {
  if (!view && !viewport) return;
  if (view) view->DeleteSleeveAnnotation();
  if (viewport) viewportAnnotation.reset();
  if (!body || !parts[kSleeve]) return;
  const bool pin = IsFixationPin();
  // A pin's sleeve has no head, lip or flat.
  const double lip = pin ? 0 : guideLipHeight;
  const double cut = pin ? 0 : guideCutSize;
  const double head = pin ? 0 : 2 * guideHexagonRadius;
  const double length = sleeveLength;
  const double outer = 2 * sleeveOuterRadius, inner = 2 * sleeveInnerRadius;
  const double implantLength = body->GetLength();
  const double total = pin ? length + sleeveOffset : implantLength + length + sleeveOffset;
  QString error;
  vtkSmartPointer<vtkPolyData> solid =
      BuildSleeveSolid(length, head, outer, inner, lip, cut, kAnnotationSegments, &error);
  if (!solid) {
    GlobalLog("Sleeve annotation not built: " + error);
    return;
  }
  // The ring sits on the sleeve, turned end for end: its foot (z = 0) at the sleeve's upper end.
  double bounds[6] = {0, 0, 0, 0, 0, length};
  if (vtkPolyData* tube = parts[kSleeve]->GetPolyData()) tube->GetBounds(bounds);
  auto placement = vtkSmartPointer<vtkActor>::New();
  auto transform = vtkSmartPointer<vtkTransform>::New();
  transform->SetMatrix(parts[kSleeve]->GetActor()->GetMatrix());
  transform->RotateX(180);
  transform->Translate(0, 0, -bounds[5]);
  placement->SetUserTransform(transform);
  if (parts[kSleeveShape]) parts[kSleeveShape]->SetVisible(0);
  // A negative offset selects the pin's layout.
  const double offset = pin ? -(sleeveOffset + implantLength) : sleeveOffset;
  auto drawing = std::make_unique<xSleeveAnnotation>(solid, placement, pin ? sleeveOffset : lip,
                                                     std::fabs(head), outer, length, offset, inner,
                                                     total, kAnnotationSize);
  auto annotation = std::make_unique<SleeveViewAnnotation>(std::move(drawing), placement);
  if (viewport) {
    annotation->AddToRenderer(viewport);
    viewportAnnotation = std::move(annotation);
    return;
  }
  view->SetSleeveAnnotation(std::move(annotation));
  opacity = kAnnotatedOpacity;
  UpdateCenterlineTubes();
  RequestRender();
}

void TImplant::SetEnabled(int value) {
  TItem3D::SetEnabled(value);
  vtkBoxWidget2* boxWidget = GetBoxWidget();
  if (value || !boxWidget) return;
  // A locked object cannot be moved by its box either.
  boxWidget->EnabledOff();
  RequestRender();
}

void TImplant::SetHighlighted(int value) {
  TItem3D::SetHighlighted(value);
  ApplyPartColours(color);
  RequestRender();
}
