#pragma once
// The settings dialog's controls and their options.ini keys: filling the form from the settings
// when the dialog opens and writing the keys back when it is confirmed.  What the planner does
// with the written values (fonts, zapper toolbars, implants, render speeds, the volume's window)
// is the main toolbar's part; the fonts are filled and written through the main window, so they
// are not handled here.
//
// GUI thread only; the settings object must be open (GlobalSettings.h).

#include <QColor>
#include <QString>

struct Ui_settingsDialog;

namespace settingsvalues {

// A rendering-speed slider position p stands for p x 0.2 frames per second.  Reading truncates
// towards zero and keeps the position inside the slider's range 1 to 100.
double SpeedOfPosition(int position);
int PositionOfSpeed(double framesPerSecond);
// The value label of a speed slider: the speed in the general format with 6 significant digits.
QString SpeedLabel(int position);

// One default colour: its button's index in the form's colour grid, its group and key.
struct ColourKey {
  int button;
  const char* group;
  const char* key;
  QColor fallback;
};
// The eleven colours in the order of the form's colour grid.
const ColourKey* ColourKeys();

// The three entries of the default window/level choice, in their stored order 0, 1, 2.
enum WindowLevelChoice { kWindowFromDicom = 0, kWindowCustom = 1, kWindowAutoContrast = 2 };

// Fills every setting-bound control of the form except the fonts and the guide-tool pages'
// tool values.  The zapper switch shows MainSettings/ShowZappers.  `windowChoiceTexts` are the
// three entries of the window/level choice as they are to be shown.
void Load(Ui_settingsDialog& form, const QString (&windowChoiceTexts)[3]);
// Writes every key the confirmed dialog writes except the fonts and MainSettings/TextIconShow
// (the toolbar's text switch writes that one).
void Store(const Ui_settingsDialog& form);

// The choice's window for a volume with the given custom values and value range: false when the
// volume keeps its window (choice 0 or an unknown one).
bool WindowForChoice(int choice, int customWidth, int customLevel, int low, int high, int* width, int* level);

}  // namespace settingsvalues
