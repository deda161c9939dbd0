#pragma once
// SetHeadlightShader: lights every fragment of an actor by one white light along the view
// direction, replacing the lighting block of its fragment shader (VTK 9 keeps the replacement on
// the actor's shader property).  The diffuse factor df is the view-space normal's z, clamped at 0;
// a factor below 0.35 is mirrored about 0.35 (0.7 - df), so that faces turned away from the viewer
// stay lit; the specular factor is df to the specular power, taken after the mirroring.  A pixel
// is ambient + df x diffuse colour + sf x specular colour.

class vtkActor;

void SetHeadlightShader(vtkActor* actor);
