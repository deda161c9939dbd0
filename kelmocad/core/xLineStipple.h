#pragma once
// Dashed lines for CAD curves: SetActorLineStipple gives an actor a one-dimensional RGBA texture of
// 16 x repeat pixels, `repeat` white pixels per bit of the 16-bit pattern from bit 0 up, opaque for
// a set bit and transparent for a clear one (no interpolation, repeated); SetLineStippleTexCoords
// gives a line mesh's points the coordinates 0, 0.25, 0.5, ... along the texture.

class vtkActor;
class vtkPolyData;

void SetActorLineStipple(vtkActor* actor, int pattern, int repeat);
void SetLineStippleTexCoords(vtkPolyData* mesh);
