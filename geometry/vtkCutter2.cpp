#include "vtkCutter2.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkCutter2);
