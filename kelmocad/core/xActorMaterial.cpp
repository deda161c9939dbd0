/*
 * Rewrites the lighting values of the property an actor already holds, so actors sharing that
 * property change with it; a null actor or a mode other than 0 and 1 returns before anything is
 * touched.
 */
#include "xActorMaterial.h"

#include <vtkActor.h>
#include <vtkProperty.h>

void SetActorHighlightMaterial(vtkActor* actor, int mode) {
  if (!actor || (mode != 0 && mode != 1)) return;
  vtkProperty* property = actor->GetProperty();
  if (mode == 0) {
    property->SetSpecular(0.25);
    property->SetSpecularColor(1.0, 1.0, 1.0);
    property->SetSpecularPower(30.0);
    property->SetAmbient(0.0);
    property->SetDiffuse(1.0);
    return;
  }
  // The glossy look asks for power 200; the property keeps at most 128.
  property->SetSpecular(0.0);
  property->SetAmbient(0.0);
  property->SetDiffuse(1.0);
  property->SetSpecularPower(200.0);
  property->SetSpecular(1.0);
}
