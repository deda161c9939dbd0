#pragma once
// vtkPolyDataGeodesicDistance: the base of the geodesic distance filters.  It holds the seed
// point ids and the name of the output's float point array, and finds or makes that array.
//
// @sa vtkFastMarchingGeodesicDistance

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

#include <string>

class vtkFloatArray;
class vtkIdList;

class vtkPolyDataGeodesicDistance : public vtkPolyDataAlgorithm {
 public:
  vtkTypeMacro(vtkPolyDataGeodesicDistance, vtkPolyDataAlgorithm)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Point ids of the seeds (reference counted; none by default).
  virtual void SetSeeds(vtkIdList* seeds);
  virtual vtkIdList* GetSeeds() const { return Seeds; }

  // The name of the output's float point array; none by default (then no array is written).
  virtual void SetFieldDataName(const char* name);
  void SetFieldDataName(const std::string& name) { SetFieldDataName(name.c_str()); }
  virtual const char* GetFieldDataName() const { return HasName ? FieldDataName.c_str() : nullptr; }

  // The later of the filter's own time and the seed list's.
  vtkMTimeType GetMTime() override;

  vtkPolyDataGeodesicDistance(const vtkPolyDataGeodesicDistance&) = delete;
  void operator=(const vtkPolyDataGeodesicDistance&) = delete;

 protected:
  vtkPolyDataGeodesicDistance();
  ~vtkPolyDataGeodesicDistance() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  // 1 when seeds are set and not empty; otherwise reports "Please supply at least one seed."
  virtual int Compute();
  // The float array named FieldDataName on the output's point data, made when missing (and
  // then the active scalars if there are none); null without a name or when an array of another
  // type holds the name.
  vtkFloatArray* GetGeodesicFieldDataArray(vtkPolyData* output);

  vtkSmartPointer<vtkIdList> Seeds;
  std::string FieldDataName;
  bool HasName = false;
};
