#pragma once
// Pieces the two library forms share: the dark host style sheet, the captioned tree holder panel
// and the fixed-size helpers.  Internal to the forms.

#include <QString>

class QFont;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace vl::stlforms {

// The host style sheets: the near-black translucent background with white text for every widget,
// and the grey left, bottom and right frame with grey text for the panels marked `treeholder`.
// The library form's text has a blank after the background and two empty lines between the
// rules; the abutment form's neither blank and one empty line.
QString LibraryHostStyleSheet();
QString AbutmentHostStyleSheet();

// A plain widget with an object name, and a separator line (1 pixel high, white top border).
QWidget* NamedWidget(QWidget* parent, const char* name);
QLabel* SeparatorLine(QWidget* parent, const char* name);

void SetFixedHeight(QWidget* widget, int height);
void SetFixedWidth(QWidget* widget, int width);
QFont FamilyFont(const char* family, int pointSize = -1);

// One captioned panel on `container`: its vertical layout (spacing, margins 0), a caption layout
// holding the orange caption label (fixed height 15) and the holder (the `treeholder` property,
// its own layout with spacing 0 and margins 1, and an empty inner layout with top margin 5).  The
// dialogs append their tree to holder->layout().
struct CaptionedPanel {
  QVBoxLayout* containerLayout = nullptr;
  QVBoxLayout* captionLayout = nullptr;
  QLabel* caption = nullptr;
  QWidget* holder = nullptr;
  QVBoxLayout* holderLayout = nullptr;
  QVBoxLayout* innerLayout = nullptr;
};
CaptionedPanel BuildCaptionedPanel(QWidget* container, const char* captionName, const char* holderName,
                                   int containerSpacing = 0);

}  // namespace vl::stlforms
