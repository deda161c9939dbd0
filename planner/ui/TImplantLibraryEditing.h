#pragma once
// The implant library's side of editing a placed implant: the selection the library dialog is
// preset with, and the answer applied to the implant's mesh, parts, names and colours.
//
// @sa TImplant::editImplant, TImplantLibraryDialog

#include "TImplantSTLSelection.h"

class TImplant;

// The implant's library fields as a selection (heights in millimetres).
TImplantSTLSelection SelectionOfImplant(const TImplant& implant);

// Applies the dialog's answer.  An empty answer (cancelled) changes nothing.  An answer whose
// implant entry has neither a readable file nor a parametric size is refused with a message
// before anything changes, as is one whose implant file cannot be loaded.  True when applied.
bool ApplyImplantSelection(TImplant& implant, const TImplantSTLSelection& selection);

// The whole edit: the dialog preset from the implant, its answer remembered in the "Implant"
// settings ("LastImplantSelected", "LastAbutmentSelected", "LastScanAbutmentSelected") and
// applied.  True when applied.
bool EditImplantThroughLibrary(TImplant& implant, QWidget* parent);
