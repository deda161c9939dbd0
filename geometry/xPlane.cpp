#include "xPlane.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(xPlane);

void xPlane::SetOriginAndNormal(const double origin[3], const double normal[3], bool notify) {
  for (int i = 0; i < 3; ++i) {
    Origin[i] = origin[i];
    Normal[i] = normal[i];
  }
  if (notify) Modified();
}
