#pragma once
// TJawChartForm: the chart form of one jaw, a fixed grid of 16 checkable tooth buttons set up on a
// plain widget (the way a designer form is set up): the upper jaw (top widget "maxillaWidget")
// or the lower jaw (top widget "mandibleWidget").
//
// The buttons carry FDI tooth numbers (quadrant 1-4, then the tooth 1-8 counted from the
// midline).  The upper chart is an arch open towards the bottom (front teeth in the top row), the
// lower chart an arch open towards the top (front teeth in the bottom row); the patient's right
// side (quadrants 1 and 4) is on the viewer's left.  Every button is 30 pixels wide; front teeth
// are 13, premolars 18 and molars 28 pixels high, selected in the style sheet by one of the
// dynamic bool properties "upperButton", "mediumButton" or "lowerButton".  The style sheet draws
// a free tooth with a white frame, a checked tooth or one whose dynamic property "occupied" is
// true with an orange (#ff8c3c) frame, and a disabled tooth half-transparent.
//
// retranslateUi sets the button texts through the application's translators in the context
// "maxillaWidget" or "mandibleWidget", so an installed relabelling translation shows other
// numbers; without one the buttons show FDI numbers.
//
// @sa TVLMaxillaMandible

#include <QString>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

class TJawChartForm {
 public:
  enum class Jaw { Upper, Lower };

  explicit TJawChartForm(Jaw jaw);
  ~TJawChartForm();
  TJawChartForm(const TJawChartForm&) = delete;
  TJawChartForm& operator=(const TJawChartForm&) = delete;

  // Builds the form on the top widget (named after the jaw when it has no name yet), then
  // retranslateUi and the automatic slot connection by object name.  A null widget is ignored.
  void setupUi(QWidget* top);
  // Window title "Form", the 16 tooth labels and the jaw label, translated in the form's context.
  void retranslateUi(QWidget* top);

  Jaw GetJaw() const { return jaw; }
  // "maxillaWidget" or "mandibleWidget": the top widget's name and the translation context.
  const char* Context() const;
  // The style sheet of the form's top widget.
  static QString StyleSheet(Jaw jaw);
  // The untranslated (FDI) labels in creation order.
  static std::vector<QString> FdiLabels(Jaw jaw);
  // The first button whose current text is the label, or null.
  QToolButton* FindButton(const QString& label) const;

  // Widgets of the form, null before setupUi; the buttons in creation order.
  QGridLayout* gridLayout_2 = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  // maxillaButtonGroup or mandibleButtonGroup, a child of the top widget.
  QButtonGroup* buttonGroup = nullptr;
  std::vector<QToolButton*> buttons;

 private:
  Jaw jaw;
};
