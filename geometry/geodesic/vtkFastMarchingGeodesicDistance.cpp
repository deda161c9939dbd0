/*
 * Grows a distance front over a triangle mesh from the seed points and writes the distance of each
 * fixed point into a float array on the output. RequestData drives a run: it passes the input
 * through, validates it, builds or resets the kept geodesic mesh, installs the stop, insertion and
 * weight callbacks, adds the seeds, marches and copies the distances out. The callbacks are static
 * functions that get the filter back through a void pointer and read its settings while the front
 * grows. Seeds go in after the mesh reset, and marching starts once both are done.
 */
#include "vtkFastMarchingGeodesicDistance.h"

#include "GW_GeodesicFace.h"
#include "GW_GeodesicMesh.h"
#include "GW_GeodesicVertex.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>

vtkStandardNewMacro(vtkFastMarchingGeodesicDistance);

namespace {

// IsId searches the list linearly and gives -1 for an absent id, so the cost of each callback that
// uses this grows with the length of its list.
bool Contains(vtkIdList* ids, vtkIdType id) { return ids->IsId(id) >= 0; }

}  // namespace

vtkFastMarchingGeodesicDistance::vtkFastMarchingGeodesicDistance() = default;
// Defined here because the header only forward-declares GW_GeodesicMesh, and the unique_ptr needs
// the complete type to delete it.
vtkFastMarchingGeodesicDistance::~vtkFastMarchingGeodesicDistance() = default;

// Compares pointers, not contents: passing the same list again changes nothing here, and edits
// made inside a list are picked up by GetMTime instead. The smart pointer keeps the list alive.
void vtkFastMarchingGeodesicDistance::SetDestinationVertexStopCriterion(vtkIdList* ids) {
  if (DestinationVertexStopCriterion == ids) return;
  DestinationVertexStopCriterion = ids;
  Modified();
}

void vtkFastMarchingGeodesicDistance::SetExclusionPointIds(vtkIdList* ids) {
  if (ExclusionPointIds == ids) return;
  ExclusionPointIds = ids;
  Modified();
}

// Takes an array of any shape; RequestData decides on each run whether it fits the input.
void vtkFastMarchingGeodesicDistance::SetPropagationWeights(vtkDataArray* weights) {
  if (PropagationWeights == weights) return;
  PropagationWeights = weights;
  Modified();
}

// Includes the lists and weights, so that editing one in place and calling Modified() on it makes
// the filter run again. The superclass covers the seeds.
vtkMTimeType vtkFastMarchingGeodesicDistance::GetMTime() {
  vtkMTimeType t = Superclass::GetMTime();
  for (vtkObject* o : {static_cast<vtkObject*>(DestinationVertexStopCriterion.GetPointer()),
                       static_cast<vtkObject*>(ExclusionPointIds.GetPointer()),
                       static_cast<vtkObject*>(PropagationWeights.GetPointer())})
    if (o) t = std::max(t, o->GetMTime());
  return t;
}

// Installed only when the array has one component and one tuple per point, so the vertex id, which
// equals the point id, is a valid tuple index.
double vtkFastMarchingGeodesicDistance::Weight(GW::GW_GeodesicVertex& v, void* data) {
  auto* self = static_cast<vtkFastMarchingGeodesicDistance*>(data);
  return self->PropagationWeights->GetTuple1(v.GetID());
}

// The comparison is in double, so a float criterion of 0.1 counts as about 0.1000000015 and a
// distance of exactly 0.1 does not reach it.
bool vtkFastMarchingGeodesicDistance::StopAtDistance(GW::GW_GeodesicVertex& v, void* data) {
  auto* self = static_cast<vtkFastMarchingGeodesicDistance*>(data);
  return v.GetDistance() >= static_cast<double>(self->DistanceStopCriterion);
}

// Installed only while the destination list exists and is not empty, so the list needs no null
// test here.
bool vtkFastMarchingGeodesicDistance::StopAtDestination(GW::GW_GeodesicVertex& v, void* data) {
  auto* self = static_cast<vtkFastMarchingGeodesicDistance*>(data);
  return Contains(self->DestinationVertexStopCriterion, v.GetID());
}

// Refuses a vertex by its id alone; the distance offered for it plays no part.
bool vtkFastMarchingGeodesicDistance::Insertable(GW::GW_GeodesicVertex& v, double, void* data) {
  auto* self = static_cast<vtkFastMarchingGeodesicDistance*>(data);
  return !Contains(self->ExclusionPointIds, v.GetID());
}

// Returns the first problem found. SetupGeodesicMesh relies on these checks: it casts the point
// array to float and uses three corner ids per polygon without testing them again.
std::string vtkFastMarchingGeodesicDistance::ValidateInput(vtkPolyData* input) const {
  if (!Seeds || Seeds->GetNumberOfIds() == 0) return "Please supply at least one seed.";
  const vtkIdType n = input->GetNumberOfPoints();
  // A mesh without points may have no vtkPoints object, so the array is looked at only when n is
  // above 0. Such a mesh still fails below, because no seed id is less than 0 points.
  if (n > 0 && !vtkFloatArray::SafeDownCast(input->GetPoints()->GetData()))
    return "The input's points are not single-precision floats.";
  for (vtkIdType i = 0; i < Seeds->GetNumberOfIds(); ++i) {
    const vtkIdType s = Seeds->GetId(i);
    if (s < 0 || s >= n) return "Seed " + std::to_string(s) + " does not lie on the mesh.";
  }
  // Only polygons are examined; vertex cells, lines and strips neither cause a refusal nor take
  // part in the marching.
  vtkCellArray* polys = input->GetPolys();
  if (!polys) return {};
  auto it = vtk::TakeSmartPointer(polys->NewIterator());
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
    vtkIdType count;
    const vtkIdType* ids;
    it->GetCurrentCell(count, ids);
    if (count != 3) return "The input's polygons are not all triangles.";
    for (int k = 0; k < 3; ++k)
      if (ids[k] < 0 || ids[k] >= n) return "A triangle's corner does not lie on the mesh.";
  }
  return {};
}

void vtkFastMarchingGeodesicDistance::SetupGeodesicMesh(vtkPolyData* input) {
  const vtkIdType n = input->GetNumberOfPoints();
  const vtkIdType m = input->GetNumberOfPolys();
  // The address alone would not do, since a new object can reuse that of a deleted one. VTK's
  // modification times grow across all objects, so such a newcomer is later than BuiltTime and
  // forces a rebuild.
  if (GeodesicMesh && BuiltFrom == input && BuiltPoints == n && BuiltPolys == m &&
      BuiltTime >= input->GetMTime()) {
    GeodesicMesh->ResetGeodesicMesh();
    return;
  }
  if (!GeodesicMesh) {
    GeodesicMesh = std::make_unique<GW::GW_GeodesicMesh>();
    // Set once is enough: the filter owns the mesh and cannot be copied, so this pointer stays
    // valid for the mesh's whole life.
    GeodesicMesh->SetCallbackData(this);
  }
  GW::GW_GeodesicMesh& mesh = *GeodesicMesh;
  // The old vertices and faces go: a rebuilt mesh starts from fresh objects.
  mesh.SetNbrFace(0);
  mesh.SetNbrVertex(0);
  mesh.SetNbrVertex(static_cast<std::uint32_t>(n));
  const float* xyz = n > 0 ? static_cast<vtkFloatArray*>(input->GetPoints()->GetData())->GetPointer(0)
                           : nullptr;
  for (vtkIdType i = 0; i < n; ++i) {
    GW::GW_Vertex* v = mesh.CreateNewVertex();
    v->SetPosition(GW::GW_Vector3D(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]));
    mesh.SetVertex(static_cast<std::uint32_t>(i), v);
    // Vertex id, mesh index and VTK point id are the same number. The callbacks index the lists
    // and weights with it, and RequestData writes values[i] from vertex i.
    v->SetID(static_cast<int>(i));
  }
  mesh.SetNbrFace(static_cast<std::uint32_t>(m));
  auto it = vtk::TakeSmartPointer(input->GetPolys()->NewIterator());
  std::uint32_t j = 0;
  for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell(), ++j) {
    vtkIdType count;
    const vtkIdType* ids;
    it->GetCurrentCell(count, ids);
    GW::GW_Face* f = mesh.CreateNewFace();
    for (int k = 0; k < 3; ++k) {
      GW::GW_Vertex* v = mesh.GetVertex(static_cast<std::uint32_t>(ids[k]));
      f->SetVertex(k, v);
      // A vertex keeps the first triangle that uses it; one that no triangle uses stays without a
      // face.
      if (!v->GetFace()) v->SetFace(f);
    }
    mesh.SetFace(j, f);
    f->SetID(static_cast<int>(j));
  }
  // Needs every face and its corners in place. The reset then leaves a new mesh in the same state
  // as the reuse path above, ready for seeds.
  mesh.BuildConnectivity();
  mesh.ResetGeodesicMesh();
  BuiltFrom = input;
  BuiltPoints = n;
  BuiltPolys = m;
  BuiltTime = input->GetMTime();
}

void vtkFastMarchingGeodesicDistance::AddSeedsInternal() {
  if (!Seeds || Seeds->GetNumberOfIds() == 0) {
    vtkErrorMacro(<< "Please supply at least one seed.");
    return;
  }
  for (vtkIdType i = 0; i < Seeds->GetNumberOfIds(); ++i) {
    GW::GW_Vertex* v = GeodesicMesh->GetVertex(static_cast<std::uint32_t>(Seeds->GetId(i)));
    if (v) GeodesicMesh->AddStartVertex(*static_cast<GW::GW_GeodesicVertex*>(v));
  }
}

// Steps until the mesh reports that the marching is over. Expects SetupGeodesicMesh, the callbacks
// and the seeds to have been dealt with already.
int vtkFastMarchingGeodesicDistance::Compute() {
  MaximumDistance = 0.0f;
  GeodesicMesh->BeginFastMarching(nullptr);
  while (!GeodesicMesh->PerformFastMarchingOneStep()) {
    ++IterationIndex;
    // A resolution of 0 or less sends no events, and testing it first avoids a modulo by zero.
    // With 100, the event goes out when the count is 100, 200 and so on.
    if (FastMarchingIterationEventResolution > 0 &&
        static_cast<unsigned>(IterationIndex) %
                static_cast<unsigned>(FastMarchingIterationEventResolution) ==
            0)
      InvokeEvent(IterationEvent, nullptr);
  }
  return 1;
}

int vtkFastMarchingGeodesicDistance::RequestData(vtkInformation*,
                                                 vtkInformationVector** inputVector,
                                                 vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output) return 0;
  // Done before validation, so that refused input still gives an output with its points and cells.
  output->ShallowCopy(input);

  const std::string problem = ValidateInput(input);
  if (!problem.empty()) {
    vtkErrorMacro(<< problem);
    if (GenerateDistanceArray) {
      MaximumDistance = 0.0f;
      NumberOfVisitedPoints = 0;
      if (vtkFloatArray* field = GetGeodesicFieldDataArray(output)) field->Fill(NotVisitedValue);
    }
    // Returning 1 lets the pipeline carry on; the problem shows in the error and in the filled
    // array.
    return 1;
  }

  SetupGeodesicMesh(input);
  GW::GW_GeodesicMesh& mesh = *GeodesicMesh;
  mesh.SetUseZDistance(UseZDistance != 0);
  // The mesh outlives a run, so each callback is set or cleared every time, or one from earlier
  // settings would stay active. A distance criterion wins over destinations: with 5 and a
  // destination list both set, only the distance stops the front.
  if (DistanceStopCriterion > 0.0f)
    mesh.SetForceStopCallback(&StopAtDistance);
  else if (DestinationVertexStopCriterion && DestinationVertexStopCriterion->GetNumberOfIds() > 0)
    mesh.SetForceStopCallback(&StopAtDestination);
  else
    mesh.SetForceStopCallback(nullptr);
  mesh.SetVertexInsertionCallback(
      ExclusionPointIds && ExclusionPointIds->GetNumberOfIds() > 0 ? &Insertable : nullptr);
  // Weights that do not fit are passed over without an error: 99 values for 100 points give a
  // constant weight of 1.
  const bool weighted = PropagationWeights && PropagationWeights->GetNumberOfComponents() == 1 &&
                        PropagationWeights->GetNumberOfTuples() == input->GetNumberOfPoints();
  if (weighted)
    mesh.SetWeightCallback(&Weight);
  else
    mesh.SetWeightCallback([](GW::GW_GeodesicVertex&, void*) { return 1.0; });

  AddSeedsInternal();
  Compute();
  // The distances can still be read from the vertices of GetGeodesicMesh().
  if (!GenerateDistanceArray) return 1;

  MaximumDistance = 0.0f;
  NumberOfVisitedPoints = 0;
  vtkFloatArray* field = GetGeodesicFieldDataArray(output);
  float* values = field ? field->GetPointer(0) : nullptr;
  for (std::uint32_t i = 0; i < mesh.GetNbrVertex(); ++i) {
    auto* v = static_cast<GW::GW_GeodesicVertex*>(mesh.GetVertex(i));
    // Only fixed vertices count. One that still waits in the front when the marching stops early
    // has a provisional distance, so it reads NotVisitedValue. Without a field name nothing is
    // written, but the maximum and the count are still worked out.
    if (v->GetState() == GW::GW_GeodesicVertex::kDead) {
      ++NumberOfVisitedPoints;
      const auto d = static_cast<float>(v->GetDistance());
      if (values) values[i] = d;
      MaximumDistance = std::max(MaximumDistance, d);
    } else if (values) {
      values[i] = NotVisitedValue;
    }
  }
  // Writing through the raw pointer does not touch the array's modification time.
  if (field) field->Modified();
  return 1;
}

void vtkFastMarchingGeodesicDistance::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "MaximumDistance: " << MaximumDistance << "\n";
  os << indent << "NotVisitedValue: " << NotVisitedValue << "\n";
  os << indent << "NumberOfVisitedPoints: " << NumberOfVisitedPoints << "\n";
  os << indent << "DistanceStopCriterion: " << DistanceStopCriterion << "\n";
  auto list = [&](const char* label, vtkObject* o) {
    os << indent << label << o << "\n";
    if (o) o->PrintSelf(os, indent.GetNextIndent());
  };
  list("DestinationVertexStopCriterion: ", DestinationVertexStopCriterion);
  list("ExclusionPointIds: ", ExclusionPointIds);
  list("PropagationWeights: ", PropagationWeights);
  os << indent << "FastMarchingIterationEventResolution: " << FastMarchingIterationEventResolution
     << "\n";
  os << indent << "IterationIndex: " << IterationIndex << "\n";
}
