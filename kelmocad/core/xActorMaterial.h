#pragma once
// The lighting presets of CAD actors: mode 0 normal, 1 highlighted.

class vtkActor;

void SetActorHighlightMaterial(vtkActor* actor, int mode);
