/*
 * Turns a finished distance march into a polyline with a length and two lists of mesh ids.
 * RequestData first runs the owned distance filter, with the begin point as its stop criterion,
 * and BuildPath then reads the marched mesh straight from that filter, so the march has to come
 * before the walk. The walk returns points on mesh edges, which one loop converts to ids,
 * coordinates and length together. Id lists, length and output are cleared at the start of
 * BuildPath, so a run that ends in an error there leaves no result of an earlier one.
 */
#include "vtkFastMarchingGeodesicPath.h"

#include "GW_GeodesicMesh.h"
#include "GW_GeodesicPath.h"
#include "GW_GeodesicPoint.h"
#include "vtkFastMarchingGeodesicDistance.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkFastMarchingGeodesicPath);

vtkFastMarchingGeodesicPath::vtkFastMarchingGeodesicPath()
    : ZerothOrderPathPointIds(vtkSmartPointer<vtkIdList>::New()),
      FirstOrderPathPointIds(vtkSmartPointer<vtkIdList>::New()),
      FastMarchingGeodesicDistance(vtkSmartPointer<vtkFastMarchingGeodesicDistance>::New()) {}

vtkFastMarchingGeodesicPath::~vtkFastMarchingGeodesicPath() = default;

vtkFastMarchingGeodesicDistance* vtkFastMarchingGeodesicPath::GetFastMarchingGeodesicDistance() {
  return FastMarchingGeodesicDistance;
}

void vtkFastMarchingGeodesicPath::SetSeeds(vtkIdList* seeds) { FastMarchingGeodesicDistance->SetSeeds(seeds); }
vtkIdList* vtkFastMarchingGeodesicPath::GetSeeds() { return FastMarchingGeodesicDistance->GetSeeds(); }
// BuildPath refills the same two list objects on each run, so a pointer obtained here keeps its
// address while its ids change with the next run. The first-order list stays empty when
// InterpolationOrder is 0.
vtkIdList* vtkFastMarchingGeodesicPath::GetZerothOrderPathPointIds() { return ZerothOrderPathPointIds; }
vtkIdList* vtkFastMarchingGeodesicPath::GetFirstOrderPathPointIds() { return FirstOrderPathPointIds; }

// Both filters must read the same producer: BuildPath uses BeginPointId, an id of this filter's
// input, as a vertex index in the distance filter's mesh.
void vtkFastMarchingGeodesicPath::SetInputConnection(int port, vtkAlgorithmOutput* input) {
  Superclass::SetInputConnection(port, input);
  FastMarchingGeodesicDistance->SetInputConnection(port, input);
}

int vtkFastMarchingGeodesicPath::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                             vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output) return 0;
  vtkNew<vtkIdList> destination;
  destination->InsertNextId(BeginPointId);
  FastMarchingGeodesicDistance->SetDestinationVertexStopCriterion(destination);
  FastMarchingGeodesicDistance->Update();
  // Drops the one-id list again, so that a later run of the distance filter on its own is not tied
  // to this begin point.
  FastMarchingGeodesicDistance->SetDestinationVertexStopCriterion(nullptr);
  BuildPath(output);
  // The request succeeds even when BuildPath reports an error; callers see that case as an output
  // without points.
  return 1;
}

void vtkFastMarchingGeodesicPath::BuildPath(vtkPolyData* output) {
  GeodesicLength = 0.0;
  ZerothOrderPathPointIds->Reset();
  FirstOrderPathPointIds->Reset();
  output->Initialize();

  vtkPolyData* input = vtkPolyData::SafeDownCast(GetInputDataObject(0, 0));
  GW::GW_GeodesicMesh* mesh = FastMarchingGeodesicDistance->GetGeodesicMesh();
  const vtkIdType pointCount = input ? input->GetNumberOfPoints() : 0;
  if (BeginPointId < 0 || BeginPointId >= pointCount) {
    vtkErrorMacro(<< "BeginPointId was not found to lie on the mesh.");
    return;
  }
  // The distance filter refused its input or no seed reached the begin point: no distance to
  // walk down, so no step is taken.
  auto* begin = mesh && static_cast<vtkIdType>(mesh->GetNbrVertex()) == pointCount
                    ? static_cast<GW::GW_GeodesicVertex*>(mesh->GetVertex(static_cast<std::uint32_t>(BeginPointId)))
                    : nullptr;
  // The vertex count test above protects the index, since a mesh of another size does not belong
  // to this input. In fast marching only a dead vertex has its final distance, and 1e9 or more is
  // taken as unreached.
  if (!begin || begin->GetState() != GW::GW_GeodesicVertex::kDead || begin->GetDistance() >= 1e9) {
    vtkErrorMacro(<< "BeginPointId is not reached from any seed.");
    return;
  }

  GW::GW_GeodesicPath path;
  path.SetStepSize(static_cast<double>(0.01f));
  // The limit is a float that may lie outside the range of the 32-bit step count, where the cast
  // would be undefined. So -5 becomes 0 and 5e9 becomes 4294967295.
  const double steps = std::max(0.0, std::min<double>(MaximumPathPoints, 4294967295.0));
  path.ComputePath(*begin, static_cast<std::uint32_t>(steps));
  const auto& list = path.GetPointList();
  const auto n = static_cast<vtkIdType>(list.size());

  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n);
  ZerothOrderPathPointIds->SetNumberOfIds(n);
  if (InterpolationOrder == 1) FirstOrderPathPointIds->SetNumberOfIds(2 * n);
  vtkIdType written = 0;
  double previous[3] = {0, 0, 0};
  for (vtkIdType k = 0; k < n; ++k) {
    const GW::GW_GeodesicPoint& p = *list[static_cast<size_t>(k)];
    GW::GW_GeodesicVertex* a = p.GetVertex1();
    // A walk point that sits on a vertex may have no second one; using the first twice keeps the
    // interpolation below valid and lists that id twice.
    GW::GW_GeodesicVertex* b = p.GetVertex2() ? p.GetVertex2() : a;
    const auto e = static_cast<float>(p.GetCoord());
    // The coordinate is the weight of the first vertex: 1 lies on a, 0 on b. A tie at exactly 0.5
    // goes to b.
    GW::GW_GeodesicVertex* nearer = e > 0.5f ? a : b;
    GW::GW_GeodesicVertex* other = nearer == a ? b : a;
    double current[3];
    // Only consecutive repeats are dropped: nearest ids 7, 7, 9 are stored as 7, 9. The test for
    // written == 0 keeps the first pass from reading index -1.
    if (written == 0 || ZerothOrderPathPointIds->GetId(written - 1) != nearer->GetID()) {
      ZerothOrderPathPointIds->SetId(written++, nearer->GetID());
      if (InterpolationOrder == 0) {
        const GW::GW_Vector3D& x = nearer->GetPosition();
        points->SetPoint(written - 1, x[0], x[1], x[2]);
      }
    }
    if (InterpolationOrder == 1) {
      FirstOrderPathPointIds->SetId(2 * k, nearer->GetID());
      FirstOrderPathPointIds->SetId(2 * k + 1, other->GetID());
      // With e = 0.75, a at x = 0 and b at x = 4, the point lands at 0.75 * 0 + 0.25 * 4 = 1,
      // nearer to a.
      const double f = static_cast<double>(1.0f - e);
      const GW::GW_Vector3D& xa = a->GetPosition();
      const GW::GW_Vector3D& xb = b->GetPosition();
      for (int c = 0; c < 3; ++c) current[c] = static_cast<double>(e) * xa[c] + f * xb[c];
      points->SetPoint(k, current);
    } else {
      // Order 0 measures from the vertex written last, so a repeated vertex adds a zero step to
      // the length.
      points->GetPoint(written - 1, current);
    }
    // The first point has no predecessor; previous still holds zeros then and would add the
    // distance from the coordinate origin.
    if (k > 0) {
      const double d[3] = {current[0] - previous[0], current[1] - previous[1], current[2] - previous[2]};
      GeodesicLength += std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    std::copy(current, current + 3, previous);
  }
  // The arrays were sized for all n walk points; order 0 usually fills fewer, and the unused tail
  // must go before the line is built. Order 1 keeps its n points because it writes at k, not at
  // written.
  ZerothOrderPathPointIds->SetNumberOfIds(written);
  if (InterpolationOrder == 0) points->SetNumberOfPoints(written);

  vtkNew<vtkCellArray> lines;
  const vtkIdType count = points->GetNumberOfPoints();
  lines->InsertNextCell(count);
  for (vtkIdType i = 0; i < count; ++i) lines->InsertCellPoint(i);
  output->SetPoints(points);
  output->SetLines(lines);
}

void vtkFastMarchingGeodesicPath::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "FastMarchingGeodesicDistance: " << FastMarchingGeodesicDistance.GetPointer() << "\n";
  if (FastMarchingGeodesicDistance) FastMarchingGeodesicDistance->PrintSelf(os, indent.GetNextIndent());
  os << indent << "BeginPointId: " << BeginPointId << "\n";
  os << indent << "InterpolationOrder: " << InterpolationOrder << "\n";
  os << indent << "GeodesicLength: " << GeodesicLength << "\n";
  os << indent << "MaximumPathPoints: " << MaximumPathPoints << "\n";
  os << indent << "ZerothOrderPathPointIds: " << ZerothOrderPathPointIds.GetPointer() << "\n";
  os << indent << "FirstOrderPathPointIds: " << FirstOrderPathPointIds.GetPointer() << "\n";
}
