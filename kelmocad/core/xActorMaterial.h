#pragma once
// The lighting presets of CAD actors.  Mode 0, the look every actor added to a CAD view gets:
// specular 0.25 in white with power 30, no ambient, full diffuse.  Mode 1, glossy: no ambient,
// full diffuse, full specular with the highest power the property keeps (128).  Other modes
// change nothing.

class vtkActor;

void SetActorHighlightMaterial(vtkActor* actor, int mode);
