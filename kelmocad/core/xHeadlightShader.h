#pragma once
// SetHeadlightShader: replaces the light of an actor's fragment shader by a white headlight along
// the view direction.  A diffuse factor below 0.35 becomes 0.7 minus itself, so faces turned away
// from the viewer stay lit.  VTK 9 keeps shader replacements on the actor's shader property.

class vtkActor;

void SetHeadlightShader(vtkActor* actor);
