#pragma once
// GenerateVolumeFromMeshes: turns a closed contour of point ids on a mesh object into a new
// volume object holding a shell over the mesh inside the contour, of inner offset `Offset` and
// the given thicknesses, trimmed along the contour (surgical guides, trays, bone grafts).
//
// With f = PerimeterThickness / MaxThickness and Q = (Offset + the larger thickness) x f:
//   "Prepare " + Title: the base preparation (xCreateGingivaBaseProgress, offset Q, loop cut
//     value 10, Reorient) gives the inside part and two strips along the contour;
//   the inside part is stretched along x by f about its smallest x, so that one distance Q
//     reaches Offset + the larger thickness along x and Q across it; the volume's margins are
//     the guide's 15 mm or the tray's 40 mm (four points moved with the object's transform, z
//     towards the jaw's side) and its resolution 350 or 450 samples;
//   "Create " + Title: the signed distance volume of the stretched part, stretched back (its x
//     spacing and origin), so that along x the shell runs from Offset / f to Offset + the larger
//     thickness and across x from Offset to Q;
//   the object takes it with its mask at Offset, the object's frame and a stored copy;
//   "Cut " + Title (+ " (1/2)"): the first strip trims the shell, centred (the offsets become
//     -h and +h); with TwoSidedCut " (2/2)" the second strip trims it again; both floods start
//     over the part the contour encloses (the inside part without its band beyond the rim); a
//     second strip that misses what the first left is no failure;
//   every value v becomes Q - v (Q as the cuts left it): positive inside the shell; Smoothness
//     above 1 smooths it that many passes (rounded); the mask is applied.
// The six offset-profile smoothing settings are set first (GuideCutSettings: the guide's, else
// the denture's) and stay so.
//
// Returns the object, not added to the document; empty, the result untouched, without a CAD
// document.  Empty with result.Message set, the document unchanged, for a source without a mesh,
// a contour of fewer than 3 distinct valid ids, a thickness that is not above 0, a step that
// gives nothing (no inside part, no distance volume) or a strip that misses the shell (the CAD
// log also gets the cut's status line), and for a shell the strips did not part along the
// contour (a quarter of it lies farther than twice its reach from the part the contour encloses:
// it runs on round the model; the same message), and for a shell left without a surface (an
// outline that parts off no area) or over a part that is a strip along the contour (its mean
// width, twice its area over the contour's length, under two of its mean edges: clicks along a
// line; the same message as for no surface), and for a contour that met itself and parted what it
// encloses (a second piece of the enclosed side along it a quarter of the piece kept, or more:
// the shell would stand over that piece alone).  The contour ids are in the source mesh's frame.
//
// @warning GUI thread only: the steps block in the progress dialogs.

#include "xVolumeFromMeshParams.h"
#include "xVolumeFromMeshResult.h"

#include <vtkType.h>

#include <QString>

#include <memory>
#include <vector>

class vtkImageData;
class vtkPolyData;
class xMeshLabel;
class xVisualObject;
class xVolumeLabel;

// The distance volume's six margins (x low, x high, y low, y high, z low, z high) for margin m:
// the absolute bounds of (m, 0, 0), (-m, 0, 0), (0, -m, 0) and (0, 0, -m) for an upper-jaw source,
// else (0, 0, m), moved with the source's transform.
void GetVolumeFromMeshMargins(const xVisualObject& source, float margin, float margins[6]);

// The cuts of a shell along its contour: the first strip trims the shell between inner and outer
// (centred: the offsets come back as -h and +h), then the second strip, when given, trims it
// again (its title then " (1/2)" and " (2/2)").  Both floods start over inside (the part the
// contour encloses) on the side towards points to (a direction in the volume's frame; null: the
// side the cut finds).
// Empty on success, else why nothing could be cut (the CAD log gets the cut's status line).  With
// secondMayMiss a second strip that misses what the first cut left (the first trimmed the shell
// off all along the rim, leaving the second nothing) is no failure.
QString CutShellAlongContour(vtkPolyData* inside, vtkPolyData* firstStrip, vtkPolyData* secondStrip,
                             vtkImageData* volume, float& inner, float& outer, const double* towards,
                             const QString& title, bool secondMayMiss = false);

std::shared_ptr<xVolumeLabel> GenerateVolumeFromMeshes(xVolumeFromMeshResult& result, xMeshLabel* source,
                                                       const std::vector<vtkIdType>& contour,
                                                       const xVolumeFromMeshParams& params);
