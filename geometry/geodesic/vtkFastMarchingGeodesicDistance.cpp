#include "vtkFastMarchingGeodesicDistance.h"

#include "xHeatMethodDistances.h"

#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

vtkStandardNewMacro(vtkFastMarchingGeodesicDistance);

vtkFastMarchingGeodesicDistance::vtkFastMarchingGeodesicDistance() = default;
vtkFastMarchingGeodesicDistance::~vtkFastMarchingGeodesicDistance() = default;

void vtkFastMarchingGeodesicDistance::SetSeeds(vtkIdList* seeds) {
  if (Seeds == seeds) return;
  Seeds = seeds;
  Modified();
}

void vtkFastMarchingGeodesicDistance::SetFieldDataName(const std::string& name) {
  if (FieldDataName == name) return;
  FieldDataName = name;
  Modified();
}

int vtkFastMarchingGeodesicDistance::RequestData(vtkInformation*,
                                                 vtkInformationVector** inputVector,
                                                 vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output) return 0;
  if (!Seeds || Seeds->GetNumberOfIds() == 0) {
    vtkErrorMacro("Please supply at least one seed.");
    return 1;
  }
  output->CopyStructure(input);
  output->GetPointData()->PassData(input->GetPointData());
  output->GetCellData()->PassData(input->GetCellData());
  if (GenerateDistanceField != 1) return 1;

  std::vector<vtkIdType> seeds(static_cast<size_t>(Seeds->GetNumberOfIds()));
  for (vtkIdType i = 0; i < Seeds->GetNumberOfIds(); ++i) seeds[static_cast<size_t>(i)] = Seeds->GetId(i);
  std::vector<float> distances;
  ComputeHeatMethodDistances(input, seeds, NotVisitedValue, distances);
  const vtkIdType n = input->GetNumberOfPoints();
  distances.resize(static_cast<size_t>(n), NotVisitedValue);

  vtkNew<vtkFloatArray> field;
  field->SetName(FieldDataName.c_str());
  field->SetNumberOfValues(n);
  for (vtkIdType i = 0; i < n; ++i) {
    const float d = distances[static_cast<size_t>(i)];
    const bool beyond = DistanceStopCriterion >= 0.0f && d > DistanceStopCriterion;
    field->SetValue(i, beyond ? NotVisitedValue : d);
  }
  output->GetPointData()->AddArray(field);
  if (!output->GetPointData()->GetScalars()) output->GetPointData()->SetScalars(field);
  return 1;
}
