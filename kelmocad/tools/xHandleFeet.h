#pragma once
// Stretches a handle's feet down into the material of the volume it is merged into.
//
// A handle is placed with its base (the plane its feet stand on) through the picked point and
// facing the viewer, so where the surface under a foot lies lower than the picked point (the
// flanks of an arch seen from the front, the canines seen from above) the foot would stand in
// the air and the merged handle would be a separate part.  Each foot (a connected piece of the
// base) is lengthened along the handle's downward axis until its sole lies inside the first layer
// of material below it: half way through that layer where it is thinnest, so the sole never comes
// out on the layer's other side (a tray's inside), and no more than kMaxSink past its surface.
// A foot already standing in material, or with nothing below it within kReach, is left as it is.

class vtkImageData;
class vtkPolyData;

namespace handlefeet {

// How far below its sole a foot looks for material, and how deep at most it sinks into it (mm).
inline constexpr double kReach = 25.0;
inline constexpr double kMaxSink = 2.0;

// mesh: the handle in the volume's frame (its points move); heights: for every mesh point its
// height above the base along the handle's own up axis (the handle frame's y), so the base points
// are those at the lowest height; down: the handle's downward axis in the volume's frame (unit
// length); volume: doubles, positive inside the material.  Returns the number of feet lengthened.
int SinkFeet(vtkPolyData* mesh, const double* heights, const double down[3], vtkImageData* volume);

}  // namespace handlefeet
