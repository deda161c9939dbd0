#pragma once
// Lightening triangle meshes by quadric edge collapse.

#include <cstdint>
#include <string>

class vtkPolyData;

// Removes about ratio of the triangles (0.75 keeps a quarter).  Open borders stay exactly where
// they are unless lockMask (one byte per source point, non-zero = locked) is given, which then
// alone decides.  Source and target may be one mesh; target ends with points and triangles only.
// asJob runs the work as a busy job titled title.
void DecimateMesh(vtkPolyData* source, vtkPolyData* target, float ratio,
                  const std::uint8_t* lockMask, bool asJob, const std::string& title,
                  float aggressiveness);
