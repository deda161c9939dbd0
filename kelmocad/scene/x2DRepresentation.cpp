/*
 * Draws the outline where one object, a mesh or a voxel volume, meets the surface shown by a slice
 * view, as lines in window pixels. The constructors choose a cutting pipeline from the view kind
 * and the source, and MakeOverlay adds the 2D actor and the observers. A change of plane or
 * placement sets a stale flag; at the start of the next render the callback cuts again through
 * UpdateCut and then calls Project, which maps the lines to pixels. The view, transforms and
 * source data are borrowed pointers, and the view is dropped when its destroyed event arrives.
 */
#include "x2DRepresentation.h"

// Before any Qt header: TBB names a member "emit", which Qt defines as a macro.
#include <vtkSMPTools.h>

#include "vlPlaneCutter.h"
#include "vtkCutter2.h"
#include "x2DViewWidget.h"
#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xCallbackCommand.h"
#include "xDentalCurveFunction.h"
#include "xInputMode.h"
#include "xPanoramicSamples.h"
#include "xPolyData.h"
#include "xRenderProperty.h"
#include "xResliceData.h"
#include "xVisualObject.h"

#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkContourFilter.h>
#include <vtkDataArray.h>
#include <vtkDataObject.h>
#include <vtkCompositeDataIterator.h>
#include <vtkCompositeDataSet.h>
#include <vtkDataSet.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkImageStencil.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkOpenGLPolyDataMapper2D.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStripper.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// These two view kinds need their own geometry; the other kinds are cut with the view's slice
// plane.
constexpr int kPanoramicKind = 5;
constexpr int kCrossSectionKind = 4;

void Log(const std::string& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text);
}

// The rotation taking (0, 0, 1) onto the unit vector n (half a turn about x when antiparallel).
void RotationOntoZ(const double n[3], vtkTransform* out) {
  out->Identity();
  const double z[3] = {0, 0, 1};
  double axis[3];
  vtkMath::Cross(z, n, axis);
  // The length of z x n is the sine of the angle and z . n its cosine, so atan2 covers 0 to 180
  // degrees. For n = (1, 0, 0) the axis is (0, 1, 0), s = 1 and c = 0, which gives 90 degrees.
  const double s = vtkMath::Norm(axis);
  const double c = vtkMath::Dot(z, n);
  // With parallel vectors the cross product vanishes and offers no axis. The same direction needs
  // no turn; for the opposite one any axis across z will do, and x is taken.
  if (s < 1e-12) {
    if (c < 0) out->RotateWXYZ(180.0, 1, 0, 0);
    return;
  }
  out->RotateWXYZ(vtkMath::DegreesFromRadians(std::atan2(s, c)), axis);
}

// The per-thread pieces of the plane cutter's output as one line mesh (points in float).
void FlattenPieces(vtkDataObject* output, vtkPolyData* out) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  if (auto* composite = vtkCompositeDataSet::SafeDownCast(output)) {
    vtkSmartPointer<vtkCompositeDataIterator> leaf;
    // NewIterator hands over a reference that the caller owns, so it is taken over here; a plain
    // assignment would add a second one and leak the iterator.
    leaf.TakeReference(composite->NewIterator());
    leaf->SkipEmptyNodesOn();
    for (leaf->InitTraversal(); !leaf->IsDoneWithTraversal(); leaf->GoToNextItem()) {
      auto* piece = vtkPolyData::SafeDownCast(leaf->GetCurrentDataObject());
      if (!piece || piece->GetNumberOfPoints() == 0) continue;
      // Point ids restart at 0 in each piece, so they move up by the points already collected:
      // after a first piece of 10 points, id 3 of the second becomes 13.
      const vtkIdType offset = points->GetNumberOfPoints();
      for (vtkIdType i = 0; i < piece->GetNumberOfPoints(); ++i) points->InsertNextPoint(piece->GetPoint(i));
      vtkCellArray* cells = piece->GetLines();
      const vtkIdType* ids = nullptr;
      vtkIdType n = 0;
      std::vector<vtkIdType> shifted;
      for (cells->InitTraversal(); cells->GetNextCell(n, ids);) {
        // The ids are read-only data of the piece's cell array, so the shift is done on a copy
        // whose buffer is reused from cell to cell.
        shifted.assign(ids, ids + n);
        for (vtkIdType& id : shifted) id += offset;
        lines->InsertNextCell(n, shifted.data());
      }
    }
  }
  // The mesh is refilled even when no piece had points, so lines of an earlier cut do not survive
  // an empty one.
  out->Initialize();
  out->SetPoints(points);
  out->SetLines(lines);
  out->Modified();
}

}  // namespace

// ---------------------------------------------------------------------------- construction

x2DRepresentation::x2DRepresentation(x2DViewWidget* view_, vtkImageData* volume, vtkLinearTransform* transform,
                                     vtkLinearTransform* transformInv)
    : view(view_), objectTransform(transform), inverseTransform(transformInv), sourceVolume(volume) {
  // Runs when the stripper has finished and projects the new lines. It passes the outline's own
  // view, which OnActiveCameraChanged requires before it does anything.
  callback = vtkSmartPointer<xCallbackCommand>::New();
  callback->SetCallback(xCallbackCommand::SimpleCallback([this] { OnActiveCameraChanged(nullptr, view); }));
  contour = vtkSmartPointer<vtkContourFilter>::New();
  contour->SetValue(0, 0.0);
  if (IsPanoramic()) {
    panoramicSamples = vtkSmartPointer<vtkImageData>::New();
    if (xResliceData* reslice = GetResliceData(); reslice && reslice->GetImage()) {
      const int* dims = reslice->GetVolumeDims();
      // The grid spans x and z with a single y layer, and sizes below 1 are raised to 1. Filled
      // with -1 it lies wholly below the iso-value 0, so it yields no line until SamplePanoramic
      // writes to it. Without a reslice image the grid keeps zero points, which CutVolume tests
      // for.
      panoramicSamples->SetDimensions(std::max(dims[0], 1), 1, std::max(dims[2], 1));
      panoramicSamples->SetSpacing(reslice->GetImage()->GetSpacing());
      panoramicSamples->AllocateScalars(VTK_DOUBLE, 1);
      panoramicSamples->GetPointData()->GetScalars()->Fill(-1.0);
    } else {
      Log("2D outline of a volume in the panoramic view: no reslice data, no lines");
    }
    contour->SetInputData(panoramicSamples);
  } else {
    reslicer = vtkSmartPointer<vtkImageReslice>::New();
    reslicer->SetInputData(volume);
    reslicer->SetInterpolationModeToLinear();
    // A single slice is produced, its extent fitted to cover the volume at whatever angle the
    // plane lies. The second output port carries a stencil of the pixels that fall inside the
    // volume.
    reslicer->SetOutputDimensionality(2);
    reslicer->AutoCropOutputOn();
    reslicer->GenerateStencilOutputOn();
    stencil = vtkSmartPointer<vtkImageStencil>::New();
    stencil->SetInputConnection(reslicer->GetOutputPort(0));
    stencil->SetStencilConnection(reslicer->GetOutputPort(1));
    // Pixels outside the volume become -1, below the iso-value, so the outline closes along the
    // volume's border where the inside is positive.
    stencil->SetBackgroundColor(-1, -1, -1, -1);
    contour->SetInputConnection(stencil->GetOutputPort());
  }
  stripper = vtkSmartPointer<vtkStripper>::New();
  // Joins the contour's separate segments into polylines; its end event triggers the projection.
  stripper->SetInputConnection(contour->GetOutputPort());
  stripper->AddObserver(vtkCommand::EndEvent, callback);
  displayTransform = vtkSmartPointer<vtkTransform>::New();
  MakeOverlay();
}

// In the panoramic view the cutter's end event triggers the projection, as for volumes. The plane
// cutter has no such observer: CutMesh joins its pieces into cutLines and asks for the projection
// itself.
x2DRepresentation::x2DRepresentation(x2DViewWidget* view_, vtkPolyData* mesh, vtkLinearTransform* transform,
                                     vtkLinearTransform* transformInv)
    : view(view_), objectTransform(transform), inverseTransform(transformInv), sourceMesh(mesh) {
  callback = vtkSmartPointer<xCallbackCommand>::New();
  callback->SetCallback(xCallbackCommand::SimpleCallback([this] { OnActiveCameraChanged(nullptr, view); }));
  if (IsPanoramic()) {
    curveFunction = vtkSmartPointer<xDentalCurveFunction>::New();
    if (xResliceData* reslice = GetResliceData())
      curveFunction->SetResliceData(reslice, inverseTransform);
    else
      Log("2D outline of a mesh in the panoramic view: no reslice data, no lines");
    curveCutter = vtkSmartPointer<vtkCutter2>::New();
    curveCutter->SetInputData(mesh);
    curveCutter->SetCutFunction(curveFunction);
    curveCutter->AddObserver(vtkCommand::EndEvent, callback);
  } else {
    planeCutter = vtkSmartPointer<vl::vtkPlaneCutter>::New();
    planeCutter->SetInputData(mesh);
    // A starting plane in world coordinates; CutMesh replaces it with one in the object's frame
    // before the cutter is updated.
    auto first = vtkSmartPointer<vtkPlane>::New();
    if (vtkPlane* plane = view ? view->GetSlicePlane() : nullptr) {
      first->SetOrigin(plane->GetOrigin());
      first->SetNormal(plane->GetNormal());
    }
    planeCutter->SetPlane(first);
    planeCutter->BuildHierarchyOff();
    cutLines = vtkSmartPointer<xPolyData>::New();
  }
  MakeOverlay();
}

void x2DRepresentation::MakeOverlay() {
  overlayMesh = vtkSmartPointer<xPolyData>::New();
  lineMapper = vtkSmartPointer<vtkOpenGLPolyDataMapper2D>::New();
  // The mapper keeps this very mesh as its input, so Project and ClearLines refill it in place and
  // must not swap it for another object.
  lineMapper->SetInputData(overlayMesh);
  lineMapper->ScalarVisibilityOff();
  lineActor = vtkSmartPointer<vtkActor2D>::New();
  lineActor->SetMapper(lineMapper);
  lineActor->GetProperty()->SetColor(1, 0, 0);
  lineActor->GetProperty()->SetLineWidth(2.0f);
  lineActor->PickableOff();
  ObserveChanges();
  // The qualified name selects the listener list of the active-camera base. The destructor takes
  // the outline off the same list.
  if (xInputMode* mode = GetInputMode()) mode->xActiveCameraEventSource::AddListener(this);
}

// The slice plane and the object's placement are watched: a change marks the cut stale, and the
// view's next render cuts again (one cut however many parts of the plane changed).  The same
// render re-projects the lines when the camera or the window size changed.
void x2DRepresentation::ObserveChanges() {
  changeCallback = vtkSmartPointer<xCallbackCommand>::New();
  changeCallback->SetCallback(xCallbackCommand::SimpleCallback([this] { stale = true; }));
  if (view) {
    observedPlane = view->GetSlicePlane();
    if (observedPlane) planeTag = observedPlane->AddObserver(vtkCommand::ModifiedEvent, changeCallback);
    renderCallback = vtkSmartPointer<xCallbackCommand>::New();
    renderCallback->SetCallback(xCallbackCommand::SimpleCallback([this] {
      // The cut comes first so that Project sees the new lines in the same frame. If CanCut
      // refuses, stale stays set and a later render tries again.
      if (stale) UpdateCut();
      Project();
    }));
    observedRenderer = view->GetRenderer(false);
    renderTag = observedRenderer->AddObserver(vtkCommand::StartEvent, renderCallback);
  }
  if (objectTransform) transformTag = objectTransform->AddObserver(vtkCommand::ModifiedEvent, changeCallback);
  // While an edit keeps the sphere trees (mode 1) the mesh changes without telling: each change
  // is cut at the next render, on the kept trees.
  if (sourceMesh) {
    editCallback = vtkSmartPointer<xCallbackCommand>::New();
    editCallback->SetCallback(xCallbackCommand::SimpleCallback([this] {
      // Outside mode 1 a modified mesh does not trigger a cut by itself; the caller asks for one
      // through SetUpdateMode(0).
      if (cutMode == 1) stale = true;
    }));
    meshTag = sourceMesh->AddObserver(vtkCommand::ModifiedEvent, editCallback);
  }
}

// The callbacks capture this, so they are unhooked from objects that may live on. The transform
// and the mesh are raw pointers used here, which means both must outlive the outline.
x2DRepresentation::~x2DRepresentation() {
  if (xInputMode* mode = GetInputMode()) mode->xActiveCameraEventSource::RemoveListener(this);
  if (observedPlane) observedPlane->RemoveObserver(planeTag);
  if (objectTransform) objectTransform->RemoveObserver(transformTag);
  if (sourceMesh) sourceMesh->RemoveObserver(meshTag);
  if (observedRenderer) observedRenderer->RemoveObserver(renderTag);
  LeaveView();
}

// ---------------------------------------------------------------------------- view events

bool x2DRepresentation::IsPanoramic() const { return view && view->GetKind() == kPanoramicKind; }

bool x2DRepresentation::IsCrossSection() const { return view && view->GetKind() == kCrossSectionKind; }

void x2DRepresentation::LeaveView() { DetachOverlay(); }

bool x2DRepresentation::DetachOverlay() {
  // The result is true if the overlay was shown and the view reports its removal. The flag is
  // cleared either way, so a second call does nothing and returns false.
  const bool was = shown && view && view->RemoveProp(lineActor);
  shown = false;
  return was;
}

void x2DRepresentation::OnViewEvent(int code, bool overlay) {
  if (code < 0 || !view) return;
  if (code == xRenderProperty::kViewShown || code == xRenderProperty::kViewUpdated) {
    // The actor is added once; repeated shown or updated events just cut again, and the overlay
    // layer chosen first stays until the actor is taken out.
    if (!shown) shown = view->AddPropPlain(lineActor, overlay ? 1 : 0);
    UpdateCut();
  } else if (code == xRenderProperty::kViewHidden || code == xRenderProperty::kViewDestroyed) {
    LeaveView();
    // The overlay is taken out first because that still needs the view pointer. Nulling the plane
    // and renderer afterwards keeps the destructor from unobserving them twice, and the null view
    // turns later cuts and projections into no-ops.
    if (code == xRenderProperty::kViewDestroyed) {
      if (observedPlane) observedPlane->RemoveObserver(planeTag);
      observedPlane = nullptr;
      if (observedRenderer) observedRenderer->RemoveObserver(renderTag);
      observedRenderer = nullptr;
      view = nullptr;
    }
  }
}

void x2DRepresentation::SetColor(const float rgb[3]) { lineActor->GetProperty()->SetColor(rgb[0], rgb[1], rgb[2]); }

void x2DRepresentation::SetOpacity(double opacity) { lineActor->GetProperty()->SetOpacity(opacity); }

void x2DRepresentation::SetVisibility(bool on) {
  lineActor->SetVisibility(on ? 1 : 0);
  // When switched on, this makes up for changes that arrived while the overlay was hidden; when
  // switched off, CanCut refuses and the call has no effect.
  UpdateCut();
}

void x2DRepresentation::SetUpdateMode(int mode) {
  cutMode = mode;
  // A volume has no sphere trees and keeps its input, so suspension rests on CanCut alone, and
  // leaving it cuts at once.
  if (sourceVolume) {
    if (mode != 2) UpdateCut();
    return;
  }
  const bool viewVisible = view && view->isVisible();
  if (planeCutter) {
    planeCutter->SetFreezeSphereTrees(mode == 1);
    planeCutter->SetSuspendExecution(mode == 2);
    if (mode == 0 && viewVisible) {
      // Trees kept through an edit may no longer fit the moved mesh points, so they are dropped
      // before the final cut.
      planeCutter->ClearSphereTrees();
      planeCutter->SetInputData(sourceMesh);
      // Set beforehand so that, should UpdateCut refuse because the overlay is hidden, the cut is
      // still owed at a later render.
      stale = true;
      UpdateCut();
    } else if (mode == 2) {
      // The cutter lets go of the mesh while suspended. The last outline stays on screen, since
      // cutLines is kept and Project can still follow the camera with it.
      planeCutter->SetInputData(static_cast<vtkDataObject*>(nullptr));
    } else if (planeCutter->GetInputDataObject(0, 0) != sourceMesh) {
      // Leaving a suspension for an edit: the later cuts need the mesh again.
      planeCutter->SetInputData(sourceMesh);
    }
  } else if (curveCutter) {
    // There are no trees to keep here, so mode 1 merely ensures that the input is connected and
    // leaves cutting to the renders that follow a mesh change.
    if (mode == 0 && viewVisible) {
      curveCutter->SetInputData(sourceMesh);
      stale = true;
      UpdateCut();
    } else if (mode == 2) {
      curveCutter->SetInputData(static_cast<vtkDataObject*>(nullptr));
    } else if (curveCutter->GetInputDataObject(0, 0) != sourceMesh) {
      curveCutter->SetInputData(sourceMesh);
    }
  }
}

// ---------------------------------------------------------------------------- cutting

bool x2DRepresentation::CanCut() const {
  // The cutting flag stops an event raised during a cut from starting another one inside it.
  return cutMode != 2 && view && view->isVisible() && lineActor->GetVisibility() && !cutting;
}

void x2DRepresentation::UpdateCut() {
  if (!CanCut()) return;
  cutting = true;
  // Cleared before the work starts, so a change reported during the cut marks it stale again for
  // the next render.
  stale = false;
  if (sourceMesh)
    CutMesh();
  else
    CutVolume();
  cutting = false;
  // Counts the runs that got past CanCut, including those that ended without lines.
  ++cutCount;
}

bool x2DRepresentation::CrossSectionPlane(double origin[3], double normal[3]) const {
  xResliceData* reslice = GetResliceData();
  if (!reslice || !reslice->GetBaseTangents() || reslice->GetSampleCount() <= 0) return false;
  int voxel[3];
  // The slice centre goes to voxel indices and back, so the plane passes through a grid position
  // and not between two.
  reslice->WorldToVoxel(reslice->GetSliceCenter(), voxel);
  reslice->VoxelToWorld(voxel, origin);
  // The first voxel index doubles as the sample number along the curve, with three tangent floats
  // per sample. With 200 samples an index of 215 becomes 199, and the tangent is read from floats
  // 597 to 599.
  const int i = std::clamp(voxel[0], 0, reslice->GetSampleCount() - 1);
  const float* t = reslice->GetBaseTangents() + 3 * i;
  for (int a = 0; a < 3; ++a) normal[a] = t[a];
  // A tangent of zero length cannot define a plane and counts as failure.
  return vtkMath::Normalize(normal) > 0;
}

void x2DRepresentation::CutMesh() {
  if (planeCutter) {
    vtkPlane* viewPlane = view->GetSlicePlane();
    double origin[3], normal[3];
    if (IsCrossSection()) {
      if (!CrossSectionPlane(origin, normal)) {
        Log("2D outline of a mesh in the cross-section view: no reslice data, no lines");
        // Lines from an earlier position would be misleading, so they go; the caller sees no error
        // beyond the log entry.
        ClearLines();
        return;
      }
    } else if (viewPlane) {
      viewPlane->GetOrigin(origin);
      viewPlane->GetNormal(normal);
    } else {
      return;
    }
    // Into the object's frame: the origin as a point, the normal as a normal (inverse transpose).
    auto local = vtkSmartPointer<vtkPlane>::New();
    // These start as the world values and remain so when there is no inverse transform, in which
    // case the object's frame is the world frame.
    double o[3] = {origin[0], origin[1], origin[2]}, n[3] = {normal[0], normal[1], normal[2]};
    if (inverseTransform) {
      inverseTransform->TransformPoint(origin, o);
      inverseTransform->TransformNormalAtPoint(origin, normal, n);
    }
    vtkMath::Normalize(n);
    local->SetOrigin(o);
    local->SetNormal(n);
    planeCutter->SetPlane(local);
    planeCutter->Update();
    FlattenPieces(planeCutter->GetOutputDataObject(0), cutLines);
    // The plane cutter's end is not observed, so the projection is requested here, after the
    // pieces have been joined.
    OnActiveCameraChanged(nullptr, view);
  } else if (curveCutter) {
    if (!GetResliceData()) {
      ClearLines();
      return;
    }
    // A true result marks the cutter as modified so that Update runs it again. Its end event then
    // leads to the projection.
    if (curveFunction->SetResliceData(GetResliceData(), inverseTransform)) curveCutter->Modified();
    curveCutter->Update();
  }
}

void x2DRepresentation::CutVolume() {
  if (panoramicSamples) {
    // The grid is empty when the outline was built without a reslice image.
    if (!GetResliceData() || panoramicSamples->GetNumberOfPoints() == 0) {
      ClearLines();
      return;
    }
    SamplePanoramic();
  } else {
    double origin[3], normal[3], o[3], n[3];
    if (IsCrossSection()) {
      if (!CrossSectionPlane(origin, normal)) {
        Log("2D outline of a volume in the cross-section view: no reslice data, no lines");
        ClearLines();
        return;
      }
    } else if (vtkPlane* viewPlane = view->GetSlicePlane()) {
      viewPlane->GetOrigin(origin);
      viewPlane->GetNormal(normal);
    } else {
      return;
    }
    std::copy(origin, origin + 3, o);
    std::copy(normal, normal + 3, n);
    if (inverseTransform) {
      inverseTransform->TransformPoint(origin, o);
      inverseTransform->TransformNormalAtPoint(origin, normal, n);
    }
    // RotationOntoZ expects a unit vector, because it reads the sine and cosine straight from the
    // products.
    vtkMath::Normalize(n);
    auto axes = vtkSmartPointer<vtkTransform>::New();
    RotationOntoZ(n, axes);
    auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
    matrix->DeepCopy(axes->GetMatrix());
    // The axes are set before the origin, because the origin is written into the translation of
    // the current axes matrix. In the opposite order the new matrix would wipe it out.
    reslicer->SetResliceAxes(matrix);
    reslicer->SetResliceAxesOrigin(o);
    reslicer->Update();
    // Carries slice coordinates to the world: the reslice axes take a point (x, y, 0) into the
    // object's frame, and with post-multiplication the object's transform is applied after them.
    displayTransform->SetMatrix(reslicer->GetResliceAxes());
    displayTransform->PostMultiply();
    if (objectTransform) displayTransform->Concatenate(objectTransform);
  }
  stripper->Update();
}

void x2DRepresentation::SamplePanoramic() {
  double inverse[16];
  if (inverseTransform)
    vtkMatrix4x4::DeepCopy(inverse, inverseTransform->GetMatrix());
  else
    vtkMatrix4x4::Identity(inverse);
  if (!SamplePanoramicVolume(sourceVolume, *GetResliceData(), inverse, panoramicSamples)) {
    Log("2D outline of a volume in the panoramic view: the reslice data has no curve, no lines");
    ClearLines();
  }
}

void x2DRepresentation::ClearLines() {
  // Both the cut lines and the overlay are emptied. With the overlay alone cleared, the next
  // camera move would project the old lines back into view.
  if (vtkPolyData* lines = LineSource()) {
    lines->Initialize();
    lines->Modified();
  }
  overlayMesh->Initialize();
  overlayMesh->Modified();
}

// Exactly which object holds the lines depends on the constructor: cutLines for a plane-cut mesh,
// the curve cutter's output for a panoramic mesh, the stripper's output for a volume. The outputs
// are read without an update, so asking for the lines does not start a cut.
vtkPolyData* x2DRepresentation::LineSource() const {
  if (cutLines) return cutLines;
  vtkPolyDataAlgorithm* source = curveCutter ? static_cast<vtkPolyDataAlgorithm*>(curveCutter) : stripper.Get();
  return source ? vtkPolyData::SafeDownCast(source->GetOutputDataObject(0)) : nullptr;
}

// ---------------------------------------------------------------------------- projection

void x2DRepresentation::OnActiveCameraChanged(IxActiveCameraEvent* /*sender*/, xViewWidget* eventView) {
  if (!view || eventView != view) return;
  // A camera's modification time is above 0, so this stamp cannot match and the early return in
  // Project is avoided.
  projected.camera = 0;  // project even when nothing seems changed
  Project();
}

void x2DRepresentation::Project() {
  if (!view) return;
  vtkRenderer* renderer = view->GetRenderer(false);
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
  if (!camera || !window) return;
  vtkPolyData* lines = LineSource();
  if (!lines || lines->GetNumberOfPoints() == 0) {
    // The overlay is touched just when it still holds something, so renders without lines do not
    // mark it modified again and again.
    if (overlayMesh->GetNumberOfPoints() > 0 || overlayMesh->GetNumberOfCells() > 0) {
      overlayMesh->Initialize();
      overlayMesh->Modified();
    }
    return;
  }
  const int* size = window->GetSize();
  const bool volumeInPanoramic = sourceVolume && IsPanoramic();
  // Mesh lines are in the object's frame and need its transform; volume lines are in slice
  // coordinates and need displayTransform, which already contains it.
  vtkAbstractTransform* placement = sourceVolume ? static_cast<vtkAbstractTransform*>(displayTransform) : objectTransform;
  const vtkMTimeType placementTime = placement ? placement->GetMTime() : 0;
  // This runs at each render, so nothing is recomputed while camera, lines, placement and window
  // size are those of the last projection.
  if (projected.camera == camera->GetMTime() && projected.lines == lines->GetMTime() &&
      projected.transform == placementTime && projected.size[0] == size[0] && projected.size[1] == size[1])
    return;
  projected.camera = camera->GetMTime();
  projected.lines = lines->GetMTime();
  projected.transform = placementTime;
  projected.size[0] = size[0];
  projected.size[1] = size[1];

  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(lines->GetNumberOfPoints());
  vtkMatrix4x4* projection = camera->GetCompositeProjectionTransformMatrix(renderer->GetTiledAspectRatio(), 0, 1);
  double proj[16], place[16];
  vtkMatrix4x4::DeepCopy(proj, projection);
  // A null placement gives a null cast and hence the identity. Lines of a volume in the panoramic
  // view also get the identity, as they already lie in panoramic coordinates.
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(placement);
  if (linear && !volumeInPanoramic)
    vtkMatrix4x4::DeepCopy(place, linear->GetMatrix());
  else
    vtkMatrix4x4::Identity(place);
  const double* vp = renderer->GetViewport();
  const double width = size[0], height = size[1];
  // The panoramic and cross-section views show space unrolled along the dental curve, so world
  // points must be taken to curve coordinates before the camera matrix applies.
  xResliceData* reslice = IsPanoramic() || IsCrossSection() ? GetResliceData() : nullptr;
  const bool base = IsCrossSection();
  vtkPoints* in = lines->GetPoints();
  // The points were created as float and sized beforehand, which makes this cast valid and lets
  // threads write without locks: index i touches just floats 3i to 3i + 2.
  float* out = static_cast<vtkFloatArray*>(points->GetData())->GetPointer(0);
  vtkSMPTools::For(0, lines->GetNumberOfPoints(), [&](vtkIdType begin, vtkIdType end) {
    for (vtkIdType i = begin; i < end; ++i) {
      double p[3];
      in->GetPoint(i, p);
      double q[3];
      for (int a = 0; a < 3; ++a)
        q[a] = place[4 * a] * p[0] + place[4 * a + 1] * p[1] + place[4 * a + 2] * p[2] + place[4 * a + 3];
      if (reslice && !volumeInPanoramic) {
        double c[3];
        reslice->WorldToCurve(q, c, base);
        std::copy(c, c + 3, q);
      }
      const double w = proj[12] * q[0] + proj[13] * q[1] + proj[14] * q[2] + proj[15];
      if (w != 0) {
        const double nx = (proj[0] * q[0] + proj[1] * q[1] + proj[2] * q[2] + proj[3]) / w;
        const double ny = (proj[4] * q[0] + proj[5] * q[1] + proj[6] * q[2] + proj[7]) / w;
        // Normalised coordinates from -1 to 1 become window pixels within the viewport. For a
        // width of 800, a viewport from 0.5 to 1 and nx = 0.5, this gives 0.5 * 800 * 1.5 * 0.5 +
        // 400 = 700.
        q[0] = (vp[2] - vp[0]) * width * (nx + 1) * 0.5 + width * vp[0];
        q[1] = (vp[3] - vp[1]) * height * (ny + 1) * 0.5 + height * vp[1];
        q[2] = 0;
      }
      for (int a = 0; a < 3; ++a) out[3 * i + a] = float(q[a]);
    }
  });
  overlayMesh->Initialize();
  overlayMesh->SetPoints(points);
  // The cells can be used as they are, because projected points keep the order and number of the
  // cut points.
  overlayMesh->SetLines(lines->GetLines());
  overlayMesh->Modified();
}

vtkActor2D* x2DRepresentation::GetActor() const { return lineActor; }

vtkPolyData* x2DRepresentation::GetLines() const { return LineSource(); }

vtkPolyData* x2DRepresentation::GetOverlay() const { return overlayMesh; }

vl::vtkPlaneCutter* x2DRepresentation::GetPlaneCutter() const { return planeCutter; }

vtkImageData* x2DRepresentation::GetPanoramicSamples() const { return panoramicSamples; }

std::shared_ptr<x2DRepresentation> x2DRepresentation::ForObject(x2DViewWidget* view, const xVisualObject& object) {
  auto outline = std::make_shared<x2DRepresentation>(view, object.GetMesh(), object.GetTransform(),
                                                     object.GetTransformInv());
  // The colour has four components, of which SetColor reads the first three; opacity is passed
  // separately.
  const std::array<float, 4> rgba = object.GetColor();
  outline->SetColor(rgba.data());
  outline->SetOpacity(object.GetOpacity());
  // This comes after colour and opacity and cuts at once if object and view are visible. The actor
  // joins the view later, through OnViewEvent.
  outline->SetVisibility(object.IsVisible());
  return outline;
}
