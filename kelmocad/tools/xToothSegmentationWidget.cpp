// TBB (under vtkSMPTools) before Qt: Qt's emit macro breaks its headers.
#include <vtkSMPTools.h>
#include <tbb/parallel_invoke.h>

#include "xToothSegmentationWidget.h"

#include "vtkCutter2.h"
#include "x2DViewWidget.h"
#include "xCADRuntime.h"
#include "xCallbackCommand.h"
#include "xDentalCurveFunction.h"
#include "xDocumentState.h"
#include "xImageHelpers.h"
#include "xInputMode.h"
#include "xMPRData.h"
#include "xResliceData.h"
#include "xToothSeedPainting.h"
#include "xToothSegmentationUndo.h"
#include "xToothSegmentationWidgetData.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor2D.h>
#include <vtkCommand.h>
#include <vtkCubeSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkLookupTable.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformCoordinateSystems.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int kViewKinds[] = {1, 2, 3, 5};

// Kinds other than 5 take their plane from the MPR data, kind 5 from the reslice data. The result
// is null while that data is missing, and BuildDisplay then sets up no props for the view.
vtkPlane* ViewPlane(int kind) {
  if (kind == 5) {
    xResliceData* reslice = GetResliceData();
    return reslice ? reslice->GetPlaneForView(5) : nullptr;
  }
  xMPRData* mpr = GetMPRData();
  return mpr ? mpr->GetPlane(kind) : nullptr;
}

// The scalars must be shorts, as both seed images are allocated; an image without scalars is
// skipped.
void FillZero(vtkImageData* image) {
  if (!image || !image->GetScalarPointer()) return;
  short* values = static_cast<short*>(image->GetScalarPointer());
  vtkSMPTools::Fill(values, values + image->GetNumberOfPoints(), short(0));
}

void MarkModified(vtkImageData* image) {
  if (!image) return;
  if (vtkDataArray* scalars = image->GetPointData()->GetScalars()) scalars->Modified();
  image->Modified();
}

bool InsideGrid(const int dims[3], const int v[3]) {
  return v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[0] < dims[0] && v[1] < dims[1] && v[2] < dims[2];
}

// Builds the chain from mesh to cut line to viewport coordinates to 2D actor. The cutter and the
// coordinate filter are handed back because they are needed later: OnViewEvent gives the filter
// its renderer, and the curve view observes its box cutter.
vtkSmartPointer<vtkActor2D> OutlineActor(vtkAlgorithmOutput* input, vtkImplicitFunction* cut,
                                         vtkSmartPointer<vtkCutter2>& cutter,
                                         vtkSmartPointer<vtkTransformCoordinateSystems>& toViewport) {
  cutter = vtkSmartPointer<vtkCutter2>::New();
  cutter->SetInputConnection(input);
  cutter->SetCutFunction(cut);
  toViewport = vtkSmartPointer<vtkTransformCoordinateSystems>::New();
  toViewport->SetInputConnection(cutter->GetOutputPort());
  toViewport->SetInputCoordinateSystemToWorld();
  toViewport->SetOutputCoordinateSystemToViewport();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper2D>::New();
  mapper->SetInputConnection(toViewport->GetOutputPort());
  mapper->ScalarVisibilityOff();
  auto actor = vtkSmartPointer<vtkActor2D>::New();
  actor->SetMapper(mapper);
  return actor;
}

}  // namespace

// One runner shared by all instances of the tool. It is empty until set, and RunToothSegment then
// uses the progress dialog.
xToothSegmentationWidget::JobRunner& xToothSegmentationWidget::ToothSegmentRunner() {
  static JobRunner runner;
  return runner;
}

xToothSegmentationWidget::xToothSegmentationWidget() : xWidget(true) {
  xMPRData* mpr = GetMPRData();
  vtkImageData* image = mpr ? mpr->GetImage() : nullptr;
  // Without a CT the tool stays an empty shell: no images, props or hooks. Methods that work on
  // the CT therefore test ct or HasCT first.
  if (!image || image->GetNumberOfPoints() == 0) return;
  ct = image;
  sliceSeeds = vtkSmartPointer<vtkImageData>::New();
  AllocateImageLike(ct, sliceSeeds, VTK_SHORT, 1);
  curveSeeds = vtkSmartPointer<vtkImageData>::New();
  xResliceData* reslice = GetResliceData();
  if (reslice && reslice->GetImage() && reslice->GetVolumeDims()[0] > 0) {
    hasCurve = true;
    const int* dims = reslice->GetVolumeDims();
    curveSeeds->SetDimensions(dims[0], dims[1], dims[2]);
    curveSeeds->SetSpacing(reslice->GetVolumeSpacing()[0], reslice->GetVolumeSpacing()[1],
                           reslice->GetVolumeSpacing()[2]);
    // With the origin at zero, a curve voxel is simply the curve coordinate divided by the
    // spacing, which CurveVoxelOfWorld and MakeCanvas rely on.
    curveSeeds->SetOrigin(0, 0, 0);
    curveSeeds->AllocateScalars(VTK_SHORT, 1);
  }
  FillZero(sliceSeeds);
  FillZero(curveSeeds);
  // The display comes first, since UpdateSeedRegion sets the bounds of the box source and the
  // visibility of the box actors made there.
  BuildDisplay();
  InstallHooks();
  RebuildSeedImages();
  UpdateSeedRegion();
}

xToothSegmentationWidget::~xToothSegmentationWidget() {
  xToothSegmentationParams& p = *params;
  // The hooks capture this, so they are cleared before the tool goes; a later parameter change
  // would otherwise call into a destroyed object.
  p.ShowSeeds.OnChanged = nullptr;
  p.BrushMode.OnChanged = nullptr;
  p.BrushDiameter.OnChanged = nullptr;
  for (xActionParam* action : {&p.ClearToothSeeds, &p.ClearBackgroundSeeds, &p.ClearAllSeeds, &p.ToothSegment,
                               &p.SegmentAnotherTooth})
    action->OnInvoke = nullptr;
  // A tag of 0 means that no observer was added. The observer's callback also captures this, so it
  // must leave the plane here.
  if (curvePlaneTag != 0)
    if (vtkPlane* plane = ViewPlane(5)) plane->RemoveObserver(curvePlaneTag);
  xViewLayout* layout = GetViewLayout();
  for (auto& [kind, props] : views) {
    (void)kind;
    for (vtkProp* prop : {static_cast<vtkProp*>(props.brushActor), static_cast<vtkProp*>(props.boxActor),
                          static_cast<vtkProp*>(props.seedSlice)}) {
      if (!prop) continue;
      if (layout) layout->RemovePropFromAllViews(prop);
      // The remembered view is asked as well, so the prop is taken out even when there is no
      // layout.
      if (props.view) props.view->RemoveProp(prop);
    }
  }
}

// Turns false once the MPR data holds another image than the one the tool was built on.
// ReadCursor, RunToothSegment and ConvertStroke then refuse to work on the old CT.
bool xToothSegmentationWidget::HasCT() const { return ct != nullptr && GetMPRData() && GetMPRData()->GetImage() == ct; }

void xToothSegmentationWidget::BuildDisplay() {
  seedColours = vtkSmartPointer<vtkLookupTable>::New();
  seedColours->SetNumberOfTableValues(5);
  // Label v uses entry v - 1: 1 and 2 are the finished background and tooth seeds, 3 the lasso, 4
  // and 5 the strokes in progress. Only the first two entries follow ShowSeeds, so a stroke stays
  // visible while it is painted.
  seedColours->SetTableRange(1, 5);
  const double alpha = params->ShowSeeds.GetValue() ? 1 : 0;
  seedColours->SetTableValue(0, 1, 0, 0, alpha);
  seedColours->SetTableValue(1, 0, 1, 0, alpha);
  seedColours->SetTableValue(2, 1, 127 / 255.0, 39 / 255.0, 0.3);
  seedColours->SetTableValue(3, 1, 0, 0, 0.3);
  seedColours->SetTableValue(4, 0, 1, 0, 0.3);
  seedColours->SetBelowRangeColor(0, 0, 0, 0);
  seedColours->SetAboveRangeColor(0, 0, 0, 0);
  // Without this the empty voxels, value 0, would be drawn in the first entry's colour instead of
  // being transparent.
  seedColours->UseBelowRangeColorOn();
  seedColours->UseAboveRangeColorOn();
  seedColours->Build();

  boxSource = vtkSmartPointer<vtkCubeSource>::New();
  boxSource->SetBounds(region.data());
  auto triangles = vtkSmartPointer<vtkTriangleFilter>::New();
  triangles->SetInputConnection(boxSource->GetOutputPort());

  brushSphere = vtkSmartPointer<vtkSphereSource>::New();
  brushSphere->SetRadius(params->BrushDiameter.GetValue() / 2);
  brushSphere->SetThetaResolution(30);
  brushSphere->SetPhiResolution(30);
  // One sphere feeds both outlines, but they need separate transforms: the slice views work in
  // world coordinates and the curve view in curve coordinates.
  worldBrush = vtkSmartPointer<vtkTransform>::New();
  curveBrush = vtkSmartPointer<vtkTransform>::New();
  auto worldSphere = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  worldSphere->SetInputConnection(brushSphere->GetOutputPort());
  worldSphere->SetTransform(worldBrush);
  auto curveSphere = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  curveSphere->SetInputConnection(brushSphere->GetOutputPort());
  curveSphere->SetTransform(curveBrush);

  for (const int kind : kViewKinds) {
    vtkPlane* plane = ViewPlane(kind);
    if (!plane || (kind == 5 && !hasCurve)) continue;
    ViewProps& props = views[kind];
    // The curve view cuts the box by the curve's surface and maps the cut into its own
    // coordinates; the slice views cut it by their plane.
    vtkImplicitFunction* cut = plane;
    if (kind == 5) {
      curveFunction = vtkSmartPointer<xDentalCurveFunction>::New();
      curveFunction->SetResliceData(GetResliceData(), nullptr);
      cut = curveFunction;
    }
    props.boxActor = OutlineActor(triangles->GetOutputPort(), cut, props.boxCutter, props.boxToViewport);
    props.boxActor->GetProperty()->SetColor(1, 1, 0);
    props.boxActor->GetProperty()->SetLineWidth(1);
    props.boxActor->GetProperty()->SetOpacity(0.3);
    props.boxActor->PickableOff();
    if (kind == 5) {
      // Runs whenever the cutter finishes, so the new outline is mapped into curve coordinates
      // before the viewport filter reads it.
      auto mapped = vtkSmartPointer<xCallbackCommand>::New();
      mapped->SetCallback(xCallbackCommand::SimpleCallback([this] { UpdateCurveBoxOutline(); }));
      props.boxCutter->AddObserver(vtkCommand::EndEvent, mapped);
      auto moved = vtkSmartPointer<xCallbackCommand>::New();
      moved->SetCallback(xCallbackCommand::SimpleCallback([this] {
        // When the curve view's plane moves, the curve function is brought up to date and the
        // cutter is marked, which makes the next render cut the box again.
        curveFunction->Update();
        if (vtkCutter2* cutter = GetBoxCutter(5)) cutter->Modified();
      }));
      curvePlaneTag = plane->AddObserver(vtkCommand::ModifiedEvent, moved);
    }
    props.seedMapper = vtkSmartPointer<vtkImageResliceMapper>::New();
    props.seedMapper->SetInputData(kind == 5 ? curveSeeds : sliceSeeds);
    props.seedMapper->SetSlicePlane(plane);
    props.seedSlice = vtkSmartPointer<vtkImageSlice>::New();
    props.seedSlice->SetMapper(props.seedMapper);
    props.seedSlice->PickableOff();
    props.seedSlice->GetProperty()->SetLookupTable(seedColours);
    // Colours follow the table's own range of 1 to 5 rather than the property's window and level.
    props.seedSlice->GetProperty()->UseLookupTableScalarRangeOn();
    // The values are codes, not amounts: blending a tooth seed (2) with an empty voxel (0) would
    // give 1, the background label.
    props.seedSlice->GetProperty()->SetInterpolationTypeToNearest();
    props.brushActor = OutlineActor(kind == 5 ? curveSphere->GetOutputPort() : worldSphere->GetOutputPort(), plane,
                                    props.brushCutter, props.brushToViewport);
    props.brushActor->GetProperty()->SetColor(1, 138 / 255.0, 0);
    props.brushActor->VisibilityOff();
    props.brushActor->PickableOff();
  }
}

void xToothSegmentationWidget::InstallHooks() {
  xToothSegmentationParams& p = *params;
  p.ShowSeeds.OnChanged = [this](bool on, bool) {
    double rgba[4];
    // Changes only the alpha of the two finished-seed entries; their colours are read back and
    // kept.
    for (int entry : {0, 1}) {
      seedColours->GetTableValue(entry, rgba);
      rgba[3] = on ? 1 : 0;
      seedColours->SetTableValue(entry, rgba);
    }
    seedColours->Modified();
    RenderAll();
  };
  p.BrushMode.OnChanged = [this](bool on, bool) {
    for (auto& entry : views)
      if (entry.second.brushActor) entry.second.brushActor->SetVisibility(on);
    RenderAll();
  };
  p.BrushDiameter.OnChanged = [this](float value, float) {
    brushSphere->SetRadius(value / 2);
    brushSphere->Update();
    RenderAll();
  };
  p.ClearToothSeeds.OnInvoke = [this] {
    ClearForeSeeds(true);
    RenderAll();
  };
  p.ClearBackgroundSeeds.OnInvoke = [this] {
    ClearBackSeeds(true);
    RenderAll();
  };
  p.ClearAllSeeds.OnInvoke = [this] {
    // One record for both lists, whichever of them holds seeds.
    if (!foreSeeds.empty() || !backSeeds.empty()) AddUndoGroup();
    // The clears run without undo of their own, since the record above already holds both lists
    // and a single undo brings them back.
    ClearForeSeeds(false);
    ClearBackSeeds(false);
    RenderAll();
  };
  p.ToothSegment.OnInvoke = [this] {
    RunToothSegment();
    // Stored after the run, so the tool data matches the seeds the teeth were made from.
    if (xInputMode* mode = GetInputMode()) mode->StoreToolData();
  };
  p.SegmentAnotherTooth.OnInvoke = [this] {
    ClearForeSeeds(false);
    ClearBackSeeds(false);
    UpdateSeedRegion();
    // Forgetting the teeth leaves them in the document: MakeTeeth removes only what this list
    // names, so the next run adds to them. The history is emptied as well, so undo cannot bring
    // back the previous tooth's seeds.
    teeth.clear();
    if (xUndoManager* undo = GetUndoManager()) undo->Clear();
    RenderAll();
  };
}

void xToothSegmentationWidget::RenderAll() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

vtkImageData* xToothSegmentationWidget::GetSliceSeedImage() const { return sliceSeeds; }
vtkImageData* xToothSegmentationWidget::GetCurveSeedImage() const { return curveSeeds; }
vtkLookupTable* xToothSegmentationWidget::GetSeedColours() const { return seedColours; }

vtkCutter2* xToothSegmentationWidget::GetBoxCutter(int view) const {
  const auto found = views.find(view);
  return found == views.end() ? nullptr : found->second.boxCutter.Get();
}

// Rewrites the points of the cutter's output in place. It has to run once after a cut, because a
// second pass would treat curve coordinates as world coordinates.
void xToothSegmentationWidget::UpdateCurveBoxOutline() {
  xResliceData* reslice = hasCurve ? GetResliceData() : nullptr;
  vtkCutter2* cutter = GetBoxCutter(5);
  vtkPolyData* outline = cutter ? cutter->GetOutput() : nullptr;
  vtkPoints* points = outline ? outline->GetPoints() : nullptr;
  if (!reslice || !points) return;
  // At the view's depth along the curve, as the curve view shows its slice.
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double world[3], curve[3];
    points->GetPoint(i, world);
    // A negative result means the point could not be mapped, and it keeps its position.
    if (reslice->WorldToCurve(world, curve, false) >= 0) points->SetPoint(i, curve);
  }
  points->Modified();
}

vtkActor2D* xToothSegmentationWidget::GetBrushActor(int view) const {
  const auto found = views.find(view);
  return found == views.end() ? nullptr : found->second.brushActor.Get();
}

vtkImageSlice* xToothSegmentationWidget::GetSeedSlice(int view) const {
  const auto found = views.find(view);
  return found == views.end() ? nullptr : found->second.seedSlice.Get();
}

void xToothSegmentationWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view) return;
  const auto found = views.find(view->GetKind());
  if (found == views.end()) return;
  ViewProps& props = found->second;
  // The pointer is dropped only if it is this very view, so an event from another view of the same
  // kind does not detach the current one.
  if (code == 3 && props.view == view) props.view = nullptr;
  if (code != 2 || !dynamic_cast<x2DViewWidget*>(view)) return;
  props.view = view;
  if (props.brushActor) view->AddPropPlain(props.brushActor, 1);
  if (props.boxActor) view->AddPropPlain(props.boxActor, 1);
  if (props.seedSlice) view->AddPropPlain(props.seedSlice, 1);
  // The conversion to viewport coordinates depends on the renderer, which is known only once the
  // view has arrived.
  if (props.brushToViewport) props.brushToViewport->SetViewport(view->GetRenderer());
  if (props.boxToViewport) props.boxToViewport->SetViewport(view->GetRenderer());
}

// ---- seeds, images and region -------------------------------------------------------------------

bool xToothSegmentationWidget::CurveVoxelOfWorld(const double world[3], int voxel[3]) const {
  xResliceData* reslice = hasCurve ? GetResliceData() : nullptr;
  if (!reslice) return false;
  double c[3];
  if (reslice->WorldToCurve(world, c, true) < 0) return false;
  const double* spacing = reslice->GetVolumeSpacing();
  // Curve coordinate 3.7 at spacing 0.5 is 7.4, voxel 7. A spacing of zero gives -1, which
  // InsideGrid then refuses.
  for (int a = 0; a < 3; ++a) voxel[a] = RoundToVoxelIndex(spacing[a] > 0 ? c[a] / spacing[a] : -1);
  return InsideGrid(reslice->GetVolumeDims(), voxel);
}

void xToothSegmentationWidget::RebuildSliceSeedImage() {
  if (!sliceSeeds) return;
  FillZero(sliceSeeds);
  const int* dims = sliceSeeds->GetDimensions();
  short* values = static_cast<short*>(sliceSeeds->GetScalarPointer());
  const auto write = [&](const ToothSeedList& seeds, short value) {
    vtkSMPTools::For(0, vtkIdType(seeds.size()), [&](vtkIdType begin, vtkIdType end) {
      for (vtkIdType i = begin; i < end; ++i) {
        // The index is checked against the grid before it is used as an address, whatever the
        // lists hold.
        const std::int32_t* v = seeds[size_t(i)].index;
        if (InsideGrid(dims, v)) values[(vtkIdType(v[2]) * dims[1] + v[1]) * dims[0] + v[0]] = value;
      }
    });
  };
  // Background is written second, so a voxel named in both lists ends up as background; the curve
  // image uses the same order.
  write(foreSeeds, 2);
  write(backSeeds, 1);
  MarkModified(sliceSeeds);
}

void xToothSegmentationWidget::RebuildCurveSeedImage() {
  if (!hasCurve || !ct || !curveSeeds->GetScalarPointer()) return;
  FillZero(curveSeeds);
  const int* dims = curveSeeds->GetDimensions();
  short* values = static_cast<short*>(curveSeeds->GetScalarPointer());
  // The curve's point locator is not shared across threads: the mapping runs here.
  const auto write = [&](const ToothSeedList& seeds, short value) {
    for (const ToothSeed& seed : seeds) {
      double world[3];
      int v[3];
      VoxelIndexToWorld(ct, seed.index, world);
      if (CurveVoxelOfWorld(world, v)) values[(vtkIdType(v[2]) * dims[1] + v[1]) * dims[0] + v[0]] = value;
    }
  };
  write(foreSeeds, 2);
  write(backSeeds, 1);
  MarkModified(curveSeeds);
}

void xToothSegmentationWidget::RebuildSeedImages() {
  // The two jobs can run side by side because they only read the seed lists and write to different
  // images. The call returns when both have finished.
  tbb::parallel_invoke([this] { RebuildSliceSeedImage(); }, [this] { RebuildCurveSeedImage(); });
}

// Sets the region the segmentation works in: the bounding box of all seeds, widened according to
// its longest side and clipped to the CT. It has to run after a change to either list, since
// RunToothSegment takes the region as it stands.
void xToothSegmentationWidget::UpdateSeedRegion() {
  if (!ct) return;
  // With no seeds these start values remain, the half sizes become minus infinity and the region
  // comes out inverted, which the test for empty below catches.
  double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (const ToothSeedList* list : {&foreSeeds, &backSeeds})
    for (const ToothSeed& seed : *list)
      for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], seed.point[a]), hi[a] = std::max(hi[a], seed.point[a]);
  double c[3], h[3], margin[3];
  for (int a = 0; a < 3; ++a) c[a] = (lo[a] + hi[a]) / 2, h[a] = (hi[a] - lo[a]) / 2;
  // The longest half size sets the margins, so a thin row of seeds still gets a box of some width.
  // Half sizes 4, 5 and 10 give margins 6, 6 and 11.5, and the box reaches that far from the
  // centre on each axis.
  if (h[2] >= h[1] && h[2] >= h[0]) {
    margin[0] = margin[1] = 0.6 * h[2], margin[2] = 1.15 * h[2];
  } else if (h[1] >= h[2] && h[1] >= h[0]) {
    margin[0] = margin[2] = 0.6 * h[1], margin[1] = 1.15 * h[1];
  } else {
    margin[0] = std::ceil(1.15 * h[0]), margin[1] = margin[2] = std::ceil(0.6 * h[0]);
  }
  double bounds[6];
  ct->GetBounds(bounds);
  for (int a = 0; a < 3; ++a) {
    // The wider of 1.15 times the axis' own half size and the margin wins, and then the CT bounds
    // limit it. For a half size of 5 and a margin of 6 that is 6, because 5.75 is less.
    region[size_t(2 * a)] = std::max(std::min(c[a] - 1.15 * h[a], c[a] - margin[a]), bounds[2 * a]);
    region[size_t(2 * a + 1)] = std::min(std::max(c[a] + 1.15 * h[a], c[a] + margin[a]), bounds[2 * a + 1]);
  }
  const bool empty = region[0] > region[1] || region[2] > region[3] || region[4] > region[5];
  if (boxSource) {
    // An inverted box is not passed on: the source keeps its former bounds and the actors are
    // hidden instead.
    if (!empty) boxSource->SetBounds(region.data());
    boxSource->Modified();
  }
  for (auto& entry : views)
    if (entry.second.boxActor) entry.second.boxActor->SetVisibility(!empty);
}

// Records no undo itself, because xToothSegmentationUndo::Swap calls it during undo and redo.
void xToothSegmentationWidget::SetSeeds(ToothSeedList fore, ToothSeedList back) {
  foreSeeds = std::move(fore);
  backSeeds = std::move(back);
  RebuildSeedImages();
  UpdateSeedRegion();
}

// Must be called before the lists change, since the record copies them as they are at this moment.
void xToothSegmentationWidget::AddUndoGroup() {
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(GetUndoOwner(), MakeToothSegmentationUndo(this), "Razed Izozavedivor", 0);
}

void xToothSegmentationWidget::ClearSeeds(ToothSeedList& seeds, short label, bool withUndo) {
  // Recorded before anything is cleared, and only if the list holds seeds, so clearing an empty
  // list adds no undo step.
  if (!seeds.empty() && withUndo) AddUndoGroup();
  // Removes one label from the images and leaves the other list's voxels, so no rebuild from the
  // lists is needed.
  ReplaceSeedLabel(sliceSeeds, label, 0);
  if (hasCurve) ReplaceSeedLabel(curveSeeds, label, 0);
  seeds.clear();
  UpdateSeedRegion();
}

void xToothSegmentationWidget::ClearForeSeeds(bool withUndo) { ClearSeeds(foreSeeds, 2, withUndo); }

void xToothSegmentationWidget::ClearBackSeeds(bool withUndo) { ClearSeeds(backSeeds, 1, withUndo); }

void xToothSegmentationWidget::AdoptSeeds(const ToothSeedList& stored, ToothSeedList& into) const {
  // A project made on another CT may hold any index: each is recomputed from its world point,
  // and a seed outside this CT is dropped.
  if (!ct) {
    // Nothing to check them against: kept as they are, so that storing again loses none.
    into.insert(into.end(), stored.begin(), stored.end());
    return;
  }
  // Taken by value, so the corrected index and padding go into the copy and the stored data stays
  // as it was.
  for (ToothSeed seed : stored) {
    int v[3];
    if (!WorldToVoxelIndex(ct, seed.point, v)) continue;
    std::copy(v, v + 3, seed.index);
    seed.padding = 0;
    into.push_back(seed);
  }
}

xWidgetData* xToothSegmentationWidget::CreateWidgetData() {
  auto* data = new xToothSegmentationWidgetData;
  data->ForeSeeds = foreSeeds;
  data->BackSeeds = backSeeds;
  return data;
}

bool xToothSegmentationWidget::RestoreWidgetData(xWidgetData* data) {
  // Data of another class, or null, gives a null pointer here, and the tool is left unchanged.
  const auto* stored = dynamic_cast<const xToothSegmentationWidgetData*>(data);
  if (!stored) return false;
  // Stored seeds are appended to those the tool already has; the images and the region are then
  // rebuilt once for both lists.
  AdoptSeeds(stored->ForeSeeds, foreSeeds);
  AdoptSeeds(stored->BackSeeds, backSeeds);
  RebuildSeedImages();
  UpdateSeedRegion();
  return true;
}

// ---- input --------------------------------------------------------------------------------------

bool xToothSegmentationWidget::ReadCursor(xViewWidget* view, Cursor& cursor) const {
  // The CT must still be the current one, and the view must be a 2D view of a kind that
  // BuildDisplay set up.
  if (!view || !ct || !HasCT() || !views.count(view->GetKind()) || !dynamic_cast<x2DViewWidget*>(view)) return false;
  cursor.kind = view->GetKind();
  xResliceData* reslice = GetResliceData();
  if (cursor.kind == 5 && (!hasCurve || !reslice)) return false;
  xInputMode* mode = GetInputMode();
  xWidget* pick = mode ? mode->GetPickWidget() : nullptr;
  if (!pick) return false;
  pick->GetPickPosition(cursor.canvas);
  if (cursor.kind == 5) {
    // In the curve view the pick is in curve coordinates, so it is converted to a world point for
    // the seed. The canvas point is kept too, because painting happens in canvas coordinates.
    if (!reslice->CurveToWorld(cursor.canvas, cursor.seed.point)) return false;
    int v[3];
    WorldToVoxelIndex(ct, cursor.seed.point, v);
    std::copy(v, v + 3, cursor.seed.index);
    return true;
  }
  // In the slice views canvas and world coordinates are the same. Here a cursor outside the CT is
  // refused outright.
  std::copy(cursor.canvas, cursor.canvas + 3, cursor.seed.point);
  int v[3];
  if (!WorldToVoxelIndex(ct, cursor.seed.point, v)) return false;
  std::copy(v, v + 3, cursor.seed.index);
  return true;
}

// The plane is copied as it stands now, and the callbacks hold plain pointers to the CT, the
// reslice data or this tool. A canvas is therefore made anew for each operation and not kept.
xSeedCanvas xToothSegmentationWidget::MakeCanvas(int kind) const {
  xSeedCanvas canvas;
  if (vtkPlane* plane = ViewPlane(kind)) {
    plane->GetOrigin(canvas.planeOrigin);
    plane->GetNormal(canvas.planeNormal);
  }
  vtkImageData* image = ct;
  canvas.makeSeed = [image](const double p[3], ToothSeed& seed) {
    std::copy(p, p + 3, seed.point);
    return WorldToVoxelIndex(image, p, seed.index);
  };
  if (kind != 5) {
    canvas.image = sliceSeeds;
    canvas.voxelToPoint = [image](const int v[3], double p[3]) { return VoxelIndexToWorld(image, v, p); };
    canvas.pointToVoxel = [image](const double p[3], int v[3]) { return WorldToVoxelIndex(image, p, v); };
    canvas.seedVoxel = [image](const ToothSeed& seed, int v[3]) {
      // The slice image has the CT's grid, so the stored index is already the canvas voxel.
      std::copy(seed.index, seed.index + 3, v);
      return InsideGrid(image->GetDimensions(), v);
    };
    return canvas;
  }
  xResliceData* reslice = GetResliceData();
  canvas.image = curveSeeds;
  canvas.voxelToPoint = [reslice](const int v[3], double p[3]) {
    if (!reslice->IsInsideVolume(v)) return false;
    for (int a = 0; a < 3; ++a) p[a] = v[a] * reslice->GetVolumeSpacing()[a];
    return true;
  };
  canvas.pointToVoxel = [reslice](const double p[3], int v[3]) { return reslice->WorldToVoxel(p, v); };
  canvas.seedVoxel = [this](const ToothSeed& seed, int v[3]) { return CurveVoxelOfWorld(seed.point, v); };
  // Replaces the version set above: a curve point must first be mapped to the world before the CT
  // voxel can be found.
  canvas.makeSeed = [reslice, image](const double p[3], ToothSeed& seed) {
    return reslice->CurveToWorld(p, seed.point) && WorldToVoxelIndex(image, seed.point, seed.index);
  };
  return canvas;
}

void xToothSegmentationWidget::PlaceBrush(const Cursor& cursor) {
  worldBrush->Identity();
  worldBrush->Translate(cursor.seed.point);
  if (xResliceData* reslice = hasCurve ? GetResliceData() : nullptr) {
    double c[3];
    // If the point does not map onto the curve, the curve view's brush stays where it was.
    if (reslice->WorldToCurve(cursor.seed.point, c, true) >= 0) {
      curveBrush->Identity();
      curveBrush->Translate(c);
    }
  }
  for (auto& entry : views)
    if (entry.second.brushActor) entry.second.brushActor->VisibilityOn();
}

// Handles both drags and presses: Press passes the same position twice, so moved is false and a
// single voxel is stamped. With the left button, modifiers 3 paint tooth seeds and 1 background
// seeds; the right button with 3 erases.
bool xToothSegmentationWidget::OnMouseMove(int x, int y, int previousX, int previousY, int modifiers,
                                           xViewWidget* view, xWidgetHit*) {
  Cursor cursor;
  if (!ReadCursor(view, cursor)) return false;
  const xSeedCanvas canvas = MakeCanvas(cursor.kind);
  const bool moved = x != previousX || y != previousY;
  if (params->BrushMode.GetValue()) {
    PlaceBrush(cursor);
    // Without a lasso stroke in progress, brush mode only moves the brush outline and leaves the
    // event to others.
    if (!(leftPressed && modifiers == 3)) {
      RenderAll();
      return false;
    }
    double centre[3];
    double spacing = 0;
    if (cursor.kind == 5) {
      int v[3];
      // Only the result counts: a cursor outside the curve volume stamps nothing. The voxel itself
      // is not used.
      if (!CurveVoxelOfWorld(cursor.seed.point, v)) return false;
      std::copy(cursor.canvas, cursor.canvas + 3, centre);
      spacing = GetResliceData()->GetMinSpacing();
    } else {
      // Moves the centre onto the voxel's own position, so the disk and the stored stroke point
      // follow the CT grid.
      if (!VoxelIndexToWorld(ct, cursor.seed.index, centre)) return false;
      spacing = GetMinSpacing(ct);
    }
    StampLassoDisk(canvas, centre, params->BrushDiameter.GetValue(), spacing);
    ToothSeed point = cursor.seed;
    // The stroke keeps canvas coordinates, which in the curve view are not world coordinates;
    // ConvertStroke passes them on as such.
    std::copy(centre, centre + 3, point.point);
    stroke.push_back(point);
    RenderAll();
    return true;
  }
  int voxel[3];
  if (cursor.kind == 5) {
    if (!CurveVoxelOfWorld(cursor.seed.point, voxel)) return false;
  } else {
    std::copy(cursor.seed.index, cursor.seed.index + 3, voxel);
  }
  ToothSeed stamp = cursor.seed;
  // A curve voxel whose world point lies outside the CT takes no seed.
  const bool stampInside = cursor.kind != 5 || WorldToVoxelIndex(ct, stamp.point, stamp.index);
  bool painted = false;
  if (leftPressed && (modifiers == 3 || modifiers == 1)) {
    // A drag may continue with the cursor outside the CT, because PaintSeedLine makes and checks
    // its own seeds along the line. A single stamp appends this very record, so it must lie
    // inside.
    if (moved || stampInside)
      painted = modifiers == 3 ? PaintSeedLine(canvas, voxel, stamp, moved, foreSeeds, 5)
                               : PaintSeedLine(canvas, voxel, stamp, moved, backSeeds, 4);
  } else if (rightPressed && modifiers == 3) {
    Erase(cursor);
    UpdateSeedRegion();
    RenderAll();
    return true;
  } else {
    return false;
  }
  if (painted) {
    UpdateSeedRegion();
    RenderAll();
  }
  // The press handler records undo only for an accepted first stamp.
  return painted || moved;
}

bool xToothSegmentationWidget::Erase(const Cursor& cursor) {
  if (cursor.kind == 5) {
    int v[3];
    if (!CurveVoxelOfWorld(cursor.seed.point, v)) return false;
    xSeedCanvas canvas = MakeCanvas(5);
    canvas.SetValue(v, 0);
    MarkModified(curveSeeds);
    // The seeds shown at that curve voxel go with it; the slice image follows the lists.
    const int removed =
        EraseSeedsMappedTo(foreSeeds, v, canvas.seedVoxel) + EraseSeedsMappedTo(backSeeds, v, canvas.seedVoxel);
    // The slice image is rebuilt only when a seed really went; the rebuild is a pass over the
    // whole image.
    if (removed > 0) RebuildSliceSeedImage();
    return true;
  }
  // In a slice view a seed must match the cursor's voxel and also lie close to the slice plane,
  // which EraseSeedsAt tests against this canvas' plane.
  const xSeedCanvas canvas = MakeCanvas(cursor.kind);
  const double* origin = canvas.planeOrigin;
  const double* normal = canvas.planeNormal;
  const int removed = EraseSeedsAt(foreSeeds, cursor.seed.index, origin, normal, kEraseTolerance) +
                      EraseSeedsAt(backSeeds, cursor.seed.index, origin, normal, kEraseTolerance);
  canvas.SetValue(cursor.seed.index, 0);
  MarkModified(sliceSeeds);
  if (removed > 0) RebuildCurveSeedImage();
  return true;
}

bool xToothSegmentationWidget::Press(int x, int y, int modifiers, xViewWidget* view, bool recordUndo) {
  // The lists before the stroke; kept only when its first step changed something.
  std::unique_ptr<xToothSegmentationUndo> record(MakeToothSegmentationUndo(this));
  // Points left from an earlier stroke would otherwise join the new lasso.
  stroke.clear();
  const bool handled = OnMouseMove(x, y, x, y, modifiers, view, nullptr);
  if (handled && recordUndo)
    if (xUndoManager* undo = GetUndoManager())
      undo->AddUndoGroup(GetUndoOwner(), record.release(), "Razed Izozavedivor", 0);
  return handled;
}

bool xToothSegmentationWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  // Undo is recorded for just the two modifier values that paint.
  return Press(x, y, modifiers, view, modifiers == 1 || modifiers == 3);
}

bool xToothSegmentationWidget::OnRightButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  rightPressed = true;
  return Press(x, y, modifiers, view, modifiers == 3);
}

// Nothing is left to finish here: erasing already updates the lists, the images and the region at
// each step.
bool xToothSegmentationWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightPressed = false;
  return false;
}

bool xToothSegmentationWidget::ConvertStroke(int kind) {
  if (!HasCT() || (kind == 5 && !hasCurve)) return false;
  xLassoInput lasso;
  for (const ToothSeed& point : stroke) lasso.stroke.push_back({point.point[0], point.point[1], point.point[2]});
  const xSeedCanvas canvas = MakeCanvas(kind);
  std::copy(canvas.planeNormal, canvas.planeNormal + 3, lasso.planeNormal);
  lasso.diameter = params->BrushDiameter.GetValue();
  vtkImageData* image = ct;
  lasso.toCTVoxel = [image](const double w[3], int v[3]) { return WorldToVoxelIndex(image, w, v); };
  if (kind == 5) {
    xResliceData* reslice = GetResliceData();
    lasso.largest = reslice->GetMaxSpacing();
    lasso.smallest = reslice->GetMinSpacing();
    // Lasso points of the curve view need this step to reach the world. In the slice views toWorld
    // stays empty and ConvertLasso takes the points as they are.
    lasso.toWorld = [reslice](const double c[3], double w[3]) { return reslice->CurveToWorld(c, w); };
  } else {
    lasso.largest = GetMaxSpacing(ct);
    lasso.smallest = GetMinSpacing(ct);
  }
  // Seeds are entered in the slice image for both kinds of view, because its grid is the CT's. The
  // caller then brings the curve image up to date.
  ConvertLasso(lasso, sliceSeeds, foreSeeds, backSeeds);
  MarkModified(sliceSeeds);
  return true;
}

bool xToothSegmentationWidget::OnLeftButtonUp(int, int, int modifiers, xViewWidget* view) {
  leftPressed = false;
  if (!view || !views.count(view->GetKind())) return false;
  const int kind = view->GetKind();
  vtkImageData* image = kind == 5 ? curveSeeds.Get() : sliceSeeds.Get();
  const bool brush = params->BrushMode.GetValue();
  // Has to come before ConvertStroke, which places seeds only in voxels holding 0; the 3s of the
  // drawing would block them.
  if (brush) ClearLassoLabels(image);
  else CommitStrokeLabels(image);
  bool segment = modifiers != 0;
  if (!brush) {
    // The image of the painted view already holds the stroke, so only the other one is rebuilt
    // from the lists.
    if (kind == 5) RebuildSliceSeedImage();
    else RebuildCurveSeedImage();
  } else if (modifiers == 3 && stroke.size() > 1) {
    if (!ConvertStroke(kind)) return false;
    UpdateSeedRegion();
    RebuildCurveSeedImage();
  }
  // Emptied once converted, so that the next release cannot turn the same lasso into seeds again.
  stroke.clear();
  // The segmentation runs only if a modifier was held at release and AutoSegment is on; otherwise
  // a plain redraw is enough.
  if (segment && params->AutoSegment.GetValue()) RunToothSegment();
  else RenderAll();
  if (xInputMode* mode = GetInputMode()) mode->StoreToolData();
  return false;
}

bool xToothSegmentationWidget::OnMouseWheel(double delta, int modifiers, xViewWidget*) {
  if (!ct || modifiers != 1 || !params->BrushMode.GetValue()) return false;
  xRangeParam<float>& diameter = params->BrushDiameter;
  const float old = diameter.GetValue();
  // With a step of 0.5, a diameter of 2 and a delta of 1 the result is 2.5, held between the
  // parameter's minimum and maximum.
  const float value = std::clamp(float(old + delta * diameter.GetStep()), diameter.GetMin(), diameter.GetMax());
  // The signal goes out only if the value differs and Set accepted it, so turning the wheel at a
  // limit sends none.
  if (value != old && diameter.Set(value)) emit params->NotifyBrushDiameterChanged();
  brushSphere->SetRadius(diameter.GetValue() / 2);
  RenderAll();
  return true;
}
