#include "xPolyData.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(xPolyData);
