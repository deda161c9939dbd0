// Before any Qt header: TBB names a member "emit", which Qt defines as a macro.
#include <vtkSMPTools.h>

#include "xUndercutPreview.h"

#include "xCADDefaults.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xDistanceMap.h"
#include "xDistanceMapAligned.h"
#include "xDocumentState.h"
#include "xGpuSupport.h"
#include "xHeadlightShader.h"
#include "xImageHelpers.h"
#include "xImageRowPasses.h"
#include "xImageSmoothing.h"
#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshDecimation.h"
#include "xMeshLabel.h"
#include "xMeshRayCaster.h"
#include "xOverlayDrawn.h"
#include "xProgress.h"
#include "xRunWithProgress.h"
#include "xVTKProgress.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"
#include "xWaitCursor.h"

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkColorTransferFunction.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSmoothPolyDataFilter.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

namespace {

// The kind of the undercut volume objects, whose default colour a preview shows seen areas in.
constexpr int kUndercutVolumeKind = 25;
// These bytes are also the scalars the overlay is coloured by; BuildOverlay sets its two colour
// points at exactly these values.
constexpr unsigned char kSeen = 255;
constexpr unsigned char kHidden = 0;

// Newest change to the points or triangles only. The mesh's own modification time also covers its
// point data, which Refresh writes on each run, so using that would rebuild the ray caster every
// time.
unsigned long MeshStamp(vtkPolyData* mesh) {
  unsigned long stamp = mesh->GetPoints() ? mesh->GetPoints()->GetMTime() : 0;
  if (mesh->GetPoints()) stamp = std::max(stamp, mesh->GetPoints()->GetData()->GetMTime());
  if (mesh->GetPolys()) stamp = std::max(stamp, mesh->GetPolys()->GetMTime());
  return stamp;
}

// The unit vertex normals of the mesh: its own "Normals" when they are floats, else computed
// from the triangles (area weighted) into scratch.
const float* VertexNormals(vtkPolyData* mesh, std::vector<float>& scratch) {
  // The result points either into the mesh or into scratch, so both must outlive its use.
  if (const float* normals = GetPointNormalsPointer(mesh)) return normals;
  const vtkIdType count = mesh->GetNumberOfPoints();
  scratch.assign(3 * static_cast<std::size_t>(count), 0.0f);
  vtkCellArray* polys = mesh->GetPolys();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (polys->InitTraversal(); polys->GetNextCell(n, ids);) {
    if (n != 3) continue;
    double a[3], b[3], c[3], u[3], v[3], w[3];
    mesh->GetPoint(ids[0], a);
    mesh->GetPoint(ids[1], b);
    mesh->GetPoint(ids[2], c);
    for (int k = 0; k < 3; ++k) u[k] = b[k] - a[k], v[k] = c[k] - a[k];
    // The cross product is twice the triangle's area long, so adding it unnormalised gives the
    // weighting: legs of 1 and 1 add a vector of length 1, legs of 2 and 2 one of length 4.
    vtkMath::Cross(u, v, w);
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) scratch[3 * static_cast<std::size_t>(ids[j]) + k] += static_cast<float>(w[k]);
  }
  // A vertex that no triangle uses keeps the zero vector, as Normalize leaves zero length alone.
  // In Refresh its angle then comes out as 0, and the ray alone decides.
  for (vtkIdType i = 0; i < count; ++i) vtkMath::Normalize(&scratch[3 * static_cast<std::size_t>(i)]);
  return scratch.data();
}

}  // namespace

// Without a mesh, display stays off whatever the caller asked for. The translated array name is
// fixed here once, so Refresh and the destructor look up the same array even if the language
// changes meanwhile. Building the overlay does not classify any vertex; that happens in Refresh.
xUndercutPreview::xUndercutPreview(xMeshLabel* meshLabel, const double dir[3], bool withDisplay, bool useMeshColour,
                                   bool overlay)
    : mesh(meshLabel),
      display(withDisplay && meshLabel),
      layer(overlay ? 1 : 0),
      arrayName(QCoreApplication::translate("xUndercutPreview", "Undercut")),
      volume(vtkSmartPointer<vtkImageData>::New()),
      frameTransform(vtkSmartPointer<vtkTransform>::New()) {
  for (int i = 0; i < 3; ++i) direction[i] = dir[i];
  if (const xCADDefaults* defaults = GetCADDefaults()) sampleCount = defaults->GetUndercutPreviewSamples();
  if (display) BuildOverlay(useMeshColour);
}

// Takes back what BuildOverlay and Refresh did to the model. The hold is dropped before the
// visibility is worked out, so that the actor gets the state that fits the user's flag without
// this overlay. Removing the active array leaves the mesh with no active scalars, hence the switch
// back to the remembered ones.
xUndercutPreview::~xUndercutPreview() {
  if (!display || !mesh) return;
  if (vtkActor* own = mesh->GetActor()) {
    xOverlayDrawn::Release(own);
    own->SetVisibility(xOverlayDrawn::Visibility(own, mesh->IsVisible()));
  }
  if (xViewLayout* layout = GetViewLayout()) layout->RemovePropFromAllViews(actor);
  if (vtkPolyData* data = mesh->GetMesh()) {
    vtkPointData* points = data->GetPointData();
    points->RemoveArray(arrayName.toUtf8().constData());
    if (!previousScalars.isEmpty()) points->SetActiveScalars(previousScalars.toUtf8().constData());
  }
}

void xUndercutPreview::BuildOverlay(bool useMeshColour) {
  vtkPolyData* data = mesh->GetMesh();
  // Remembered now because the first Refresh makes its own array the active one. Scalars without a
  // name cannot be selected again by name, so nothing is remembered for them.
  if (data && data->GetPointData()->GetScalars() && data->GetPointData()->GetScalars()->GetName())
    previousScalars = QString::fromUtf8(data->GetPointData()->GetScalars()->GetName());
  const xColor seen = useMeshColour ? xColor::FromArray(mesh->GetColor()) : GetDefaultObjectColor(kUndercutVolumeKind);
  colourFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
  colourFunction->AddRGBPoint(kHidden, 69.0 / 255.0, 54.0 / 255.0, 46.0 / 255.0);
  colourFunction->AddRGBPoint(kSeen, seen.r, seen.g, seen.b);
  mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(data);
  mapper->SetLookupTable(colourFunction);
  // The mapper colours by whichever point scalars are active, which is why Refresh activates the
  // array it creates.
  mapper->SetScalarModeToUsePointData();
  mapper->SetColorModeToMapScalars();
  mapper->UseLookupTableScalarRangeOn();
  mapper->ScalarVisibilityOn();
  actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(seen.r, seen.g, seen.b);
  // The actor refers to the model's own transform object, so the overlay follows when the model is
  // moved.
  actor->SetUserTransform(mesh->GetTransform());
  SetHeadlightShader(actor);
  // The model's own actor is held hidden, through every view update, while the overlay draws
  // it; its visible flag is the user's and stays as it is.
  if (vtkActor* own = mesh->GetActor()) {
    xOverlayDrawn::Hold(own);
    own->SetVisibility(0);
  }
  if (xViewLayout* layout = GetViewLayout())
    if (xViewWidget* view = layout->GetView(0)) view->AddProp(actor, layer);
}

void xUndercutPreview::OnViewEvent(xViewWidget* view, int) {
  // Views of kind 0 get the overlay through this event as well, since BuildOverlay adds it to view
  // 0 only.
  if (display && view && view->GetKind() == 0) view->AddProp(actor, layer);
}

void xUndercutPreview::SetDirection(const double dir[3], bool render) {
  for (int i = 0; i < 3; ++i) direction[i] = dir[i];
  Refresh(render);
}

void xUndercutPreview::Refresh(bool render) {
  if (!display || !mesh || !mesh->GetMesh()) return;
  const xWaitCursor busy;
  vtkPolyData* data = mesh->GetMesh();
  const vtkIdType count = data->GetNumberOfPoints();
  vtkPointData* pointData = data->GetPointData();
  auto* values = vtkUnsignedCharArray::SafeDownCast(pointData->GetArray(arrayName.toUtf8().constData()));
  vtkSmartPointer<vtkUnsignedCharArray> created;
  // An array of that name with another type or more components cannot hold the bytes; a new one is
  // made, and AddArray below replaces the old one of the same name.
  if (!values || values->GetNumberOfComponents() != 1) {
    created = vtkSmartPointer<vtkUnsignedCharArray>::New();
    created->SetName(arrayName.toUtf8().constData());
    created->SetNumberOfComponents(1);
    values = created;
  }
  values->SetNumberOfTuples(count);

  // The direction in the mesh's own coordinates, and the far end of the segments: the plane
  // through the grown box's exit point on the +direction side.
  double local[3];
  // The direction is kept in world coordinates while the points are in the mesh's own, so it is
  // turned into the mesh's frame rather than transforming each point. Normalising afterwards
  // removes any scale in the transform, so that lengths along it are true distances in that frame.
  mesh->GetTransformInv()->TransformVector(direction, local);
  double entry[3], exit[3];
  const bool inBox = vtkMath::Normalize(local) > 0.0 &&
                     mesh->ClipLineToBounds(direction, nullptr, boxMargin, entry, exit, false);
  const float d[3] = {static_cast<float>(local[0]), static_cast<float>(local[1]), static_cast<float>(local[2])};
  unsigned char* out = values->GetPointer(0);
  // With no usable direction, no line through the box or no triangles there is nothing to cast
  // against, and each vertex counts as hidden.
  if (!inBox || count == 0 || data->GetNumberOfPolys() == 0) {
    std::fill(out, out + count, kHidden);
  } else {
    // Building the caster is kept for a new mesh object or changed geometry; a change of direction
    // alone reuses it.
    if (!caster || castMesh != data || castStamp != MeshStamp(data)) {
      caster = std::make_unique<xMeshRayCaster>(data);
      castMesh = data;
      castStamp = MeshStamp(data);
    }
    std::vector<float> scratch;
    const float* normals = VertexNormals(data, scratch);
    // A segment starts on the vertex's own triangles: hits closer than a hair of the model's size
    // are those and do not hide it.
    const float start = static_cast<float>(1e-6 * std::max(1.0, data->GetLength()));
    const float plane = static_cast<float>(vtkMath::Dot(entry, local));
    const float halfPi = 1.5707964f;
    // Runs in parallel: each index writes only its own byte, and GetPoint fills a local array, so
    // the threads share nothing they write.
    vtkSMPTools::For(0, count, [&](vtkIdType first, vtkIdType last) {
      for (vtkIdType i = first; i < last; ++i) {
        const float* n = normals + 3 * i;
        const float cross[3] = {n[1] * d[2] - n[2] * d[1], n[2] * d[0] - n[0] * d[2], n[0] * d[1] - n[1] * d[0]};
        const float dot = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
        // atan2 of the cross product's length and the dot product gives the angle between normal
        // and direction. A normal of (0, 0, -1) against (0, 0, 1) gives atan2(0, -1) = pi, above a
        // right angle, so the vertex faces away and is hidden without a ray. At exactly a right
        // angle the ray still decides.
        if (std::atan2(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]), dot) > halfPi) {
          out[i] = kHidden;
          continue;
        }
        double p[3];
        data->GetPoint(i, p);
        const float v[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
        // The direction has unit length, so the difference of projections is the distance left to
        // the plane: plane 12 and a vertex at 5 give a segment of 7.
        const float length = plane - (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]);
        out[i] = caster->Blocked(v, d, start, length) ? kHidden : kSeen;
      }
    });
  }
  // The bytes were written through a raw pointer, which VTK does not notice; without this the
  // mapper would keep the old colours.
  values->Modified();
  if (created) {
    pointData->AddArray(created);
    pointData->SetActiveScalars(created->GetName());
  }
  if (render)
    if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

// Fills the undercuts of the model along the direction and leaves the solid in target. Distances
// are computed in a frame aligned with the direction, limited along its rows, smoothed if the grid
// is fine enough, then shifted by the offset and negated. Until that last step values grow
// outwards, so the steps cannot be reordered freely. With offset 0.1, retention 0.2 and smoothing
// 0.3, S is 0.4 and the margin is max(0.4, 0.3) = 0.4.
bool xUndercutPreview::ComputeUndercutVolume(xMeshLabel* meshObject, xVolumeLabel* target, float offset,
                                             float retention, float smoothDiameter, int repairIterations,
                                             const float bounds[6], bool verbose) {
  cancelled = false;
  if (!meshObject || !target) return false;
  const QString title = verbose ? arrayName : QString();
  const double o = offset, r = retention, s = smoothDiameter;
  const double S = o + s;

  auto copy = vtkSmartPointer<vtkPolyData>::New();
  meshObject->GetWorldMesh(copy);
  if (copy->GetNumberOfPoints() == 0 || copy->GetNumberOfPolys() == 0) return false;
  if (repairIterations != 0) {
    vtkNew<vtkSmoothPolyDataFilter> smooth;
    smooth->SetInputData(copy);
    smooth->SetConvergence(0.001);
    smooth->SetNumberOfIterations(repairIterations);
    smooth->SetRelaxationFactor(0.1);
    smooth->FeatureEdgeSmoothingOff();
    smooth->SetFeatureAngle(179.0);
    smooth->SetEdgeAngle(179.0);
    smooth->BoundarySmoothingOn();
    smooth->Update();
    copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(smooth->GetOutput());
  }
  // Counted on the mesh that is measured; it later sets how far the contour surface is thinned.
  const vtkIdType modelPoints = copy->GetNumberOfPoints();

  // Rows of the aligned frame run against the direction: from the side the part comes from into
  // the model's shadow.
  // An open scan has no inside to sign: its shell alone casts the shadow.
  const bool closed = !HasBoundaryEdges(copy);
  const float margin = static_cast<float>(std::max(o + s, o + r));
  const DistanceMapLimits limits =
      ComputeDistanceMapAligned(copy, volume, frameTransform, direction, margin, bounds, sampleCount, closed, title);
  // Set before the failure return, so that a caller who gets false can tell a cancelled run from a
  // failed one.
  cancelled = IsCancelledDistanceMap(limits);
  if (limits.second <= 0.0 || !volume->GetPointData()->GetScalars()) return false;
  const double cap = limits.second;

  // A matrix of its own, so later changes to frameTransform do not reach the target through it.
  vtkNew<vtkMatrix4x4> toWorld;
  toWorld->DeepCopy(frameTransform->GetMatrix());
  target->SetTransform(toWorld);
  LimitDistanceSlopeAlongRows(volume, r);
  target->SetVolumeFrom(volume);
  vtkImageData* work = target->GetVolume();

  double spacing[3];
  work->GetSpacing(spacing);
  const double h = std::max({spacing[0], spacing[1], spacing[2]});
  // Smoothing needs voxels finer than its diameter: a spacing of 0.2 with a diameter of 0.3 is
  // smoothed, with 0.1 it is skipped.
  if (h < s) {
    vtkNew<vtkFlyingEdges3D> contour;
    contour->SetInputData(work);
    contour->SetNumberOfContours(1);
    // The contour lies one smoothing diameter outside the wanted offset surface. Measuring back
    // inwards from it by that diameter closes narrow gaps and rounds hollows.
    contour->SetValue(0, S);
    contour->ComputeNormalsOff();
    contour->ComputeGradientsOff();
    contour->ComputeScalarsOff();
    contour->Update();
    vtkNew<vtkPolyData> surface;
    surface->ShallowCopy(contour->GetOutput());
    FlipTriangles(surface);
    const vtkIdType surfacePoints = std::max<vtkIdType>(1, surface->GetNumberOfPoints());
    // Aims at 1.25 times the model's points and takes away at most half. For 10000 model points, a
    // surface of 20000 gives 1 - 0.625 = 0.375, one of 50000 gives 0.75 cut to 0.5, and one of
    // 12000 gives 0, so it is left alone.
    const double ratio =
        std::min(0.5, 1.0 - std::min(1.0, 1.25 * static_cast<double>(modelPoints) / static_cast<double>(surfacePoints)));
    if (ratio > 0.0) DecimateMesh(surface, surface, static_cast<float>(ratio), nullptr, verbose, "Mesh Simplify", 5.0f);
    if (surface->GetNumberOfPolys() > 0) SmoothVolume(work, surface, offset, smoothDiameter, limits.first, cap, verbose);
  }

  // Smoothing has rewritten the distances, so the limit along the rows is applied to them again.
  LimitDistanceSlopeAlongRows(work, r);
  // Moves the zero level to the offset surface, then turns the sign. With offset 0.1, a distance
  // of 0.05 becomes -0.05 and then 0.05, inside; 0.3 becomes 0.2 and then -0.2, outside.
  AddToImage(work, -o);
  NegateImage(work);
  // The mask is the finished solid (positive inside): the mask of the raw distances, negative
  // inside, would empty the filled undercuts again when applied to it.
  target->ResetVolumeMask(0.0);
  target->ApplyVolumeMask();
  target->UpdatePipeline();
  target->SetCapValue(cap);
  // Lets go of the working image; the next run starts from an empty one.
  volume = vtkSmartPointer<vtkImageData>::New();
  return true;
}

// Replaces the distances in work by ones measured from the contour at S, by one of two routes
// depending on GPU support. Work must hold doubles, as its scalars are read and written through a
// double pointer.
void xUndercutPreview::SmoothVolume(vtkImageData* work, vtkPolyData* surface, float offset, float smoothDiameter,
                                    double maxDistance, double cap, bool verbose) {
  const double o = offset, s = smoothDiameter, S = o + s;
  double* values = static_cast<double*>(work->GetScalarPointer());
  const vtkIdType count = work->GetNumberOfPoints();
  double spacing[3];
  work->GetSpacing(spacing);
  const double h = std::max({spacing[0], spacing[1], spacing[2]});
  const QString smoothTitle = QCoreApplication::translate("xUndercutPreview", "Volume Smooth");

  if (FirstByte(GetGpuSupport())) {
    // The offset surface's own distances, smoothed, round the grown model.
    vtkNew<vtkImageData> far;
    far->CopyStructure(work);
    far->AllocateScalars(work->GetScalarType(), 1);
    ComputeWeightedDistanceMap(far, nullptr, surface, static_cast<float>(S), false,
                               verbose ? smoothTitle : QString());
    SmoothImageMasked(far, 3, nullptr);
    const double* f = static_cast<const double*>(far->GetScalarPointer());
    // At f = 0 the sum is S, the contour's own value; with offset 0.1 and diameter 0.3, f = -0.3
    // gives 0.1, the offset surface. Taking the minimum means a distance can only shrink, so
    // smoothing adds material and never removes it.
    vtkSMPTools::For(0, count, [&](vtkIdType first, vtkIdType last) {
      for (vtkIdType i = first; i < last; ++i) values[i] = std::min(values[i], o + f[i] + s);
    });
    return;
  }

  // Classes: 255 near inside (S - D), 192 just outside (S + D), 64 deep inside, 0 far outside;
  // only the first two are measured against the offset surface.
  const double G = 2.0 * h + o, B = std::max(G, S);
  vtkNew<vtkImageData> classes;
  classes->SetSpacing(work->GetSpacing());
  classes->SetExtent(work->GetExtent());
  classes->SetOrigin(work->GetOrigin());
  classes->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  unsigned char* c = static_cast<unsigned char*>(classes->GetScalarPointer());
  vtkSMPTools::For(0, count, [&](vtkIdType first, vtkIdType last) {
    for (vtkIdType i = first; i < last; ++i) {
      const double v = values[i];
      // With h = 0.2, offset 0.1 and diameter 0.3, G is 0.5, S 0.4 and B 0.5: 0.3 becomes 255,
      // 0.45 becomes 192, -0.6 becomes 64 and 0.8 becomes 0. When G is not above S, B equals S and
      // class 192 stays empty.
      c[i] = v <= S ? (v >= -G ? 255 : 64) : (v <= B ? 192 : 0);
    }
  });
  int dims[3];
  work->GetDimensions(dims);
  double box[6];
  work->GetBounds(box);
  vtkNew<xDistanceMap> map;
  // Distances come without a sign; the class of each voxel supplies the side afterwards.
  map->SetSignedDistance(0);
  map->SetOutputScalarTypeToDouble();
  map->CappingOff();
  // The map writes over the very values the classes were made from, so the classes have to be
  // complete before it runs.
  map->SetOutputImage(work);
  map->SetSampleDimensions(dims);
  map->SetModelBounds(box);
  map->SetMaximumDistance(maxDistance);
  map->SetCapValue(cap);
  map->SetMaskImage(classes);
  map->SetProcessModeToPerVoxel();
  map->SetInputData(surface);
  if (verbose) {
    std::unique_ptr<xProgress> job = std::make_unique<xVTKProgress>(map);
    RunWithProgressDialog(job, smoothTitle, false, false);
  } else {
    map->Update();
  }
  vtkSMPTools::For(0, count, [&](vtkIdType first, vtkIdType last) {
    for (vtkIdType i = first; i < last; ++i) {
      const double D = values[i];
      // With S = 0.4, a voxel 0.3 from the contour becomes 0.1 inside it and 0.7 outside it. The
      // two far classes get the flat limits -G and B instead of a measured distance.
      switch (c[i]) {
        case 255: values[i] = S - D; break;
        case 192: values[i] = S + D; break;
        case 64: values[i] = -G; break;
        default: values[i] = B; break;
      }
    }
  });
  work->Modified();
}

// Makes the solid end inside its box. Values are positive inside, as ComputeUndercutVolume leaves
// them, so a solid reaching the border would otherwise give a surface with a hole there.
void xUndercutPreview::CloseBorder(xVolumeLabel* surface) {
  double* values = surface ? surface->GetVolumeValues() : nullptr;
  if (!values) return;
  // With a largest spacing of 0.2, a border value of 0.5 drops to -0.2, while -0.7 is already
  // lower and stays.
  const double outside = -surface->GetMaxSpacing();
  int dims[3];
  surface->GetDimensions(dims);
  for (int z = 0; z < dims[2]; ++z)
    for (int y = 0; y < dims[1]; ++y)
      for (int x = 0; x < dims[0]; ++x)
        if (x == 0 || y == 0 || z == 0 || x == dims[0] - 1 || y == dims[1] - 1 || z == dims[2] - 1) {
          // x runs fastest, then y, then z: in a 10 by 20 slice grid, voxel (1, 2, 3) is (3 * 20 +
          // 2) * 10 + 1 = 621. Widening z first keeps the product from overflowing int on large
          // volumes.
          double& value = values[(vtkIdType(z) * dims[1] + y) * dims[0] + x];
          value = std::min(value, outside);
        }
}
