#include "xActorMaterial.h"

#include <vtkActor.h>
#include <vtkProperty.h>

void SetActorHighlightMaterial(vtkActor* actor, int mode) {
  if (!actor) return;
  vtkProperty* property = actor->GetProperty();
  if (mode == 1) {
    property->SetAmbient(0.3);
    property->SetDiffuse(0.8);
    property->SetSpecular(0.6);
    property->SetSpecularPower(40.0);
    return;
  }
  property->SetAmbient(0.1);
  property->SetDiffuse(0.9);
  property->SetSpecular(0.2);
  property->SetSpecularPower(20.0);
}
