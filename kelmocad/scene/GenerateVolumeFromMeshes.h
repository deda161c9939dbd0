#pragma once
// GenerateVolumeFromMeshes: turns the part of a mesh object inside a closed path of its point ids
// into a new volume object, the shell of a surgical guide or a tray over that part.
//
// "Prepare " + name: the base preparation (xCreateGingivaBaseProgress, offset t below, loop cut
// value 10, re-orientation flag B) gives the part of the mesh inside the path grown by a band
// beyond it, and two cutting strips along the path.  The base is squeezed along x by f =
// perimeter / occlusion thickness about its centre (holes of the base within its outline closed
// first by fans, which then stand as a voxel wall on the model's side), so that one distance t = (main offset + the
// larger thickness) x f reaches the occlusion thickness along x and the perimeter thickness
// across.  Its distance volume ("Create " + name; voxels farther than t and four voxels keep that
// cap) is stretched back and signed by the mesh object's closed surface (negative inside the
// model); the body takes it, its mask is the row-sign-fixed distance less the main offset, and
// the distances stay in the body's work values for later region passes.  "Cut " + name + " (1/2)"
// trims the shell between the main offset and t with the first strip (xCutOffsetProgress,
// centred) and " (2/2)" with the second (only with two cut passes; a single pass is titled
// "Cut " + name): what lies beyond the strips leaves the shell.  The values then become the
// outer offset less the distance, and the mask limits them: the body is positive inside the
// trimmed shell.  A strip that misses the shell is logged ("xCutOffsetProgress::Outside") and
// the generation goes on without that pass.
//
// The six cut-and-offset tuning values are set first (standard or not) and left so, as later
// sweeps of the same generation read them.
//
// False, body null and nothing else done, without a CAD document, a mesh object with a mesh, a
// path of at least 3 distinct valid ids, positive thicknesses, or when a step is cancelled, fails
// or gives nothing (an empty region, an empty distance volume).  The new body is not added to
// the document.  The path ids are in the mesh object's local frame, as is the body.
//
// @warning GUI thread only: the long steps run behind the progress dialog.

#include "xVolumeGenerationParams.h"
#include "xVolumeGenerationResult.h"

#include <vtkType.h>

#include <memory>
#include <vector>

class vtkPolyData;
class xMeshLabel;
class xVolumeLabel;

bool GenerateVolumeFromMeshes(xVolumeGenerationResult& result, std::shared_ptr<xVolumeLabel>& body,
                              xMeshLabel* meshObject, const std::vector<vtkIdType>& pathIds,
                              const xVolumeGenerationParams& params);
