#pragma once
// GenerateVolumeFromMeshes: turns the part of a mesh object inside a closed path of its point ids
// into a new volume object, the shell of a surgical guide or a tray over that part.
//
// The base is the mesh's region inside the path (vtkSelectPolyData2, the smaller side), squeezed
// along x by f = perimeter / occlusion thickness about its centre, so that one distance t =
// (main offset + the larger thickness) x f reaches the occlusion thickness along x and the
// perimeter thickness across.  Its distance volume ("Create " + name; voxels farther than t and
// four voxels keep that cap) is stretched back and signed by the mesh object's closed surface
// (negative inside the model); the body takes it, its mask is the row-sign-fixed distance less
// the main offset, its values become t - distance, and the mask then limits them: the body is
// positive between the main offset and the thickness on the outer side of the base.  The distances stay in the body's work
// values for later region passes.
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

// The region of mesh inside the closed loop of its point ids, into base (polygons only).  False,
// base untouched, for fewer than 3 distinct valid ids or an empty region.
bool ExtractRegionInsidePath(vtkPolyData* mesh, const std::vector<vtkIdType>& pathIds, vtkPolyData* base);
