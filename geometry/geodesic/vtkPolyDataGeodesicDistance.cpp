/*
 * Keeps the seed list and array name that the geodesic filters share, and gives a derived filter a
 * fresh float array of that name to fill on its output. Changing either setting marks the filter
 * modified, so the pipeline runs it again. RequestData does nothing here; the derived class does
 * the work.
 */
#include "vtkPolyDataGeodesicDistance.h"

#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

vtkPolyDataGeodesicDistance::vtkPolyDataGeodesicDistance() = default;
vtkPolyDataGeodesicDistance::~vtkPolyDataGeodesicDistance() = default;

void vtkPolyDataGeodesicDistance::SetSeeds(vtkIdList* seeds) {
  if (Seeds == seeds) return;
  Seeds = seeds;
  Modified();
}

void vtkPolyDataGeodesicDistance::SetFieldDataName(const char* name) {
  // HasName tells a null name from an empty one. Names are compared by text, so equal text in
  // another buffer changes nothing.
  if ((!name && !HasName) || (name && HasName && FieldDataName == name)) return;
  HasName = name != nullptr;
  FieldDataName = name ? name : "";
  Modified();
}

vtkMTimeType vtkPolyDataGeodesicDistance::GetMTime() {
  vtkMTimeType t = Superclass::GetMTime();
  if (Seeds) t = std::max(t, Seeds->GetMTime());
  return t;
}

int vtkPolyDataGeodesicDistance::RequestData(vtkInformation*, vtkInformationVector**,
                                             vtkInformationVector*) {
  return 1;
}

int vtkPolyDataGeodesicDistance::Compute() {
  if (!Seeds || Seeds->GetNumberOfIds() == 0) {
    vtkErrorMacro(<< "Please supply at least one seed.");
    return 0;
  }
  return 1;
}

// The values are uninitialised, so the caller must fill them all. The point data holds the
// reference that keeps the returned array alive.
vtkFloatArray* vtkPolyDataGeodesicDistance::GetGeodesicFieldDataArray(vtkPolyData* output) {
  if (!HasName || !output) return nullptr;
  vtkPointData* pd = output->GetPointData();
  const vtkIdType n = output->GetNumberOfPoints();
  bool active = false;
  if (vtkAbstractArray* existing = pd->GetAbstractArray(FieldDataName.c_str())) {
    if (!vtkFloatArray::SafeDownCast(existing)) {
      vtkErrorMacro(<< "A array with a different datatype already exists with the same name on "
                       "this polydata");
      return nullptr;
    }
    // The output shares its arrays with the input: a fresh array keeps the input's values intact.
    active = pd->GetScalars() == existing;
    pd->RemoveArray(FieldDataName.c_str());
  }
  vtkNew<vtkFloatArray> array;
  array->SetName(FieldDataName.c_str());
  array->SetNumberOfTuples(n);
  pd->AddArray(array);
  // The new array takes over as active scalars if the one it replaced was active; other active
  // scalars keep their place.
  if (active || !pd->GetScalars()) pd->SetScalars(array);
  return array;
}

void vtkPolyDataGeodesicDistance::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Seeds: " << Seeds.GetPointer() << "\n";
  if (Seeds) Seeds->PrintSelf(os, indent.GetNextIndent());
  os << indent << "FieldDataName: " << (HasName ? FieldDataName : std::string("None")) << "\n";
}
