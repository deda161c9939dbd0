#pragma once
// xTrayMadeWith: the shell values a tray volume was made with, kept on the tray's own label (a
// dynamic property), so that the tray step shows them again for that tray: in the same run, after
// the tray went back to the plan and was opened for editing, and after the project was saved and
// opened again (the plan item carries them beside its voxels).  A tray made before they were kept
// has none.
//
// @warning GUI thread only.

#include "IxPlannerScene.h"

#include <optional>

class xObject;

// Puts the values on the label (replacing any it held).
void NoteTrayMadeWith(xObject& label, const xPlannerTrayValues& values);
// The values the label holds; none when it holds none or something unreadable.
std::optional<xPlannerTrayValues> TrayMadeWith(const xObject& label);
