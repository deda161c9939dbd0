// vtkSMPTools (TBB) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xCrownBridgeSelectAreaWidget.h"

#include "xCADRuntime.h"
#include "xCrownBridgeReconstruction.h"
#include "xDocument.h"
#include "xHeadlightShader.h"
#include "xInputMode.h"
#include "xInteractorStyle.h"
#include "xMeshLabel.h"
#include "xPicker.h"
#include "xReconstructionParam.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <QObject>

#include <algorithm>

namespace {

// Modifier codes add up, as OnMouseWheel shows: Shift 1, Control 3, Alt 5. Each combination has
// its own sum (Shift with Control is 4), so comparing with one code means that key alone.
constexpr int kShift = 1;
constexpr int kControl = 3;

// Every mark in parallel (each value by one task).
template <class Change>
void ForEachMark(vtkUnsignedCharArray* marks, Change change) {
  unsigned char* values = marks->GetPointer(0);
  // Several threads call change at once, so it must depend on nothing but the value it is given.
  vtkSMPTools::For(vtkIdType(0), marks->GetNumberOfValues(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) values[i] = change(values[i]);
  });
  // Writes through the raw pointer go unnoticed by VTK; without this call the mapper would keep
  // the old colours.
  marks->Modified();
}

}  // namespace

xCrownBridgeSelectAreaWidget::xCrownBridgeSelectAreaWidget(xObject* params)
    : xWidget(true),
      title(QObject::tr("Select Area")),
      reconstruction(dynamic_cast<xCrownBridgeReconstruction*>(
          vl::cad::AddressFromParam<xReconstruction>(params, "Reconstruction"))),
      picker(std::make_unique<xPicker>()) {
  const xInputMode* input = GetInputMode();
  const int id = input ? input->GetToolId() : 48;
  areaName = id == 46 ? QStringLiteral("OcclusalArea") : id == 47 ? QStringLiteral("ApproximalArea")
                                                                  : QStringLiteral("PonticArea");
  if (params && params->HasProperty("Label")) title = params->GetProperty("Label").toString();
  // Bound before the early return below, so the button also works without an area object:
  // ResetArea then finds no marks and leaves.
  crownBridgeSelectAreaParams->ResetArea.OnInvoke = [this] { ResetArea(); };
  areaObject = reconstruction ? reconstruction->GetAreaObject(areaName) : nullptr;
  // An object without a mesh counts as none. The brush methods and the destructor test areaObject,
  // and OnViewEvent tests the actor, which stays null on this path.
  if (!areaObject || !areaObject->GetMesh()) {
    areaObject = nullptr;
    return;
  }
  vtkPolyData* mesh = areaObject->GetMesh();
  const std::array<float, 4> own = areaObject->GetColor();
  // Marks 0 and 1 show as the object's own colour and brown. Under the brush they read 100 and
  // 101, which are both green.
  colours = vtkSmartPointer<vtkColorTransferFunction>::New();
  colours->ClampingOn();
  colours->AddRGBPoint(0, own[0], own[1], own[2]);
  colours->AddRGBPoint(1, 69 / 255.0, 54 / 255.0, 46 / 255.0);
  colours->AddRGBPoint(kHighlight, 0, 1, 0);
  colours->AddRGBPoint(kHighlight + 1, 0, 1, 0);
  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(mesh);
  mapper->SetLookupTable(colours);
  // By default VTK takes unsigned char scalars as finished colours; this mode sends the marks
  // through the table instead.
  mapper->SetColorModeToMapScalars();
  mapper->UseLookupTableScalarRangeOn();
  mapper->SetScalarModeToUsePointData();
  mapper->ScalarVisibilityOn();
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  SetHeadlightShader(actor);
  actor->GetProperty()->SetColor(own[0], own[1], own[2]);
  actor->SetUserTransform(areaObject->GetTransform());
  picker->AddActor(actor);
  // The reconstruction's own array: painting writes straight into its marks.
  if (vtkUnsignedCharArray* marks = reconstruction->GetAreaScalars(areaName)) {
    mesh->GetPointData()->AddArray(marks);
    // The mapper reads the active point scalars, so adding the array alone would not colour the
    // mesh.
    mesh->GetPointData()->SetActiveScalars(marks->GetName());
  }
  // The gather gets the transform the overlay is drawn with, so the brush size holds in world
  // units for a scaled object too.
  gather.Build(mesh, areaObject->GetTransform());
  if (xDocument* document = GetDocument())
    for (const auto& object : document->GetObjects())
      if (object) SetObjectOpacity(object.get(), object.get() == areaObject ? 1.0 : 0.5);
}

xCrownBridgeSelectAreaWidget::~xCrownBridgeSelectAreaWidget() {
  if (!areaObject) return;
  // Must run while the mesh still carries the array, because Marks finds it there by name. The
  // array outlives this tool, and the reconstruction would otherwise be left with values such as
  // 101 in place of 1.
  ClearBrushHighlight();
  areaObject->GetMesh()->GetPointData()->RemoveArray(areaName.toLatin1().constData());
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(actor);
  if (reconstruction) reconstruction->UpdateDisplay(1, reconstruction->GetWizardStep());
}

// Null without an area object, without an array of that name, or when that array holds another
// value type. Callers take null as nothing to paint.
vtkUnsignedCharArray* xCrownBridgeSelectAreaWidget::Marks() const {
  if (!areaObject) return nullptr;
  return vtkUnsignedCharArray::SafeDownCast(
      areaObject->GetMesh()->GetPointData()->GetArray(areaName.toLatin1().constData()));
}

void xCrownBridgeSelectAreaWidget::RenderViews() const {
  if (xViewLayout* layout = GetViewLayout()) layout->RenderViews(nullptr);
}

// Turns 101 back into 1 and 100 into 0 and leaves smaller values alone, so calling it twice does
// no harm. It also settles a stroke, since BrushAt writes painted marks with the offset still on.
void xCrownBridgeSelectAreaWidget::ClearBrushHighlight() {
  if (vtkUnsignedCharArray* marks = Marks())
    ForEachMark(marks, [](unsigned char v) { return v >= kHighlight ? static_cast<unsigned char>(v - kHighlight) : v; });
}

void xCrownBridgeSelectAreaWidget::ResetArea() {
  vtkUnsignedCharArray* marks = Marks();
  if (!marks) return;
  ForEachMark(marks, [](unsigned char) { return static_cast<unsigned char>(0); });
  RenderViews();
}

// With the left button held, the footprint becomes 101, or 100 with Control alone, which the next
// clearing turns into 1 or 0. While hovering, a mark of 1 becomes 101 and returns to 1, so nothing
// is lost.
void xCrownBridgeSelectAreaWidget::BrushAt(vtkIdType seed, int modifiers) {
  vtkUnsignedCharArray* marks = Marks();
  if (!marks) return;
  gather.Gather(seed, 0.5 * double(crownBridgeSelectAreaParams->ToolSize.GetValue()), footprint);
  unsigned char* values = marks->GetPointer(0);
  const vtkIdType count = marks->GetNumberOfValues();
  for (vtkIdType point : footprint) {
    // The array may hold fewer values than the mesh has points; such points are skipped and the
    // rest are still painted.
    if (point >= count) continue;
    if (leftPressed)
      values[point] = modifiers == kControl ? kHighlight : kHighlight + 1;
    else if (values[point] < kHighlight)
      values[point] = static_cast<unsigned char>(values[point] + kHighlight);
  }
  marks->Modified();
}

bool xCrownBridgeSelectAreaWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  // The old footprint goes first on every path, so the green never stays behind when the pointer
  // leaves the object or the view.
  ClearBrushHighlight();
  if (!view || view->GetKind() != 0) {
    RenderViews();
    return false;
  }
  if (rightPressed || middlePressed) return false;
  // A negative pick result is a miss. Rendering here shows the footprint cleared above as gone.
  if (!areaObject || picker->Pick(x, y, view) < 0 || !Marks()) {
    RenderViews();
    return false;
  }
  double world[3];
  picker->GetPickPosition(world);
  BrushAt(areaObject->FindClosestPoint(world, true), modifiers);
  RenderViews();
  return true;
}

bool xCrownBridgeSelectAreaWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Set before the move is replayed, so a click without a drag already paints one footprint.
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xCrownBridgeSelectAreaWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  return false;
}

bool xCrownBridgeSelectAreaWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xCrownBridgeSelectAreaWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

bool xCrownBridgeSelectAreaWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  if (modifiers != kShift) return false;
  xCrownBridgeSelectAreaParams& p = *crownBridgeSelectAreaParams;
  // Each wheel unit moves the size by two steps: with a step of 0.5, a delta of 1 adds 1.0. The
  // result is held between the minimum and the maximum.
  const float size =
      std::clamp(p.ToolSize.GetValue() + 2.0f * float(delta) * p.ToolSize.GetStep(), p.ToolSize.GetMin(), p.ToolSize.GetMax());
  if (p.ToolSize.Set(size)) emit p.NotifyToolSizeChanged();
  // The footprint follows the new size at once.
  if (view && view->GetInteractorStyle())
    if (vtkRenderWindowInteractor* interactor = view->GetInteractorStyle()->GetInteractor()) {
      const int* at = interactor->GetEventPosition();
      const int code = (interactor->GetShiftKey() ? kShift : 0) + (interactor->GetControlKey() ? kControl : 0) +
                       (interactor->GetAltKey() ? 5 : 0);
      // Replays a move at the resting pointer. With the left button held, this paints the resized
      // footprint too.
      OnMouseMove(at[0], at[1], at[0], at[1], code, view, nullptr);
    }
  return true;
}

void xCrownBridgeSelectAreaWidget::OnViewEvent(xViewWidget* view, int code) {
  if (actor && view && view->GetKind() == 0 && (code == kViewShown || code == kViewUpdated)) view->AddPropPlain(actor, 1);
}
