#pragma once
// The planner's run of the implant library for one implant, and its parametric implants.
//
// RunImplantLibrary opens the library dialog (TSTLWidget::ShowForImplant) on the record, or,
// while one is installed, asks the replacement runner (tests, batch runs), whose answer becomes
// the record; an answer without an implant name and file counts as cancelled.
//
// The parametric implants need no library file: the implant builds its mesh from the diameter
// and length its name carries ("4.1 x 10mm", TImplant::ParseSizeName).  A placement the user
// applied without choosing a library implant gets the default one of them.

#include "TImplantParameters.h"

#include <QList>

#include <functional>

class TSTLWidget;

using ImplantLibraryRunner = std::function<TImplantParameters(const TImplantParameters& preset)>;
// Replaces the dialog's run (an empty function restores it).
void SetImplantLibraryRunner(ImplantLibraryRunner runner);

// True when the user applied.  Cancelled: the record's implantName, implantFile and implantModel
// are emptied, its other fields stay.
bool RunImplantLibrary(TSTLWidget* dialog, TImplantParameters& record);

// The parametric sizes: manufacturer "Parametric", model "Standard", one entry per diameter and
// length, each listing all sizes as its same-model implants.
QList<TImplantParameters> ParametricImplantCatalogue();
// The catalogue entry named `name`, or the default size (4.1 x 10mm) when none is.
TImplantParameters ParametricImplant(const QString& name = QString());
// Diameter and length of a record that names a parametric size and has no implant file.
bool ParametricImplantSize(const TImplantParameters& record, double* diameter, double* length);
