#include "vtkSelectPolyData2.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkSelectPolyData2);

void vtkSelectPolyData2::PrintSelf(ostream& os, vtkIndent indent) { Superclass::PrintSelf(os, indent); }
