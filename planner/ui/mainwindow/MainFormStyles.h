#pragma once
// The look the main window's form shares between its panels: the style sheets that recur across
// panels and the fonts the form sets.  Every group file of Ui_TfrmMainFormClass takes its recurring
// style sheets and fonts from here, so one text is one constant.  The texts are stored exactly as
// the panels have always carried them (spacing included): the style sheets of the layouts and of
// the kit select on some of them.
//
// The theme: panels 92 % opaque black, white text, orange #ff8c3c section titles over one-pixel
// rules, grey #87888a / #a0a0a0 secondary text, transparent inner rows.

#include <QFont>
#include <QString>

namespace vl::form {

// Whole dark panels.
inline constexpr char kDarkPanel[] = "background-color: rgba(0, 0, 0, 92%);\ncolor: white;";
// Panels and buttons whose text must be white.
inline constexpr char kWhiteText[] = "color: white;";
// Legend labels.
inline constexpr char kWhiteTextTransparent[] = "color: white; background-color: transparent;";
// Inner rows, view placeholders and title labels inside dark panels; both spellings are in use.
inline constexpr char kTransparent[] = "background: transparent;";
inline constexpr char kTransparentBare[] = "background: transparent";
// Rules: empty one-pixel-high labels drawing one border.
inline constexpr char kWhiteRuleTop[] = "border-top: 1px solid white;";
inline constexpr char kWhiteRuleBottom[] = "border-bottom: 1px solid white;";
inline constexpr char kOrangeRule[] = "border-top: 1px solid #ff8c3c;";
// Orange section titles, and a title with its rule that turn grey with a disabled panel.
inline constexpr char kOrangeTitle[] = "QLabel\n{\n\tcolor: #ff8c3c; \n\tbackground-color: transparent;\n}";
inline constexpr char kOrangeTitleDisabled[] = "QLabel\n{\n\tcolor: #ff8c3c; \n}\n\nQLabel:disabled\n{\n\tcolor: gray;\n}";
inline constexpr char kOrangeRuleDisabled[] =
    "QLabel\n{\n\tborder-top: 1px solid #ff8c3c; \n}\n\nQLabel:disabled\n{\n\tborder-top: 1px solid gray;\n}";
// The orange "i" tool buttons beside section titles.
inline constexpr char kOrangeInfoButton[] = "color: #ff8c3c; \nbackground-color: transparent;\nborder: none;";
// Captions and values of the selected-implant panel.
inline constexpr char kGreyText[] = "color:  #a0a0a0;";
// Clickable grey labels.
inline constexpr char kGreyClickLabel[] = "QLabel\n{\n\tcolor: #87888a;\n}\n\nQLabel:disabled\n{\n\tcolor: #87888a;\n}";
// The view titles: white, tool tip black on yellow.
inline constexpr char kWhiteLabelWithToolTip[] =
    "QLabel\n{\n\tcolor: white; \n\tbackground-color: transparent;\n}\n\nQLabel QToolTip \n{ \n\tcolor: black; "
    "\n\tbackground-color: yellow; \n}";
// White labels underlined by a one-pixel rule.
inline constexpr char kWhiteUnderlinedLabel[] =
    "QLabel\n{\n\tcolor: white; \n\tbackground-color: transparent;\n\n\tborder-bottom: 1px solid  white; \n}";
// The wizard's Back and Next.
inline constexpr char kGreyGradient[] =
    "QWidget\n{\n  color: white;\n  background-color: qlineargradient(x1: 0.7, y1: 0, x2: 0.7, y2: 1, stop: 0 "
    "#5a5a5a, stop: 0.4 #464646, stop: 1 #323232);\n  border: none;\n}";

// A surface colour button: "background-color: <colour>;\nborder: none;" (white, lightgreen, pink,
// yellow, red, green, lightblue, blue, purple, gray).
inline QString ColourSwatch(const QString& colour) {
  return QStringLiteral("background-color: ") + colour + QStringLiteral(";\nborder: none;");
}

// The nine fonts of the form; a widget without one keeps the application font.
inline constexpr char kPanelFontFamily[] = "Segoe UI Semibold";

// The base of panel labels and buttons: the panel family at the default size.
inline QFont BaseFont() {
  QFont font;
  font.setFamily(QString::fromLatin1(kPanelFontFamily));
  return font;
}

// Panel titles (view titles, the wizard title): the panel family, 11 pt.
inline QFont PanelTitleFont() {
  QFont font = BaseFont();
  font.setPointSize(11);
  return font;
}

// The view and orientation buttons of the 3D and slide panels: default family, 11 pt.
inline QFont ViewButtonFont() {
  QFont font;
  font.setPointSize(11);
  return font;
}

// The wizard's Back and Next: the panel family, 8 pt.
inline QFont WizardButtonFont() {
  QFont font = BaseFont();
  font.setPointSize(8);
  return font;
}

// Bold headings at the default size: the panel family, weight 75.
inline QFont BaseBoldFont() {
  QFont font = BaseFont();
  font.setBold(true);
  font.setWeight(75);
  return font;
}

// A bold heading of 10 pt in the panel family.
inline QFont SectionBoldFont() {
  QFont font = BaseFont();
  font.setPointSize(10);
  font.setBold(true);
  font.setWeight(75);
  return font;
}

// The captions of the STL registration layout: default family, 11 pt, bold.
inline QFont CaptionBoldFont() {
  QFont font;
  font.setPointSize(11);
  font.setBold(true);
  font.setWeight(75);
  return font;
}

// Large labels: default family, 12 pt.
inline QFont LargeFont() {
  QFont font;
  font.setPointSize(12);
  return font;
}

// The threshold field and the quality box: default family, 10 pt.
inline QFont FieldFont() {
  QFont font;
  font.setPointSize(10);
  return font;
}

}  // namespace vl::form
