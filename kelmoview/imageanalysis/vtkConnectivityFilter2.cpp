/*
 * Returns the base class's own array, so callers must not delete it.
 */
#include "vtkConnectivityFilter2.h"

#include <vtkIdTypeArray.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkConnectivityFilter2);

vtkIdTypeArray* vtkConnectivityFilter2::GetRegionSizes() { return RegionSizes; }
