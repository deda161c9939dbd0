#include "vtkFastMarchingGeodesicPath.h"

#include <vtkCellArray.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <limits>

vtkStandardNewMacro(vtkFastMarchingGeodesicPath);

vtkFastMarchingGeodesicPath::vtkFastMarchingGeodesicPath()
    : ZerothOrderPathPointIds(vtkSmartPointer<vtkIdList>::New()),
      FirstOrderPathPointIds(vtkSmartPointer<vtkIdList>::New()),
      Seeds(vtkSmartPointer<vtkIdList>::New()),
      Search(vtkSmartPointer<vtkDijkstraGraphGeodesicPath>::New()) {
  Search->StopWhenEndReachedOn();
}

vtkFastMarchingGeodesicPath::~vtkFastMarchingGeodesicPath() = default;

void vtkFastMarchingGeodesicPath::SetSeeds(vtkIdList* seeds) {
  // Held like the distance field holds them: no Modified on the path filter itself.
  Seeds = seeds ? vtkSmartPointer<vtkIdList>(seeds) : vtkSmartPointer<vtkIdList>::New();
}

vtkIdList* vtkFastMarchingGeodesicPath::GetSeeds() { return Seeds; }
vtkIdList* vtkFastMarchingGeodesicPath::GetZerothOrderPathPointIds() { return ZerothOrderPathPointIds; }
vtkIdList* vtkFastMarchingGeodesicPath::GetFirstOrderPathPointIds() { return FirstOrderPathPointIds; }

int vtkFastMarchingGeodesicPath::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                             vtkInformationVector* outputVector) {
  vtkInformation* inInfo = inputVector[0]->GetInformationObject(0);
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  if (!inInfo || !outInfo) return 0;
  vtkPolyData* input = vtkPolyData::SafeDownCast(inInfo->Get(vtkDataObject::DATA_OBJECT()));
  vtkPolyData* output = vtkPolyData::SafeDownCast(outInfo->Get(vtkDataObject::DATA_OBJECT()));
  if (!input || !output) return 0;
  BuildPath(input, output);
  return 1;
}

bool vtkFastMarchingGeodesicPath::BuildPath(vtkPolyData* input, vtkPolyData* output) {
  GeodesicLength = 0.0;
  ZerothOrderPathPointIds->Reset();
  FirstOrderPathPointIds->Reset();
  output->Initialize();

  const vtkIdType pointCount = input->GetNumberOfPoints();
  if (BeginPointId < 0 || BeginPointId >= pointCount) {
    vtkErrorMacro(<< "BeginPointId was not found to lie on the mesh.");
    return false;
  }

  // The nearest seed: one edge-graph search per seed (the graph is built once per input).
  Search->SetInputData(input);
  vtkNew<vtkIdList> best;
  double bestLength = std::numeric_limits<double>::infinity();
  for (vtkIdType s = 0; s < Seeds->GetNumberOfIds(); ++s) {
    const vtkIdType seed = Seeds->GetId(s);
    if (seed < 0 || seed >= pointCount) continue;
    vtkNew<vtkIdList> ids;
    if (seed == BeginPointId) {
      ids->InsertNextId(seed);
    } else {
      Search->SetStartVertex(BeginPointId);
      Search->SetEndVertex(seed);
      Search->Update();
      ids->DeepCopy(Search->GetIdList());
    }
    if (ids->GetNumberOfIds() == 0) continue;
    // The search lists the path from its end back to its start; ours begins at the begin point.
    if (ids->GetId(0) != BeginPointId) {
      const vtkIdType n = ids->GetNumberOfIds();
      for (vtkIdType i = 0; i < n / 2; ++i) {
        const vtkIdType a = ids->GetId(i);
        ids->SetId(i, ids->GetId(n - 1 - i));
        ids->SetId(n - 1 - i, a);
      }
    }
    if (ids->GetId(0) != BeginPointId || ids->GetId(ids->GetNumberOfIds() - 1) != seed) continue;
    double length = 0.0;
    for (vtkIdType i = 1; i < ids->GetNumberOfIds(); ++i) {
      double a[3], b[3];
      input->GetPoint(ids->GetId(i - 1), a);
      input->GetPoint(ids->GetId(i), b);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    if (length < bestLength) {
      bestLength = length;
      best->DeepCopy(ids);
    }
  }
  if (best->GetNumberOfIds() == 0) return false;

  // At most MaximumPathPoints steps (truncated to an unsigned count), that is steps + 1 points.
  const double steps = std::max(0.0, std::min<double>(MaximumPathPoints, 4294967295.0));
  const vtkIdType n = std::min<vtkIdType>(best->GetNumberOfIds(),
                                          static_cast<vtkIdType>(static_cast<unsigned>(steps)) + 1);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n);
  vtkNew<vtkIdList> line;
  line->SetNumberOfIds(n);
  double previous[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    const vtkIdType id = best->GetId(i);
    double p[3];
    input->GetPoint(id, p);
    points->SetPoint(i, p);
    line->SetId(i, i);
    ZerothOrderPathPointIds->InsertNextId(id);
    if (InterpolationOrder == 1) {
      FirstOrderPathPointIds->InsertNextId(id);
      FirstOrderPathPointIds->InsertNextId(id);
    }
    if (i > 0) GeodesicLength += std::sqrt(vtkMath::Distance2BetweenPoints(previous, p));
    std::copy(p, p + 3, previous);
  }
  vtkNew<vtkCellArray> lines;
  lines->InsertNextCell(line);
  output->SetPoints(points);
  output->SetLines(lines);
  return true;
}

void vtkFastMarchingGeodesicPath::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "BeginPointId: " << BeginPointId << "\n";
  os << indent << "InterpolationOrder: " << InterpolationOrder << "\n";
  os << indent << "GeodesicLength: " << GeodesicLength << "\n";
  os << indent << "MaximumPathPoints: " << MaximumPathPoints << "\n";
  os << indent << "ZerothOrderPathPointIds: " << ZerothOrderPathPointIds.GetPointer() << "\n";
  os << indent << "FirstOrderPathPointIds: " << FirstOrderPathPointIds.GetPointer() << "\n";
}
