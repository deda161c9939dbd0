/*
 * Builds the chart of one jaw from constant tables; the jaw given at construction selects the
 * tables, names and translation context. setupUi creates the buttons in table order and ends with
 * retranslateUi, which walks the same table by index, so buttons[i] must stay the button of table
 * entry i. The size property set on each button ties it to a height rule in StyleSheet. Widgets,
 * layouts and button group end up owned by the top widget; the form holds plain pointers, which
 * must not be used after that widget is destroyed.
 */
#include "TJawChartForm.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

namespace {

// One tooth of a chart. The entry for "13" puts toolButton_3 at row 0, column 0, the top left
// corner, with the height of "upperButton".
struct ToothCell {
  const char* label;       // FDI number
  const char* objectName;  // button name in the form
  int row;
  int column;
  // Must be one of the names StyleSheet passes to SizeRule, or the button gets no fixed size.
  const char* sizeProperty;
};

// In creation order.
constexpr ToothCell kUpperTeeth[] = {
    {QT_TRANSLATE_NOOP("maxillaWidget", "13"), "toolButton_3", 0, 0, "upperButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "12"), "toolButton_2", 0, 1, "upperButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "11"), "toolButton", 0, 2, "upperButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "21"), "toolButton_17", 0, 3, "upperButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "22"), "toolButton_18", 0, 4, "upperButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "23"), "toolButton_19", 0, 5, "upperButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "14"), "toolButton_4", 2, 0, "mediumButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "24"), "toolButton_20", 2, 5, "mediumButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "15"), "toolButton_5", 3, 0, "mediumButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "25"), "toolButton_21", 3, 5, "mediumButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "16"), "toolButton_6", 5, 0, "lowerButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "26"), "toolButton_22", 5, 5, "lowerButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "17"), "toolButton_7", 6, 0, "lowerButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "27"), "toolButton_23", 6, 5, "lowerButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "18"), "toolButton_8", 7, 0, "lowerButton"},
    {QT_TRANSLATE_NOOP("maxillaWidget", "28"), "toolButton_24", 7, 5, "lowerButton"},
};

// Must have as many entries as kUpperTeeth: the loops choose between the two arrays with ?:, which
// yields an array to iterate only when both have the same type. The same holds for the two gap
// tables. Object names do not follow the labels: toolButton_32 is tooth 31.
constexpr ToothCell kLowerTeeth[] = {
    {QT_TRANSLATE_NOOP("mandibleWidget", "48"), "toolButton_9", 0, 0, "upperButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "38"), "toolButton_25", 0, 5, "upperButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "47"), "toolButton_10", 1, 0, "upperButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "37"), "toolButton_26", 1, 5, "upperButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "46"), "toolButton_11", 2, 0, "upperButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "36"), "toolButton_27", 2, 5, "upperButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "45"), "toolButton_12", 4, 0, "mediumButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "35"), "toolButton_28", 4, 5, "mediumButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "44"), "toolButton_13", 5, 0, "mediumButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "34"), "toolButton_29", 5, 5, "mediumButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "43"), "toolButton_14", 7, 0, "lowerButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "42"), "toolButton_15", 7, 1, "lowerButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "41"), "toolButton_16", 7, 2, "lowerButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "31"), "toolButton_32", 7, 3, "lowerButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "32"), "toolButton_31", 7, 4, "lowerButton"},
    {QT_TRANSLATE_NOOP("mandibleWidget", "33"), "toolButton_30", 7, 5, "lowerButton"},
};

struct GridSpot {
  int row;
  int column;
};

// Grid rows without teeth, which part the height groups. In the upper chart rows 1 and 4 separate
// row 0, rows 2-3 and rows 5-7; in the lower chart rows 3 and 6 separate rows 0-2, rows 4-5 and
// row 7.
constexpr GridSpot kUpperGaps[] = {{1, 2}, {4, 0}};
constexpr GridSpot kLowerGaps[] = {{3, 0}, {6, 0}};
constexpr GridSpot kUpperJawLabel = {5, 2};
constexpr GridSpot kLowerJawLabel = {2, 2};

constexpr int kFormWidth = 220;
constexpr int kFormHeight = 202;
// The value of Qt's QWIDGETSIZE_MAX, which means no upper limit.
constexpr int kQWidgetSizeMax = 16777215;

// One style rule with the tooth look and the given frame colour.
QString ToothRule(const QString& selector, const QString& textColour, const QString& frame) {
  // arg applies to the literal alone, not to the selector, and fills in both colours in one pass,
  // so a percent sign inside a colour is not taken for a place marker.
  return selector + QStringLiteral(
                        "\n{\n\tcolor: %1;\n\tfont-size: 12px;\n\tfont-weight: bold;\n"
                        "\tbackground-color: transparent;\n\tborder: 1px solid %2;\n}\n")
                        .arg(textColour, frame);
}

// Equal minimum and maximum fix the size. SizeRule("mediumButton", 18) matches the buttons whose
// property mediumButton is true and holds them at 18 pixels high and 30 wide.
QString SizeRule(const char* property, int height) {
  return QStringLiteral(
             "QToolButton[%1=\"true\"]\n{\n\tmin-height: %2px;\n\tmax-height: %2px;\n"
             "\tmin-width: 30px;\n\tmax-width: 30px;\n}\n")
      .arg(QLatin1String(property))
      .arg(height);
}

}  // namespace

TJawChartForm::TJawChartForm(Jaw jaw) : jaw(jaw) {}

TJawChartForm::~TJawChartForm() = default;

const char* TJawChartForm::Context() const {
  return jaw == Jaw::Upper ? "maxillaWidget" : "mandibleWidget";
}

std::vector<QString> TJawChartForm::FdiLabels(Jaw jaw) {
  std::vector<QString> labels;
  for (const ToothCell& cell : jaw == Jaw::Upper ? kUpperTeeth : kLowerTeeth) {
    labels.push_back(QString::fromLatin1(cell.label));
  }
  return labels;
}

QString TJawChartForm::StyleSheet(Jaw jaw) {
  const QString white = QStringLiteral("white");
  const QString orange = QStringLiteral("#ff8c3c");
  const QString faded = QStringLiteral("rgba(255, 255, 255, 50%)");
  // The size classes mean different heights in the two jaws: the front teeth are always 13
  // pixels, and they sit in the top rows of the upper chart and the bottom row of the lower one.
  const bool upper = jaw == Jaw::Upper;
  QString sheet;
  if (!upper) {
    sheet += QStringLiteral(
        "QWidget#mandibleWidget\n{\n\tcolor: white;\n\tbackground-color: transparent;\n}\n");
  }
  sheet += SizeRule("upperButton", upper ? 13 : 28);
  sheet += SizeRule("mediumButton", 18);
  sheet += SizeRule("lowerButton", upper ? 28 : 13);
  sheet += ToothRule(QStringLiteral("QToolButton"), white, white);
  sheet += ToothRule(QStringLiteral("QToolButton:checked"), white, orange);
  if (upper) sheet += ToothRule(QStringLiteral("QToolButton:hover"), white, orange);
  // The two rules for occupied "true" and "false" further down weigh as much as :checked and
  // :hover and come later, so they would win. The additional attribute makes this rule and the
  // next one stronger: a checked or hovered tooth stays orange even when occupied is false.
  sheet += ToothRule(QStringLiteral("QToolButton[occupied]:checked"), white, orange);
  sheet += ToothRule(QStringLiteral("QToolButton[occupied]:hover"), white, orange);
  sheet += ToothRule(QStringLiteral("QToolButton:disabled"), faded, faded);
  // Qt does not restyle a widget when a dynamic property changes, so code that sets "occupied" on
  // a visible button must repolish it.
  sheet += ToothRule(QStringLiteral("QToolButton[occupied=\"true\"]"), white, orange);
  sheet += ToothRule(QStringLiteral("QToolButton[occupied=\"false\"]"), white, white);
  return sheet;
}

void TJawChartForm::setupUi(QWidget* top) {
  if (top == nullptr) return;
  const bool upper = jaw == Jaw::Upper;
  // A name given by the caller stays. The lower chart's first style rule selects #mandibleWidget,
  // so it does not apply under another name.
  if (top->objectName().isEmpty()) top->setObjectName(QString::fromLatin1(Context()));
  top->resize(kFormWidth, kFormHeight);
  // Equal minimum and maximum width fix the chart at 220 pixels, while its height is free to grow.
  top->setMinimumSize(kFormWidth, 0);
  top->setMaximumSize(kFormWidth, kQWidgetSizeMax);
  top->setStyleSheet(StyleSheet(jaw));

  // Installs itself on the top widget, which must not have a layout yet because Qt accepts only
  // one per widget.
  gridLayout_2 = new QGridLayout(top);
  gridLayout_2->setSpacing(0);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  // Created without a parent; addLayout below hands it to the outer grid.
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setHorizontalSpacing(0);
  gridLayout->setVerticalSpacing(5);

  // Forgets the pointers only; buttons of an earlier setup stay with their own top widget.
  buttons.clear();
  for (const ToothCell& cell : upper ? kUpperTeeth : kLowerTeeth) {
    auto* button = new QToolButton(top);
    button->setObjectName(QString::fromLatin1(cell.objectName));
    button->setCheckable(true);
    button->setProperty(cell.sizeProperty, true);
    gridLayout->addWidget(button, cell.row, cell.column, 1, 1);
    buttons.push_back(button);
  }
  for (const GridSpot& gap : upper ? kUpperGaps : kLowerGaps) {
    gridLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed), gap.row,
                        gap.column, 1, 1);
  }
  label = new QLabel(top);
  label->setObjectName(QStringLiteral("label"));
  label->setAlignment(Qt::AlignCenter);
  const GridSpot labelSpot = upper ? kUpperJawLabel : kLowerJawLabel;
  // Spans columns 2 and 3, the middle of the six.
  gridLayout->addWidget(label, labelSpot.row, labelSpot.column, 1, 2);

  gridLayout_2->addLayout(gridLayout, 0, 0, 1, 1);
  // The expanding spacer below the chart takes up extra height, so the teeth stay together at the
  // top.
  gridLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0,
                        1, 1);

  // A button group is exclusive by default: checking one tooth unchecks the other, and a click on
  // the checked tooth leaves it checked unless the owner changes that.
  buttonGroup = new QButtonGroup(top);
  buttonGroup->setObjectName(upper ? QStringLiteral("maxillaButtonGroup")
                                   : QStringLiteral("mandibleButtonGroup"));
  // Without explicit ids Qt assigns negative ones, starting at -2, so a group id is no index into
  // buttons.
  for (QToolButton* button : buttons) buttonGroup->addButton(button);

  retranslateUi(top);
  // Comes last because it looks up the child objects by name, so they must all exist and be named
  // by now.
  QMetaObject::connectSlotsByName(top);
}

void TJawChartForm::retranslateUi(QWidget* top) {
  if (top == nullptr) return;
  const bool upper = jaw == Jaw::Upper;
  const char* context = Context();
  top->setWindowTitle(upper ? QCoreApplication::translate("maxillaWidget", "Form")
                            : QCoreApplication::translate("mandibleWidget", "Form"));
  // The table's labels are marked for translation in their form's context.
  const ToothCell* cells = upper ? kUpperTeeth : kLowerTeeth;
  // The cells pointer carries no length. The button count bounds the loop: 0 before setupUi, then
  // one button for each table entry.
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i]->setText(QCoreApplication::translate(context, cells[i].label));
  }
  if (label) {
    label->setText(upper ? QCoreApplication::translate("maxillaWidget", "Upper Jaw")
                         : QCoreApplication::translate("mandibleWidget", "Lower Jaw"));
  }
}

// Compares the text shown now, not the table. Under a relabelling translation, FindButton("13")
// may find another tooth or none.
QToolButton* TJawChartForm::FindButton(const QString& text) const {
  for (QToolButton* button : buttons) {
    if (button->text() == text) return button;
  }
  return nullptr;
}
