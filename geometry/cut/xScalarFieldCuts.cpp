/*
 * Cuts meshes by giving each point a scalar and clipping where that scalar crosses a threshold.
 * The scalar is the distance to a projected outline, the height over a cutter surface, or a
 * smoothed point label; each cut lends its field to the mesh as the active scalars, clips into
 * separate meshes, removes the field and only then writes the result. The outline distance is
 * sampled from a grid built once per call and read by parallel loops. Splitting by a box works
 * without a field and sorts whole triangles, and a last helper turns a loop of points into the
 * outline form the polygon cut takes.
 */
#include "xScalarFieldCuts.h"

#include "vtkCellLocator2.h"
#include "vtkStaticPointLocator2.h"
#include "xMeshAccess.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshGeometry.h"
#include "xMeshMerging.h"
#include "xMeshRotations.h"
#include "xMeshTopology.h"
#include "xPointSequences.h"
#include "xPolygonDistanceGrid.h"
#include "xRingSmoothing.h"
#include "xRoundHalfAway.h"
#include "xThreadSlotPool.h"
#include "xVertexRings.h"

#include <vtkBoundingBox.h>
#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkIdTypeArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kMeshClean = "Mesh Clean";

// The signed in-plane distance to a polygon on a regular grid of the plane frame p -> R(p - c),
// R taking the cut direction onto +z: nodes over the polygon's extent widened by margin +
// spacing on every side, negative inside.
struct PolygonDistanceGrid {
  vtkNew<vtkTransform> frame;
  double origin[2] = {0, 0};
  double spacing = 1;
  int nx = 0, ny = 0;
  std::vector<double> values;  // node (x, y) at y * nx + x

  // Must succeed before Node or Sample is used. The test on step is written so that NaN is refused
  // along with zero and negative values.
  bool Build(vtkPoints* polygon, const float centre[3], const float direction[3], double margin,
             double step) {
    const vtkIdType n = polygon ? polygon->GetNumberOfPoints() : 0;
    if (n < 3 || !(step > 0.0)) return false;
    const float z[3] = {0.f, 0.f, 1.f};
    frame->PostMultiply();
    RotationBetweenVectorsF(direction, z, frame);
    // With PreMultiply the translation acts on a point before the rotation already in the frame,
    // so the centre lands on the origin whatever the direction is.
    frame->PreMultiply();
    frame->Translate(-centre[0], -centre[1], -centre[2]);
    std::vector<float> flat(static_cast<size_t>(3 * n));
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      frame->TransformPoint(polygon->GetPoint(i), p);
      for (int a = 0; a < 2; ++a) {
        flat[static_cast<size_t>(3 * i + a)] = static_cast<float>(p[a]);
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
      // Heights along the direction are dropped, so a loop that is not flat is treated as its
      // projection onto the plane.
      flat[static_cast<size_t>(3 * i + 2)] = 0.f;
    }
    spacing = step;
    // The extra step beyond margin puts the border nodes farther than margin from the outline,
    // which Sample relies on for points off the grid.
    const double widen = margin + step;
    origin[0] = lo[0] - widen;
    origin[1] = lo[1] - widen;
    // An extent of 10 with margin 1 and step 0.5 is widened by 1.5 on each side: 13 / 0.5 = 26
    // intervals, hence 27 nodes. Rounding up keeps the far side covered when the division is not
    // even.
    nx = static_cast<int>(std::ceil((hi[0] - lo[0] + 2 * widen) / step)) + 1;
    ny = static_cast<int>(std::ceil((hi[1] - lo[1] + 2 * widen) / step)) + 1;
    values.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0.0);
    SamplePolygonDistanceGrid(static_cast<int>(n), flat.data(), origin[0], origin[1], step, nx, ny,
                              values.data());
    return true;
  }

  double Node(int x, int y) const { return values[static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x)]; }

  // m is the frame's matrix in row order. Only its first two rows are used, so all points on one
  // line along the cut direction get the same distance.
  double Sample(const double p[3], const double m[16]) const {
    const float gx = static_cast<float>(
        (static_cast<float>(m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3]) - origin[0]) / spacing);
    const float gy = static_cast<float>(
        (static_cast<float>(m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7]) - origin[1]) / spacing);
    const bool inside = gx > 0 && gx < nx - 1 && gy > 0 && gy < ny - 1;
    // Bilinear interpolation between the four surrounding nodes. At gx = 2.25, gy = 3.5 column 2
    // weighs 0.75 and column 3 weighs 0.25, with rows 3 and 4 sharing each equally.
    if (inside && gx != std::floor(gx) && gy != std::floor(gy)) {
      const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
      const int x1 = x0 + 1, y1 = y0 + 1;
      return ((y1 - gy) * Node(x0, y0) + (gy - y0) * Node(x0, y1)) * (x1 - gx) +
             ((gy - y0) * Node(x1, y1) + (y1 - gy) * Node(x1, y0)) * (gx - x0);
    }
    int ix, iy;
    // A whole coordinate on either axis selects a single node instead: (3, 4.5) reads node (3, 5).
    if (inside) {
      ix = static_cast<int>(gx + 0.5f);
      iy = static_cast<int>(gy + 0.5f);
    } else {
      ix = static_cast<int>(RoundHalfAway(gx));
      iy = static_cast<int>(RoundHalfAway(gy));
    }
    // A point off the grid takes the value of the nearest border node. That value stops growing
    // with distance, but it stays above margin, so a clip at margin still counts the point as
    // outside.
    ix = std::max(0, std::min(ix, nx - 1));
    iy = std::max(0, std::min(iy, ny - 1));
    return Node(ix, iy);
  }
};

// The values are not initialised; the caller has to write every tuple before clipping by the
// field.
vtkSmartPointer<vtkFloatArray> NewField(const char* name, vtkIdType tuples) {
  auto field = vtkSmartPointer<vtkFloatArray>::New();
  field->SetName(name);
  field->SetNumberOfComponents(1);
  field->SetNumberOfTuples(tuples);
  return field;
}

// Clips by the mesh's active scalars, which the caller must have set. The side above value is
// kept, or the side below it with insideOut.
void ClipAt(vtkPolyData* mesh, vtkPolyData* target, double value, bool insideOut,
            bool copyAttributes) {
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(mesh);
  clip->SetValue(value);
  clip->SetInsideOut(insideOut ? 1 : 0);
  clip->Update();
  CleanMesh(clip->GetOutput(), target, false, copyAttributes, false, kMeshClean);
}

}  // namespace

void ClipMeshByScalars(vtkPolyData* mesh, vtkPolyData* kept, vtkPolyData* clipped, float value,
                       bool copyAttributes, bool insideOut) {
  if (!mesh || !kept) return;
  vtkNew<vtkClipPolyData> clip;
  clip->SetInputData(mesh);
  clip->SetValue(value);
  clip->SetInsideOut(insideOut ? 1 : 0);
  // A null clipped means that the other side is not wanted, and the filter is then not asked to
  // produce it.
  clip->SetGenerateClippedOutput(clipped ? 1 : 0);
  clip->Update();
  // Both outputs are complete before either target (which may be the mesh) is written.
  vtkNew<vtkPolyData> keptPart, clippedPart;
  keptPart->ShallowCopy(clip->GetOutput());
  if (clipped) clippedPart->ShallowCopy(clip->GetClippedOutput());
  CleanMesh(keptPart, kept, false, copyAttributes, false, kMeshClean);
  if (clipped) CleanMesh(clippedPart, clipped, false, copyAttributes, false, kMeshClean);
}

// With accumulateMin several outlines can be folded into one array, each point keeping its
// smallest distance: a stored 0.4 becomes -0.2 for a new -0.2 and stays for a new 0.9. The array
// must then already hold one meaningful value per point, so the first outline is run without it.
void ComputePolygonDistanceScalars(vtkPolyData* mesh, vtkPolyData* polygon, vtkFloatArray* values,
                                   const float direction[3], bool accumulateMin, float margin,
                                   float spacing) {
  if (!mesh || !values || !polygon || !polygon->GetPoints()) return;
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (values->GetNumberOfComponents() != 1) values->SetNumberOfComponents(1);
  if (values->GetNumberOfTuples() != n) values->SetNumberOfTuples(n);
  if (n == 0) return;
  float centre[3];
  ComputePointsCentroid(polygon->GetPoints(), centre);
  PolygonDistanceGrid grid;
  // A margin that is not above 0 is replaced by 1, so the grid still reaches past the outline when
  // the cut line lies on or inside it.
  if (!grid.Build(polygon->GetPoints(), centre, direction, margin > 0.f ? margin : 1.0, spacing))
    return;
  double m[16];
  // The matrix is copied out once because asking a vtkTransform for it may update the transform,
  // which the threads below must not do. They share the grid read-only, and each writes only its
  // own range of out.
  vtkMatrix4x4::DeepCopy(m, grid.frame->GetMatrix());
  float* out = values->GetPointer(0);
  vtkSMPTools::For(0, n, 1, [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      const float value = static_cast<float>(grid.Sample(p, m));
      if (!accumulateMin || value < out[i]) out[i] = value;
    }
  });
  values->Modified();
}

// distance shifts the cut line off the outline: at 2, a point 1.5 outside the polygon still
// belongs to the inner region, and a negative distance shrinks that region.
void CutMeshByPolygon(vtkPolyData* mesh, vtkPolyData* polygon, vtkPolyData* target,
                      const float direction[3], bool keepOutside, float distance,
                      bool copyAttributes, float spacing) {
  if (!mesh || !target || mesh->GetNumberOfPoints() == 0) return;
  // These are the cases in which the distance function would return early and leave the new field
  // unfilled, so they are refused before it is made.
  if (!polygon || !polygon->GetPoints() || polygon->GetNumberOfPoints() < 3 || !(spacing > 0.f))
    return;
  auto field = NewField("Scalars", mesh->GetNumberOfPoints());
  ComputePolygonDistanceScalars(mesh, polygon, field, direction, false, distance, spacing);
  // The mesh carries the field only during the clip. An array it already has under this name is
  // replaced and does not come back.
  mesh->GetPointData()->AddArray(field);
  mesh->GetPointData()->SetActiveScalars("Scalars");
  vtkNew<vtkPolyData> result;
  ClipAt(mesh, result, distance, !keepOutside, copyAttributes);
  mesh->GetPointData()->RemoveArray("Scalars");
  // With the attributes the region keeps its interpolated outline distances.
  if (!copyAttributes) result->GetPointData()->RemoveArray("Scalars");
  // target is written last, from a separate result, so it may be the mesh itself.
  CopyMesh(result, target, false, copyAttributes);
}

// Each mesh point gets its height along direction over the nearest cutter point, less offset: a
// point at height 5 whose nearest cutter point is at 3 gets 1.5 with offset 0.5. Positive heights
// are kept, or negative ones with insideOut.
void CutMeshBySurfaceHeight(vtkPolyData* mesh, vtkPolyData* cutter, vtkPolyData* target,
                            const float direction[3], bool insideOut, float offset) {
  if (!mesh || !target || mesh->GetNumberOfPoints() == 0 || !HasPointsAndPolys(cutter)) return;
  const vtkIdType n = mesh->GetNumberOfPoints();
  auto field = NewField("Scalars", n);
  float centre[3];
  ComputePointsCentroid(cutter->GetPoints(), centre);
  vtkNew<vtkTransform> frame;
  frame->PostMultiply();
  const float z[3] = {0.f, 0.f, 1.f};
  RotationBetweenVectorsF(direction, z, frame);
  frame->PreMultiply();
  frame->Translate(-centre[0], -centre[1], -centre[2]);

  // The cutter itself is moved into the frame, where height is simply z, and moved back after the
  // loop. Nothing else may use it in between, and the frame must not change until then.
  TransformMesh(cutter, frame, false);
  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(cutter);
  // Without lazy evaluation the search structure is built here, on one thread, before the parallel
  // queries begin.
  locator->SetLazyEvaluation(0);
  locator->SetCacheCellBounds(1);
  locator->BuildLocator();
  xThreadSlotPool pool;
  float* out = field->GetPointer(0);
  vtkSMPTools::For(0, n, std::max<vtkIdType>(1, pool.Grain(n)), [&](vtkIdType b, vtkIdType e) {
    // Each chunk holds a slot of its own for its locator queries, along with its own cell, and
    // gives it back at the end for later chunks.
    const std::int32_t slot = pool.Acquire();
    vtkNew<vtkGenericCell> cell;
    for (vtkIdType i = b; i < e; ++i) {
      double p[3], x[3], q[3], dist2;
      vtkIdType cellId;
      int subId;
      mesh->GetPoint(i, p);
      frame->TransformPoint(p, x);
      locator->FindClosestPoint(x, q, cell, cellId, subId, dist2, slot);
      out[i] = static_cast<float>(x[2] - q[2] - offset);
    }
    pool.Release(slot);
  });
  TransformMesh(cutter, frame, true);

  mesh->GetPointData()->AddArray(field);
  mesh->GetPointData()->SetActiveScalars("Scalars");
  vtkNew<vtkPolyData> result;
  ClipAt(mesh, result, 0.0, insideOut, false);
  mesh->GetPointData()->RemoveArray("Scalars");
  CopyMesh(result, target, false, false);
}

// Moves the border of one label off the triangle edges. The label becomes a field of 1 and -1,
// smoothing rounds its zero line, both sides of that line are clipped out and joined again as the
// mesh, and labels is rewritten to match the new points. labels must have one component and one
// entry per mesh point, otherwise nothing happens.
void CutMeshByPointLabel(vtkPolyData* mesh, vtkUnsignedCharArray* labels, std::uint8_t value,
                         std::uint64_t passes) {
  if (!HasPointsAndPolys(mesh) || !labels) return;
  const vtkIdType n = mesh->GetNumberOfPoints();
  if (labels->GetNumberOfTuples() != n || labels->GetNumberOfComponents() != 1) return;
  auto field = NewField("CutScalars", n);
  for (vtkIdType i = 0; i < n; ++i) field->SetValue(i, labels->GetValue(i) == value ? 1.f : -1.f);
  if (passes >= 1) {
    auto topology = std::make_unique<xMeshTopology>();
    topology->Build(mesh);
    xRingList rings;
    InitVertexRings(rings, mesh);
    BuildVertexRings(rings, mesh, topology, 1);
    // The 64-bit count is capped at 2^30 so that it fits an int; smaller counts pass unchanged.
    int count = static_cast<int>(std::min<std::uint64_t>(passes, 1u << 30));
    vtkIdType points = n;
    SmoothScalarsOverRings(GetPointsPointer(mesh), field->GetPointer(0), rings, nullptr, points,
                           count);
  }
  // The labels travel with the points through the clip (interpolated at new points).
  const std::string labelName = labels->GetName() ? labels->GetName() : "Labels";
  // A copy, so that giving it a name leaves the caller's array alone until the results are written
  // back.
  vtkNew<vtkUnsignedCharArray> carried;
  carried->DeepCopy(labels);
  carried->SetName(labelName.c_str());
  mesh->GetPointData()->AddArray(carried);
  mesh->GetPointData()->AddArray(field);
  mesh->GetPointData()->SetActiveScalars("CutScalars");
  vtkNew<vtkPolyData> inside, outside;
  // Attributes have to be copied here, or the labels would be lost in the cleaning. inside
  // receives the positive side, the one belonging to value.
  ClipMeshByScalars(mesh, inside, outside, 0.f, true, false);
  mesh->GetPointData()->RemoveArray("CutScalars");
  mesh->GetPointData()->RemoveArray(labelName.c_str());

  std::vector<vtkPolyData*> halves = {inside, outside};
  AppendMeshes(halves, mesh, false, false, true);
  // Both halves brought the field along as an attribute, so it has to be removed from the joined
  // mesh as well.
  mesh->GetPointData()->RemoveArray("CutScalars");

  auto* joined = vtkUnsignedCharArray::SafeDownCast(mesh->GetPointData()->GetArray(labelName.c_str()));
  if (joined && joined->GetNumberOfTuples() > 0) {
    labels->SetNumberOfComponents(joined->GetNumberOfComponents());
    labels->SetNumberOfTuples(joined->GetNumberOfTuples());
    std::copy(joined->GetPointer(0), joined->GetPointer(0) + joined->GetNumberOfValues(),
              labels->GetPointer(0));
    unsigned char* l = labels->GetPointer(0);
    const vtkIdType count = labels->GetNumberOfValues();
    // Membership is decided anew by the clipped halves. Smoothing can leave points labelled value
    // on the other side, and those drop to 0. New border points may hold blends: between 3 and 0
    // one can read 1 or 2, and the step below sets it to value if it belongs to inside.
    vtkSMPTools::For(0, count, 1, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i)
        if (l[i] == value) l[i] = 0;
    });
    if (inside->GetNumberOfPoints() > 0) {
      vtkNew<vtkStaticPointLocator2> locator;
      locator->SetDataSet(mesh);
      locator->BuildLocator();
      // Points of inside are found again by position, since joining may have renumbered them. Two
      // of them may reach the same mesh point, but both write the same value.
      vtkSMPTools::For(0, inside->GetNumberOfPoints(), 1, [&](vtkIdType b, vtkIdType e) {
        for (vtkIdType i = b; i < e; ++i) {
          double p[3];
          inside->GetPoint(i, p);
          const vtkIdType id = locator->FindClosestPoint(p);
          if (id >= 0 && id < count) l[id] = value;
        }
      });
    }
    labels->Modified();
  }
  mesh->GetPointData()->RemoveArray(labelName.c_str());
}

// No triangle is cut. The test compares bounding boxes, so inside can include triangles that only
// pass near the box: with a box from 0 to 1 on each axis, the triangle (3,0,0), (0,3,0), (3,3,0)
// misses it but still goes inside because its bounds overlap. The polygons must all be triangles,
// as the ids are read three at a time.
void SplitTrianglesByBox(vtkPolyData* mesh, double xmin, double xmax, double ymin, double ymax,
                         double zmin, double zmax, vtkPolyData* inside, vtkPolyData* outside) {
  if (!mesh || !inside || !outside) return;
  const vtkBoundingBox box(xmin, xmax, ymin, ymax, zmin, zmax);
  const vtkIdType n = mesh->GetNumberOfPoints();
  // Old point id to new id for each side, -1 until first used. A point on the border between the
  // sides is copied into both.
  std::vector<vtkIdType> mapIn(static_cast<size_t>(n), -1), mapOut(static_cast<size_t>(n), -1);
  vtkNew<vtkPoints> pointsIn, pointsOut;
  pointsIn->SetDataTypeToFloat();
  pointsOut->SetDataTypeToFloat();
  vtkNew<vtkCellArray> cellsIn, cellsOut;
  const vtkIdType* polys = HasPointsAndPolys(mesh) ? GetPolysPointer(mesh) : nullptr;
  const vtkIdType triangles = polys ? mesh->GetNumberOfPolys() : 0;
  for (vtkIdType t = 0; t < triangles; ++t) {
    const vtkIdType* c = polys + 3 * t;
    double p[3][3];
    vtkBoundingBox own;
    for (int k = 0; k < 3; ++k) {
      float f[3];
      mesh->GetPoints()->GetData()->GetTuple(c[k], p[k]);
      for (int a = 0; a < 3; ++a) f[a] = static_cast<float>(p[k][a]);
      // The bounds use coordinates rounded to float, the precision in which the output points are
      // stored.
      own.AddPoint(f[0], f[1], f[2]);
    }
    const bool in = own.Intersects(box) == 1;
    auto& map = in ? mapIn : mapOut;
    vtkPoints* points = in ? pointsIn.Get() : pointsOut.Get();
    vtkIdType ids[3];
    for (int k = 0; k < 3; ++k) {
      vtkIdType& id = map[static_cast<size_t>(c[k])];
      if (id < 0) id = points->InsertNextPoint(p[k]);
      ids[k] = id;
    }
    (in ? cellsIn.Get() : cellsOut.Get())->InsertNextCell(3, ids);
  }
  // Both targets are filled after the last read of mesh, so either one may be the mesh itself. A
  // side without triangles ends up empty and skips the merge.
  for (auto side : {std::make_pair(inside, std::make_pair(pointsIn.Get(), cellsIn.Get())),
                    std::make_pair(outside, std::make_pair(pointsOut.Get(), cellsOut.Get()))}) {
    vtkPolyData* target = side.first;
    target->Initialize();
    target->SetPoints(side.second.first);
    target->SetPolys(side.second.second);
    if (side.second.second->GetNumberOfCells() > 0) MergeCoincidentPointsInPlace(target, false);
  }
}

// The loop is closed on a copy, so the caller's points stay as they are and may even be polygon's
// own. The outline is stored as a line cell, but the distance functions above read only its
// points, in order.
void MakeLoopPolygon(vtkPoints* loop, vtkPolyData* polygon) {
  vtkNew<vtkPoints> outline;
  outline->DeepCopy(loop);
  if (!IsPointLoopClosed(outline)) ClosePointLoop(outline);
  vtkNew<vtkCellArray> line;
  line->InsertNextCell(outline->GetNumberOfPoints());
  for (vtkIdType i = 0; i < outline->GetNumberOfPoints(); ++i) line->InsertCellPoint(i);
  polygon->Initialize();
  polygon->SetPoints(outline);
  polygon->SetLines(line);
}
