#pragma once
// The one enumeration of planner object kinds.  The same numbers are an object's kind
// (OBJECT_TYPE in a project), its sub kind (OBJECT_SUB_TYPE) and the creation mode of a
// collection, so the values are stored in files and must never be renumbered.

enum TObjectType : int {
  _NO_OBJECT = 0,  // a fresh object; as a creation mode: nothing is being created
  _ANNOTATION = 1,
  _DISTANCE = 2,  // also the sub kind of a spacer that measures a distance
  _ANGLE = 3,     // also the sub kind of a spacer that measures an angle
  _POLYGON = 4,
  _CURSOR_CROSS = 5,
  _CONTRAST_CONTROL = 6,
  _NERVE = 7,
  _IMPLANT = 8,  // placed mesh object; sub kinds 31 (pin) and 33 (real implant)
  _CPR_CURVE = 9,
  _DENTAL_CONTROL = 10,
  _CLIPPING_PLANES = 11,
  _FLY_CAMERA = 12,
  _THIN_SLAB = 13,
  _MPR_MIP_INDICATOR = 14,
  _CPR_MIP_INDICATOR = 15,
  _CROSS_SECTION_INDICATOR = 16,
  _CPR_CROSS_SECTION_INDICATOR = 17,
  _CPR_SHAPE_INDICATOR = 18,
  _SCULPTING_POLYGON = 19,
  _CURVE = 20,
  _WIZARD_CONTROL = 21,
  _LEFT_NERVE = 22,          // sub kind only
  _RIGHT_NERVE = 23,         // sub kind only
  _FREE_CPR_CURVE = 24,      // sub kind only
  _DENTAL_CPR_CURVE = 25,    // sub kind only
  _SAGITTAL_CPR_CURVE = 26,  // sub kind only
  _TOOTH_MARKER = 27,
  _SECOND_THIN_SLAB = 28,  // sub kind only
  _MODEL = 29,
  _PROSTHESIS = 30,
  _FIXATION_PIN = 31,  // sub kind of _IMPLANT
  _TOOTH = 32,
  _MESH_OBJECT = 33,  // as a kind an imported scan; as the sub kind of _IMPLANT a real implant
  _LAYOUT_THIN_SLAB = 34,  // sub kind only
  _SELECTION = 35,
  _EXPORT_CROSS_SECTION_INDICATOR = 36,
  _SPHERE_INDICATOR = 37,
  _SCULPTING_BRUSH = 38,  // creation code only; the brush polygon itself gets _SCULPTING_POLYGON
  _SPACER = 39,
};
