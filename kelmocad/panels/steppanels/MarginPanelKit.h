#pragma once
// What the two margin step panels (the crown-and-bridge margins, the scan markers) share: their
// plain frames and boxes, the crown/pontic radio buttons mirroring the tooth's type, and the
// running margin lines tool they drive.
//
// @warning GUI thread only.

#include <QString>

class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class TActiveToolWidget;
class xMarginLinesWidget;
class xReconstruction;

namespace vl::cad {

// The panel's form: its name, the 300-pixel width, the tool panels' looks (list frame, radio
// pictures) while the page does not carry them; answers the panel's plain vertical layout.
QVBoxLayout* BeginMarginPanelForm(QWidget* panel, const char* name);
// The single-selection teeth list "lstTeethList" in `box`.
QListWidget* AddTeethList(QWidget* body, QVBoxLayout* box);
// Lists the reconstruction's teeth, without the pontics unless `withPontics`.
void FillMarginTeethList(QListWidget& list, const xReconstruction* reconstruction, bool withPontics);
// Starts the margin lines tool on the reconstruction, editing margin line `marginLineIdx`
// (-1: none, the tool registers markers).
void StartMarginTool(xReconstruction* reconstruction, int marginLineIdx);
// A frame without a border, plain.
QFrame* MakePlainFrame(QWidget* parent, const char* name);
// A vertical box on `on` without margins.
QVBoxLayout* MakePlainBox(QWidget* on, const char* name, int spacing);
// The active tooth's part of a margin panel: the header "frmATTitle" with its title "lblATTitle",
// then "frmATBody" holding "frmATItems" with the radio buttons "rbCrown" and "rbPontic" (siblings,
// so one group) above the grid "gridLayout" that takes the panel's own buttons.
struct ActiveToothArea {
  QFrame* header = nullptr;
  QLabel* title = nullptr;
  QFrame* items = nullptr;
  QVBoxLayout* itemsBox = nullptr;
  QRadioButton* crown = nullptr;
  QRadioButton* pontic = nullptr;
  QGridLayout* grid = nullptr;
};
// The layouts' names, the panels' forms keep their own.
struct ActiveToothLayoutNames {
  const char* title;
  const char* body;
  const char* items;
};
// Appends the area to `layout`; the texts come translated in the panel's own context.
ActiveToothArea AddActiveToothArea(QWidget* panel, QVBoxLayout* layout, const ActiveToothLayoutNames& names,
                                   const QString& title, const QString& crown, const QString& pontic);
// Appends the active tool's controls ("activeToolWidget") and the stretch below them.
TActiveToolWidget* AddActiveToolArea(QWidget* panel, QVBoxLayout* layout);
// Checks the button of the type; a type of neither button unchecks both.
void CheckToothTypeButtons(QRadioButton* crown, QRadioButton* pontic, int type);
// The running tool when it is a margin lines tool, else null.
xMarginLinesWidget* ActiveMarginTool();

}  // namespace vl::cad
