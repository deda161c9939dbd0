#pragma once
// What the reconstructions' step machines do around every transition: the CAD tool switched off
// before the step's work, the views redrawn after it, and the question whether the minimal
// thickness is anticipated.  Each kind keeps its own texts (translated under its own name) and
// hands them in.
//
// @warning GUI thread only.

#include <QString>

void SwitchCADToolOff();
void UpdateCADViews();
// Yes unless the user plainly said no; without anybody to ask the thickness is anticipated.
bool AskAnticipateMinimalThickness(const QString& question, const QString& title);
// Tells the user why a step's work gave nothing (an information box); quiet without anybody
// to tell.
void TellStepProblem(const QString& text, const QString& title);
