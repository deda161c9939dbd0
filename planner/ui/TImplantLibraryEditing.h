#pragma once
// The implant library's side of editing a placed implant: the selection the library dialog is
// preset with, and the answer applied to the implant's mesh, parts, names and colours.
//
// @sa TImplant::editImplant, TSTLWidget

#include "TImplantParameters.h"

class TImplant;
class TMainToolbar;

// The implant's library fields as a selection (heights in millimetres).
TImplantParameters SelectionOfImplant(const TImplant& implant);

// Applies the dialog's answer.  An empty answer (cancelled) changes nothing.  An answer whose
// implant has neither a readable file nor a parametric size name is refused with a message
// before anything changes, as is one whose implant file cannot be loaded.  True when applied.
bool ApplyImplantSelection(TImplant& implant, const TImplantParameters& selection);

// The whole edit: the toolbar's library run preset from the implant (which remembers the
// choice), its answer applied.  True when applied; false without a toolbar.
bool EditImplantThroughLibrary(TImplant& implant, TMainToolbar* toolbar);
