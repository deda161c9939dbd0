#pragma once
// The value controls of the object-table rows: a slider for a whole-number value with a read-out
// beside it that shows the value and its unit, and the reset button of the object rows.  The
// slider goes first into its cell and the read-out second, so the row's slots find the read-out
// as item 1 of the cell.
//
// GUI thread only.
//
// @sa TTabContentObjects, TTabContentTeeth

#include <QString>

class QWidget;
class TAnimSlider;
class TButton;
class TLineEdit;
class TTabContent;

namespace vl::panels {

// A horizontal slider of the range, at the value, without a signal for it.
TAnimSlider* NewRowSlider(int minimum, int maximum, int value);
// A read-only, frameless read-out, right-aligned.
TLineEdit* NewReadOut(const QString& text);
// The button that puts an object back to where it was placed.
TButton* NewResetButton();
// The angle as the rotation sliders show it, in [-180, 180] (200 reads as -160): a turn is the
// same modulo 360 degrees, so the slider then moves the object from where it shows it.
double SliderDegrees(double degrees);
// "30°" and "40%".
QString DegreesText(int value);
QString PercentText(int value);
// Writes the text into the read-out of the table's cell (row, column): item 1 of the cell.
void WriteReadOut(const TTabContent& table, int row, int column, const QString& text);

}  // namespace vl::panels
