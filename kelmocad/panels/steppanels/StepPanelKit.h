#pragma once
// The kit pieces the multi-tool step panels build their forms from: the kit button of a tool or
// an action, and the header of a group of controls.  The CAD panels' style sheet selects on the
// properties they carry.

#include <QString>

#include <vector>

class QAbstractButton;
class QFrame;
class QGridLayout;
class QWidget;
class TVLButton;

namespace vl::cad {

// A TVLButton with the text, stretching horizontally at a fixed height.
TVLButton* MakeKitButton(QWidget* parent, const char* objectName, const QString& text, bool checkable);
// A borderless frame ("frameHeader", "bottomBorder") whose vertical layout without margins holds
// the group's title label ("mainFrameTitle").
QFrame* MakeHeaderFrame(QWidget* parent, const char* frameName, const char* layoutName, const char* labelName,
                        const QString& text);

// Buttons of a grid at their rows and columns.
struct GridCell {
  QAbstractButton* button;
  int row;
  int column;
};
struct ButtonGrid {
  QGridLayout* grid;
  std::vector<GridCell> cells;
  int columns;
};
// The buttons at their cells when the grid's columns, each as wide as its widest caption, fit
// `width` (the panel's width), else one a row in the cells' order, so that no caption (a longer
// translation, a wider font, a narrow side panel) is cut.  True when the cells are kept.  A grid
// already placed so is left alone, so a panel may run it at every resize.
bool PlaceButtons(const ButtonGrid& buttons, int width);
// A caption too wide for `width` gets a smaller font, down to 7 points (9 pixels), and its full
// text as the tooltip (a tooltip the panel gave the button stays); one that fits has the size it
// had before.
void FitCaption(QAbstractButton* button, int width);

}  // namespace vl::cad
