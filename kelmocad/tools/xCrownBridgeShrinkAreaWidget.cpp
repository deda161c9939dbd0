// vtkSMPTools (TBB) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>

#include "xCrownBridgeShrinkAreaWidget.h"

#include "xCADRuntime.h"
#include "xColor.h"
#include "xBaseShrink.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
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
#include <vtkUnsignedCharArray.h>

#include <QObject>

#include <algorithm>
#include <string>

namespace {

// Codes of single keys; held keys are summed, so Shift with Control gives 4 and matches neither
// constant.
constexpr int kShift = 1;
constexpr int kControl = 3;
constexpr const char* kAreas = "ShrinkAreas";

// Every mark in parallel (each value by one task).
template <class Change>
void ForEachMark(vtkUnsignedCharArray* marks, Change change) {
  // The marks are changed in place in the shrink's own array, with no copy to write back. An empty
  // array gives an empty range and the loop does nothing.
  unsigned char* values = marks->GetPointer(0);
  vtkSMPTools::For(vtkIdType(0), marks->GetNumberOfValues(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) values[i] = change(values[i]);
  });
  marks->Modified();
}

}  // namespace

// Reads the bag once and builds one item per usable shrink: a label for picking, a mapper and an
// actor over its source mesh. A missing count reads as 0 and leaves a tool without items.
xCrownBridgeShrinkAreaWidget::xCrownBridgeShrinkAreaWidget(xObject* params, bool undo)
    : xWidget(undo),
      colours(vtkSmartPointer<vtkColorTransferFunction>::New()),
      title(QObject::tr("Define Shrink Area")),
      picker(std::make_unique<xPicker>()) {
  const int count = params ? params->GetProperty("NumberOfShrinks").toInt() : 0;
  if (params && params->HasProperty("AreaType")) areaType = params->GetProperty("AreaType").toInt();
  if (params && params->HasProperty("Label")) title = params->GetProperty("Label").toString();
  crownBridgeShrinkAreaParams->ResetArea.OnInvoke = [this] { ResetArea(); };
  colours->ClampingOn();
  for (int i = 0; i < count; ++i) {
    const std::string name = "Shrink_" + std::to_string(i);
    auto* shrink = vl::cad::AddressFromParam<xBaseShrink>(params, name.c_str());
    // Skipped shrinks leave no gap, so an item's index can differ from its number in the bag: if
    // Shrink_0 has no source mesh, Shrink_1 becomes item 0.
    if (!shrink || !shrink->GetSourceMesh()) continue;
    Item item;
    item.shrink = shrink;
    vtkPolyData* mesh = shrink->GetSourceMesh();
    // The label lets a pick be traced back to its item. The picker gets its raw pointer, which
    // stays valid when the item moves into the vector, because the label itself lives on the heap.
    item.label = std::make_unique<xMeshLabel>(QStringLiteral("Temp"), shrink->GetSourceObjectType(), -1, mesh, true);
    const xColor own = GetDefaultObjectColor(shrink->GetSourceObjectType());
    // One table serves all items, so it is filled once, and the colour of mark 0 is that of the
    // first usable shrink. The last two points keep 100 to 102 green.
    if (items.empty()) {
      colours->AddRGBPoint(0, own.r, own.g, own.b);
      colours->AddRGBPoint(1, 1, 0, 0);
      colours->AddRGBPoint(2, 69 / 255.0, 54 / 255.0, 46 / 255.0);
      colours->AddRGBPoint(kHighlight, 0, 1, 0);
      colours->AddRGBPoint(kHighlight + 2, 0, 1, 0);
    }
    item.mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    item.mapper->SetInputData(mesh);
    item.mapper->SetLookupTable(colours);
    // Without this mode VTK would read the unsigned char marks as colours and not look them up in
    // the table.
    item.mapper->SetColorModeToMapScalars();
    item.mapper->UseLookupTableScalarRangeOn();
    item.mapper->SetScalarModeToUsePointData();
    item.mapper->ScalarVisibilityOn();
    item.actor = vtkSmartPointer<vtkActor>::New();
    item.actor->SetMapper(item.mapper);
    SetHeadlightShader(item.actor);
    item.actor->GetProperty()->SetColor(own.r, own.g, own.b);
    // The shrink's own array: painting writes straight into its marks.
    if (vtkUnsignedCharArray* marks = shrink->GetShrinkAreas()) {
      // The name must be set before the array is added, as activating it here and removing it in
      // the destructor both go by name.
      marks->SetName(kAreas);
      mesh->GetPointData()->AddArray(marks);
      mesh->GetPointData()->SetActiveScalars(kAreas);
    }
    picker->AddActor(item.actor, item.label.get());
    items.push_back(std::move(item));
  }
}

xCrownBridgeShrinkAreaWidget::~xCrownBridgeShrinkAreaWidget() {
  // The marks belong to the shrinks and outlive the tool, so the offsets must come off now, or a
  // mark of 2 could stay behind as 102.
  ClearBrushHighlight();
  // The picker was given raw pointers to the labels, so it goes before the items that own them.
  picker.reset();
  xViewLayout* layout = GetViewLayout();
  for (Item& item : items) {
    // The shrink keeps its array; the source mesh only stops carrying it.
    if (item.shrink->GetShrinkAreas()) item.shrink->GetSourceMesh()->GetPointData()->RemoveArray(kAreas);
    if (layout) layout->RemovePropFromAllViews(item.actor);
  }
}

// Besides a missing array, one whose length differs from the mesh's point count gives null, so
// painting is refused on marks that do not fit the mesh. The index is not checked here; callers do
// that first.
vtkUnsignedCharArray* xCrownBridgeShrinkAreaWidget::Marks(size_t i) const {
  vtkUnsignedCharArray* marks = items[i].shrink->GetShrinkAreas();
  if (!marks || marks->GetNumberOfValues() != items[i].shrink->GetSourceMesh()->GetNumberOfPoints()) return nullptr;
  return marks;
}

// Goes through the document state when there is one, so the scene is notified as well; the plain
// view layout is the fallback.
void xCrownBridgeShrinkAreaWidget::RenderViews() const {
  if (xDocumentState* state = GetDocumentState())
    state->RenderAndNotifyScene(nullptr);
  else if (xViewLayout* layout = GetViewLayout())
    layout->RenderViews(nullptr);
}

// Works on the shrinks' arrays directly and not through Marks, so the offsets come off even where
// the length no longer fits the mesh.
void xCrownBridgeShrinkAreaWidget::ClearBrushHighlight() {
  for (size_t i = 0; i < items.size(); ++i)
    if (vtkUnsignedCharArray* marks = items[i].shrink->GetShrinkAreas())
      ForEachMark(marks, [](unsigned char v) { return v >= kHighlight ? static_cast<unsigned char>(v - kHighlight) : v; });
}

void xCrownBridgeShrinkAreaWidget::ResetArea() {
  // A shrink without marks has nothing to clear: the shrinks after it still are.
  for (const Item& item : items)
    if (vtkUnsignedCharArray* marks = item.shrink->GetShrinkAreas())
      ForEachMark(marks, [](unsigned char) { return static_cast<unsigned char>(0); });
  RenderViews();
}

// An index past the items or a shrink without fitting marks does nothing. The seed must be a point
// of that shrink's source mesh.
void xCrownBridgeShrinkAreaWidget::BrushAt(size_t i, vtkIdType seed, int modifiers) {
  vtkUnsignedCharArray* marks = i < items.size() ? Marks(i) : nullptr;
  if (!marks) return;
  Item& item = items[i];
  // Nothing here builds the gather again, so the points and edges of the source mesh are taken to
  // stay the same while the tool lives.
  if (!item.gather) {
    item.gather = std::make_unique<xEdgeDistanceGather>();
    item.gather->Build(item.shrink->GetSourceMesh());
  }
  // The tool size is a diameter: a size of 3 reaches 1.5 along the edges from the seed.
  item.gather->Gather(seed, 0.5 * double(crownBridgeShrinkAreaParams->ToolSize.GetValue()), footprint);
  unsigned char* values = marks->GetPointer(0);
  const vtkIdType count = marks->GetNumberOfValues();
  // The stroke is written with the offset on, so it shows green at once. Area type 2 gives 102,
  // which the next clearing turns into 2; Control alone gives 100, which becomes 0.
  const unsigned char paint = static_cast<unsigned char>(kHighlight + (modifiers == kControl ? 0 : areaType));
  for (vtkIdType point : footprint) {
    if (point >= count) continue;
    // Hovering skips values that already carry the offset. Adding it twice would make 201 out of
    // 1, and one clearing would leave 101.
    if (leftPressed)
      values[point] = paint;
    else if (values[point] < kHighlight)
      values[point] = static_cast<unsigned char>(values[point] + kHighlight);
  }
  marks->Modified();
}

bool xCrownBridgeShrinkAreaWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  ClearBrushHighlight();
  if (!view || view->GetKind() != 0) {
    RenderViews();
    return false;
  }
  // The footprint is already cleared here, so none is drawn while the right or middle button is
  // held.
  if (rightPressed || middlePressed) return false;
  auto* label = picker->Pick(x, y, view) >= 0 ? dynamic_cast<xMeshLabel*>(picker->GetPickedObject()) : nullptr;
  size_t i = 0;
  while (i < items.size() && items[i].label.get() != label) ++i;
  // The order matters: the index must be known to be in range before Marks uses it.
  if (!label || i == items.size() || !label->GetMesh()->GetPointData()->GetScalars() || !Marks(i)) {
    RenderViews();
    return false;
  }
  double world[3];
  picker->GetPickPosition(world);
  BrushAt(i, label->FindClosestPoint(world, true), modifiers);
  RenderViews();
  return true;
}

bool xCrownBridgeShrinkAreaWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // The flag comes first so that the replayed move paints instead of hovering.
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xCrownBridgeShrinkAreaWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  // The last footprint keeps its offset until the next move, which leaves the painted marks in
  // place.
  leftPressed = false;
  return false;
}

bool xCrownBridgeShrinkAreaWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  middlePressed = true;
  return false;
}

bool xCrownBridgeShrinkAreaWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middlePressed = false;
  return false;
}

bool xCrownBridgeShrinkAreaWidget::OnRightButtonDown(int, int, int, xViewWidget*) {
  rightPressed = true;
  return false;
}

bool xCrownBridgeShrinkAreaWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightPressed = false;
  return false;
}

bool xCrownBridgeShrinkAreaWidget::OnMouseWheel(double delta, int modifiers, xViewWidget* view) {
  // Shift must be the only key held; with Control as well the code is 4 and the brush keeps its
  // size.
  if (modifiers != kShift) return false;
  xCrownBridgeShrinkAreaParams& p = *crownBridgeShrinkAreaParams;
  const float size =
      std::clamp(p.ToolSize.GetValue() + 2.0f * float(delta) * p.ToolSize.GetStep(), p.ToolSize.GetMin(), p.ToolSize.GetMax());
  // At either limit the size may stay as it was; the listeners hear only of a real change, but the
  // event still counts as handled.
  if (p.ToolSize.Set(size)) emit p.NotifyToolSizeChanged();
  // The footprint follows the new size at once.
  if (view && view->GetInteractorStyle())
    if (vtkRenderWindowInteractor* interactor = view->GetInteractorStyle()->GetInteractor()) {
      const int* at = interactor->GetEventPosition();
      const int code = (interactor->GetShiftKey() ? kShift : 0) + (interactor->GetControlKey() ? kControl : 0) +
                       (interactor->GetAltKey() ? 5 : 0);
      OnMouseMove(at[0], at[1], at[0], at[1], code, view, nullptr);
    }
  return true;
}

void xCrownBridgeShrinkAreaWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view || view->GetKind() != 0 || (code != kViewShown && code != kViewUpdated)) return;
  for (const Item& item : items) view->AddPropPlain(item.actor, 1);
}

// The index must be below GetNumberOfShrinks; it is not checked.
vtkActor* xCrownBridgeShrinkAreaWidget::GetActor(size_t i) const { return items[i].actor; }
