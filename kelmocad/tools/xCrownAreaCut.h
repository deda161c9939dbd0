#pragma once
// The area cut of crowns: a cut body built from a designed area of the jaw is rebuilt as a closed
// offset surface around the crowns' region, then each crown (world mesh) loses what lies inside
// the body and is closed by the part of the body's surface inside it.
//
// @warning GUI thread (the distance map and the booleans run under the progress dialog when one
// is installed).

#include "BooleanResult.h"

#include <vector>

class vtkPolyData;

// body (world) := the closed surface at `offset` from body, within the crowns' region (their
// bounds grown by 1 mm, reaching along -direction down to the body's own lowest point), closed on
// the side direction points to; kept to about 1.3 times its former triangle count.  `crownBoxes`
// is a surface spanning the crowns' bounds (the offset's frame is set from its cells).  Nothing
// for an empty body or crown region.
void BuildOffsetCutBody(vtkPolyData* body, vtkPolyData* crownBoxes, const double direction[3], float offset);

// result := crown minus body, closed where the body's surface entered it; only the largest
// connected part unless keepAllRegions.  The body must be closed; only its part near the crown
// takes part in the boolean.  A crown open along its rims (a merged crown not yet joined to its
// bottom) is cut as if closed across them and keeps its rims as they were; a body reaching
// across a rim fails it.  cutSurface, when not null, gets the body (the crown's cut face lies
// on it).  False, result a copy of the crown, when the boolean failed or nothing was cut.
bool CutCrownByBody(vtkPolyData* crown, vtkPolyData* body, bool keepAllRegions, vtkPolyData* result,
                    vtkPolyData* cutSurface);

// CutCrownByBody for each crown in turn with the one body (cutSurface: the body itself), the
// body read and checked once for all of them.  results[i] gets what CutCrownByBody gives
// crowns[i]; entry i says whether it was cut and, when its boolean failed, why (the same text
// for every crown a bad body refuses).  results has one mesh per crown.
std::vector<BooleanResult> CutCrownsByBody(const std::vector<vtkPolyData*>& crowns, vtkPolyData* body,
                                           bool keepAllRegions, const std::vector<vtkPolyData*>& results);

// body := body minus each protection in turn (what the crown bottoms keep stays out of the cut).
// Entry i tells how protection i went: ok when it was taken out or there was nothing to take (an
// empty protection, or a body already empty); otherwise the boolean's message, and the body is
// left as it was before that protection.
std::vector<BooleanResult> SubtractCutProtections(vtkPolyData* body, const std::vector<vtkPolyData*>& protections);
