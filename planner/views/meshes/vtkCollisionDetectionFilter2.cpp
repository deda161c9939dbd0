#include "vtkCollisionDetectionFilter2.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkCollisionDetectionFilter2);
