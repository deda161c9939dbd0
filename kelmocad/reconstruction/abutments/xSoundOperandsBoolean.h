#pragma once
// A boolean that a body joined from overlapping parts (an abutment's top, bottom and band; a bar
// post; a minimal-thickness body) would be refused for crossing itself: when the plain run is
// refused, the operands are taken again as the volumes they enclose (in the progress dialog
// `resolvingTitle`) and the boolean is run once more.  The answer is the retry's when it
// succeeds, else the first run's, whose message names what was wrong with the operands as given.

#include "BooleanResult.h"

#include <QString>

#include <string>

class vtkPolyData;

BooleanResult RunBooleanOnSoundOperands(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result, vtkPolyData* edges,
                                        int operation, const std::string& title, bool option2,
                                        const QString& resolvingTitle);
