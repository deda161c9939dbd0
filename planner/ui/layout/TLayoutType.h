#pragma once
// The layout types of the planner.  Viewing layouts, the steps of the planner's wizards and the CAD
// wizards are all layout types; the numbers are stored in project bookmarks, so they never change.

using TLayoutType = int;

enum : TLayoutType {
  _LAYOUT_NONE = 0,               // no layout yet (after construction, before the first selection)
  _LAYOUT_REBUILD = 1,            // not a layout: makes selecting the previous layout rebuild it
  _LAYOUT_3D = 2,
  _LAYOUT_MPR = 3,
  _LAYOUT_DRAW_PANORAMIC = 4,
  _LAYOUT_DENTAL_CPR = 5,         // on the dental panoramic curve (sub type 25)
  _LAYOUT_CUSTOM_CPR = 6,         // on a custom curve (sub type 24), also a traced nerve path
  _LAYOUT_AIRWAYS = 7,
  _WIZARD_AIRWAYS = 8,
  _LAYOUT_IMPLANT_SLIDES = 9,     // implant layout with a strip of 3 or 5 cross sections
  _LAYOUT_IMPLANT_ORTHO = 10,     // implant layout with orthogonal views
  _LAYOUT_TMJ = 11,
  _LAYOUT_CEPHALOMETRY = 12,
  _WIZARD_TRIM_VOLUME = 13,
  _WIZARD_DENTAL_VOLUME = 14,
  _WIZARD_DENTAL_PANORAMIC = 15,
  _WIZARD_DENTAL_EDIT_CPR = 16,
  _WIZARD_DENTAL_NERVE = 17,
  _WIZARD_TEETH = 18,
  _WIZARD_STL_REGISTRATION = 19,
  _WIZARD_SORBELIX_MARKERS = 20,
  _WIZARD_SORBELIX_PINS = 21,
  _WIZARD_GENERATE_SURFACE = 22,
  // 23 to 25 have no layout of their own.
  _WIZARD_FINISH = 26,
  _WIZARD_CREATE_UNDERCUT = 27,
  _WIZARD_CREATE_GUIDE = 28,
  _WIZARD_TOOTH_NUMBERS = 29,
  _WIZARD_CUT_SCAN = 30,
  _WIZARD_TEETH_LIBRARY = 31,
  _WIZARD_CREATE_MODEL = 32,
  _WIZARD_DESIGN_TRAY = 33,
  _WIZARD_CREATE_TRAY = 34,
  _CAD_PROJECT_SETUP = 35,
  _CAD_EDIT_OBJECT = 36,
  _CAD_RECONSTRUCTION_SETUP = 37,
  _CAD_CROWN_BRIDGE = 38,
  _CAD_IL_PROVISIONAL = 39,
  _CAD_CUSTOM_ABUTMENT = 40,
  _CAD_WAXUP_BRIDGE = 41,
  _CAD_SCAN_ABUTMENT = 42,
  _CAD_CROWN_BRIDGE_WAXUP = 43,
  _CAD_SCAN_ABUTMENT_WAXUP = 44,
  _CAD_CROWN_BRIDGE_MOCKUP = 45,
  _CAD_EGG_SHELL = 46,
  _CAD_DENTURE = 47,
  _CAD_DIGITAL_WAXUP = 48,
  _CAD_BAR_CUSTOM_ABUTMENT = 49,
  _CAD_BAR_SCAN_ABUTMENT = 50,
  _CAD_EGG_SHELL_WAXUP = 51,
  _CAD_INLAY_ONLAY = 52,
  _CAD_BONE_SEGMENTATION = 53,    // the bone segmentation workflow (CAD mode 4, its own file pair)
  _CAD_TOOTH_SEGMENTATION = 54,   // the tooth segmentation (CAD mode 5, its own file pair)
  kLayoutTypeLast = 54,
};

// The sets of layout types the layout manager and its users test.
namespace vl::layout {

// Layouts with a panoramic (CPR) view: 4-10, 16-18 and 20.
constexpr bool HasCPRView(TLayoutType type) {
  return type >= 0 && type <= 20 && ((0x1707F0u >> type) & 1u) != 0;
}
constexpr bool IsPanoramicLayout(TLayoutType type) {
  return type == _LAYOUT_DRAW_PANORAMIC || type == _LAYOUT_DENTAL_CPR ||
         type == _LAYOUT_IMPLANT_SLIDES || type == _LAYOUT_IMPLANT_ORTHO;
}
constexpr bool IsImplantLayout(TLayoutType type) {
  return type == _LAYOUT_IMPLANT_SLIDES || type == _LAYOUT_IMPLANT_ORTHO;
}
constexpr bool IsAirwaysLayout(TLayoutType type) {
  return type == _LAYOUT_AIRWAYS || type == _WIZARD_AIRWAYS;
}
constexpr bool IsWizardLayout(TLayoutType type) {
  return type == _WIZARD_AIRWAYS || (type >= _WIZARD_TRIM_VOLUME && type <= _WIZARD_GENERATE_SURFACE);
}
// The CAD wizards' layouts, one CAD wizard widget each.
constexpr bool IsCADWizardLayout(TLayoutType type) {
  return type >= _CAD_PROJECT_SETUP && type <= _CAD_TOOTH_SEGMENTATION;
}
constexpr bool IsValidLayoutType(TLayoutType type) { return type >= 0 && type <= kLayoutTypeLast; }

}  // namespace vl::layout
