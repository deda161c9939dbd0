#pragma once
// xPlannerExchange: the conversions every exchange between the planner and the CAD module
// shares, kept apart from the module so that they run and are tested without a planner:
//
// - the two frames: the planner-to-CAD transform of the reconstruction imports (a planner point
//   p lands at h*p + o) and the guide frame G of the guide and tray workflow (h*(A*p) - o/h,
//   used both ways, so a load followed by an export returns the planner coordinates);
// - tooth names from US to FDI numbering;
// - opacities: a fraction on CAD objects, a whole percentage on planner objects;
// - the planner item names of the guide and tray kinds.
//
// h is the volume's smallest voxel spacing, o its offset in millimetres, A a planner actor
// matrix.  All transforms are post-multiplied.
//
// @warning GUI thread only (VTK objects).

#include "IxPlannerScene.h"

#include <QString>

#include <optional>

class vtkMatrix4x4;
class vtkTransform;

// Fills `transform` with the scale by h followed by the translation by o; with `invert` it then
// inverts it.  A null transform does nothing.
void MakePlannerToCADTransform(vtkTransform* transform, double h, const double o[3], bool invert);

// Fills `transform` with the guide frame after the actor matrix: A, then the scale by h, then the
// translation by -o/h (a null matrix counts as identity); with `invert` it then inverts it (the
// export's way back to the planner).  A null transform does nothing.
void MakeGuideFrame(vtkTransform* transform, const vtkMatrix4x4* actor, double h, const double o[3],
                    bool invert);

// A tooth name in US numbering (1..32) as FDI name: 1 -> 18, 8 -> 11, 9 -> 21, 17 -> 38,
// 24 -> 31, 25 -> 41, 32 -> 48.  Anything else (no number, 0, negative, above 32, text around a
// number) is no US tooth and stays as it is.
QString UsToFdiToothName(const QString& name);

// A CAD opacity (0..1) as planner percentage, truncated: 0.42 -> 42, 0.999 -> 99.  A value a
// rounding error below a whole percentage counts as that percentage (0.29 -> 29, not 28); the
// result is clamped to 0..100.
int OpacityToPercent(double opacity);

// The planner item name of a guide or tray kind: 25 "Undercut", 26 "Tray Undercut",
// 27 "Surgical Guide", 28 "Tray"; empty for every other kind.
QString PlannerNameOfGuideKind(int kind);

// Whether a planner item of that name is a guide or tray result rather than a scan: one of the
// four result names, alone or kept aside as "<name> (finished)" or "<name> (finished) N", the
// tray's holder "tray_handle" and the helper "Undercut_helper".  A scan of another name is not.
bool IsPlannerGuideResultName(const QString& name);

// The planner part a pin label's sub-label of the kind stands for, where the planner shows that
// part on its own: 35 the sleeve, 36 the abutment, 39 the secondary scan abutment (the healing
// cap's slot), 40 the secondary abutment, 41 the analogue, 42 the scan abutment; none for every
// other kind (the guide parts 34, 37 and 38 stand for the implant, 43 is its centerline).
std::optional<xPlannerPart> PlannerPartOfPinKind(int kind);
