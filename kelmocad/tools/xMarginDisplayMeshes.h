#pragma once
// The meshes the margin tools show for a tooth: a thin tube along a margin line's closed loop of
// margin points, the stand-in body of a scan marker, and the placement of that body from a
// marker registration.
//
// @warning GUI thread only.

#include "xProjectElements.h"

#include <vtkSmartPointer.h>

#include <vector>

class vtkActor;
class vtkPolyData;
class vtkTransform;
class xMarginLine;
class xMarkerRegistration;

// Tube radius around a margin line (millimetres).
constexpr double kMarginTubeRadius = 0.06;

// Replaces `out` by a closed tube through the points; fewer than two points give an empty mesh.
void BuildLoopTube(const std::vector<Vec3f>& points, double radius, vtkPolyData* out);
void BuildMarginMesh(const xMarginLine& line, vtkPolyData* out);
// A cylinder 4 mm across and 6 mm high standing on the origin along +Z.
void BuildMarkerMesh(vtkPolyData* out);
// The fitted marker's library mesh when the registration holds one; the cylinder above for a
// site placed without a fit (an older record); an empty mesh while the site is not registered.
void BuildMarkerMesh(const xMarkerRegistration& registration, vtkPolyData* out);
// The fitted pose when the registration holds a marker mesh; else takes +Z onto the
// registration's direction and the origin onto its position.
void SetMarkerTransform(const xMarkerRegistration& registration, vtkTransform* transform);
// The actor of a line being drawn over `mesh`, in the editors' highlight colour, not pickable.
vtkSmartPointer<vtkActor> MakePreviewActor(vtkPolyData* mesh);
