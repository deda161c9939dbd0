#pragma once
// Small helpers the planner's toolbars, panels and dialogs share: number texts, the override
// cursor, progress steps and the time-stamped trace.
//
// The millimetre text (FormatMillimetres), the image type names (ImageTypeNames.h), the 2D filter
// names (GetFilterModeName, TFilterMode.h), the default volume template lookup and the template's
// transfer-function points (TVolumeTemplate.h) have their one implementation beside the planning
// objects and views that use them.
//
// @warning GUI thread only.

#include <QString>
#include <Qt>

class QProgressBar;

// The value in the general format with 6 significant digits.  The pattern ("0.00" and the like)
// is accepted for the callers' sake and has no effect.
QString FormatNumber(const QString& pattern, double value);

// Gives back the top override cursor, then sets one of the shape.
void SetOverrideCursorShape(Qt::CursorShape shape);

// Adds the step to the bar's value and repaints it at once (no event processing); no bar, nothing.
void UpdateProgressBar(QProgressBar* bar, int step);

// A time-stamped trace entry in the planner's text log while the trace is on (from start).
void WriteTimeLog(const QString& text);
// Turns the trace on or off.
void SetTimeLogEnabled(bool on);
