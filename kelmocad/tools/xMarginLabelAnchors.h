#pragma once
// Where the margin tools put their tooth-number labels, in world coordinates: every tooth with a
// drawn first margin line (or a registered marker) at its centre, pontics between two such teeth
// through the similarity that takes the library arch onto the patient's, other pontics beside the
// nearest such tooth, all projected onto one plane across the arch and lifted off the margin
// towards the occlusal side.  A tooth that cannot be placed gets no anchor, and its label stays
// hidden.
//
// @warning GUI thread only.

#include <array>
#include <functional>
#include <optional>
#include <vector>

class vtkTransform;
class xToothInfo;

using xLabelAnchor = std::optional<std::array<double, 3>>;
// The world centre of a tooth's library tooth; false when the library has none.
using xLibraryCentre = std::function<bool(const xToothInfo& tooth, double centre[3])>;

// Distance of a label from the margin along the mean occlusal direction (world units).
constexpr float kMarginLabelOffset = 1.5f;

// One anchor per tooth, in list order.
std::vector<xLabelAnchor> ComputeMarginLabelAnchors(const std::vector<xToothInfo*>& teeth,
                                                    const xLibraryCentre& libraryCentre);

// The similarity p -> cL + |d|/|e| Rot(e -> d) (p - lL) with d = cR - cL and e = lR - lL, set
// into `transform`.  False, the transform untouched, when either span is zero or not finite:
// coincident teeth give no scale, and a NaN matrix must never be stored.
bool PonticLabelTransform(const double cL[3], const double cR[3], const double lL[3], const double lR[3],
                          vtkTransform* transform);
