#include "xDijkstraGraphGeodesicPath.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(xDijkstraGraphGeodesicPath);
