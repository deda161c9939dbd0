#include "vtkStaticPointLocator2.h"

#include <vtkDataSet.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkStaticPointLocator2);

vtkIdType vtkStaticPointLocator2::FindClosestPoint(const double x[3]) {
  if (!DataSet || DataSet->GetNumberOfPoints() == 0) return -1;
  return vtkStaticPointLocator::FindClosestPoint(x);
}
