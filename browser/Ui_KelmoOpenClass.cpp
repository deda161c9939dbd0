/*
 * Builds the browser window's widget tree once and leaves every part reachable through the form's
 * public pointers. setupUi creates the outer frame, then has one helper build each of the three
 * panels and places each finished panel in a grid cell. The helpers parent their panels to
 * mainContentWidget, so that widget has to exist before they run. Texts are set in a separate last
 * pass by retranslateUi, which needs all labels and buttons in place. Small local functions keep
 * titles, rules, filter buttons and nested layouts uniform.
 */
#include "Ui_KelmoOpenClass.h"

#include "TScrollVLLabel.h"
#include "TVLButton.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The largest width or height Qt accepts for a widget, so a maximum of this value leaves that
// direction free. Paired with equal minimum and maximum heights it fixes the height alone.
constexpr int kUnbounded = 16777215;

// With normalWeight false the weight stays that of the application's default font, because only
// family and size are replaced. The patient title uses that form, the other two titles ask for the
// explicit weight.
QFont PanelTitleFont(bool normalWeight) {
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  font.setPointSize(9);
  if (normalWeight) {
    font.setBold(false);
    font.setWeight(50);
  }
  return font;
}

// A title keeps a minimum of 32 and a maximum of 25 pixels of height, set in this order, like the
// panels it heads were drawn.
QLabel* TitleLabel(QWidget* parent, const char* name, bool normalWeight) {
  auto* title = new QLabel(parent);
  title->setObjectName(QString::fromLatin1(name));
  title->setMinimumSize(QSize(0, 32));
  title->setMaximumSize(QSize(kUnbounded, 25));
  title->setFont(PanelTitleFont(normalWeight));
  title->setMargin(0);
  return title;
}

// A one-line rule: a label of fixed height with only a border.
QLabel* RuleLabel(QWidget* parent, const char* name, int height, const char* styleSheet) {
  auto* rule = new QLabel(parent);
  rule->setObjectName(QString::fromLatin1(name));
  rule->setMinimumSize(QSize(0, height));
  rule->setMaximumSize(QSize(kUnbounded, height));
  rule->setStyleSheet(QString::fromLatin1(styleSheet));
  return rule;
}

// Makes one checkable button of 100 by 25 pixels and joins it to the group passed by reference. A
// null group pointer is filled in here, so the caller's member points to the group after its first
// button and later calls reuse it. The pointer must therefore be null when a form is set up for a
// new window. A button group is exclusive by default, so checking one button unchecks the others
// in the same group.
TVLButton* FilterButton(QWidget* parent, const char* name, QButtonGroup*& group, QObject* groupOwner) {
  auto* button = new TVLButton(parent);
  if (!group) group = new QButtonGroup(groupOwner);  // the group comes with its first button
  group->addButton(button);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumSize(QSize(100, 25));
  button->setMaximumSize(QSize(100, 25));
  // Has to be set before a caller uses setChecked, since Qt ignores that call on a button that is
  // not checkable.
  button->setCheckable(true);
  return button;
}

// Creates a layout without a parent, meant to be put into another layout. Nobody owns it until the
// caller passes it to addLayout, so each result must be added. The margins come in Qt's order:
// left, top, right, bottom.
template <class Layout>
Layout* NestedLayout(const char* name, int spacing, int left, int top, int right, int bottom) {
  auto* layout = new Layout();
  layout->setObjectName(QString::fromLatin1(name));
  layout->setSpacing(spacing);
  layout->setContentsMargins(left, top, right, bottom);
  return layout;
}

// A layout's own margins where a side is -1: the style's margin for a widget's own layout, none for
// a nested one.
template <class Layout>
Layout* NestedLayoutDefaultSides(const char* name, int spacing, int left, int top, int right, int bottom) {
  // Negative sides become 0 and others pass unchanged: 10, 10, 10, -1 gives margins of 10, 10, 10
  // and 0.
  return NestedLayout<Layout>(name, spacing, left < 0 ? 0 : left, top < 0 ? 0 : top, right < 0 ? 0 : right,
                              bottom < 0 ? 0 : bottom);
}

}  // namespace

// Works from the outside in: a widget is created with its parent, gets its own layout, and is then
// added to the layout around it. Layouts constructed with a widget install themselves on it, while
// parentless ones are attached by addLayout. The last three calls depend on the finished tree and
// must stay at the end.
void Ui_KelmoOpenClass::setupUi(QMainWindow* window) {
  // A name given by the caller is kept; the default fills in only for an unnamed window.
  if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("KelmoOpenClass"));
  window->resize(1511, 923);

  centralWidget = new QWidget(window);
  centralWidget->setObjectName(QStringLiteral("centralWidget"));
  // A style sheet without a selector also reaches the child widgets. The transparent backgrounds
  // set further down keep the children from painting this gradient again, each from its own top
  // edge.
  centralWidget->setStyleSheet(QStringLiteral(
      "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f0f0f0, stop: 1 #323232);"));
  horizontalLayout_2 = new QHBoxLayout(centralWidget);
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  horizontalLayout_2->setSpacing(0);
  horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
  // The bottom margin is 0 here because gridLayout_4 already leaves 10 pixels below the panels.
  horizontalLayout = NestedLayout<QHBoxLayout>("horizontalLayout", 0, 10, 10, 10, 0);

  // The parent is given at construction, so the widget belongs to the window even while
  // horizontalLayout is not yet attached to anything.
  widget = new QWidget(centralWidget);
  widget->setObjectName(QStringLiteral("widget"));
  widget->setStyleSheet(QStringLiteral("background-color: transparent;"));
  horizontalLayout_3 = new QHBoxLayout(widget);
  horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
  horizontalLayout_3->setSpacing(0);
  horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
  verticalLayout = NestedLayoutDefaultSides<QVBoxLayout>("verticalLayout", 0, -1, 0, -1, -1);

  toolbarWidget = new QWidget(widget);
  toolbarWidget->setObjectName(QStringLiteral("toolbarWidget"));
  // Equal minimum and maximum fix the strip at 88 pixels high, whatever is later put into it.
  toolbarWidget->setMinimumSize(QSize(0, 88));
  toolbarWidget->setMaximumSize(QSize(kUnbounded, 88));
  toolbarWidget->setStyleSheet(QString());
  horizontalLayout_8 = new QHBoxLayout(toolbarWidget);
  horizontalLayout_8->setObjectName(QStringLiteral("horizontalLayout_8"));
  horizontalLayout_8->setSpacing(0);
  horizontalLayout_8->setContentsMargins(0, 0, 0, 0);
  horizontalLayout_7 = new QHBoxLayout();
  horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
  horizontalLayout_7->setSpacing(0);
  horizontalLayout_8->addLayout(horizontalLayout_7);
  verticalLayout->addWidget(toolbarWidget);

  // An empty widget whose vertical policy lets it grow, so it competes with mainContentWidget for
  // spare height between the toolbar and the panels.
  expanderWidget = new QWidget(widget);
  expanderWidget->setObjectName(QStringLiteral("expanderWidget"));
  expanderWidget->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding));
  verticalLayout->addWidget(expanderWidget);

  mainContentWidget = new QWidget(widget);
  mainContentWidget->setObjectName(QStringLiteral("mainContentWidget"));
  mainContentWidget->setStyleSheet(QStringLiteral("background-color: transparent;"));
  gridLayout_4 = new QGridLayout(mainContentWidget);
  gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
  gridLayout_4->setSpacing(0);
  gridLayout_4->setContentsMargins(0, 10, 0, 10);
  // Column 0 stacks the patient and treatment-plan panels, column 1 is a gap and column 2 holds
  // the preview. Row 0 stays empty. The row and column numbers decide where a panel appears, not
  // the order of the calls below.
  gridLayout_3 = NestedLayoutDefaultSides<QGridLayout>("gridLayout_3", 0, -1, 0, -1, 0);

  // Each helper assigns the panel pointer that the following addWidget uses, so the two calls must
  // stay in this order.
  SetupPreviewPanel();
  // Spans rows 1 to 5, the full height of the left column including its spacers.
  gridLayout_3->addWidget(widget_10, 1, 2, 5, 1);
  // The rows between the outer spacers have fixed heights: 466 for the patient panel, 10 for the
  // gap and 194 for the plan, 670 together. Height beyond that goes to this spacer in row 5 and
  // its twin in row 1, which keeps the two panels in the middle. In a grid 770 pixels high they
  // share 100 pixels.
  verticalSpacer_2 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  gridLayout_3->addItem(verticalSpacer_2, 5, 0, 1, 1);
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  gridLayout_3->addItem(verticalSpacer, 1, 0, 1, 1);
  SetupTreatmentPlanPanel();
  gridLayout_3->addWidget(widget_9, 4, 0, 1, 1);
  // The fixed gap of 10 pixels between the patient panel in row 2 and the plan panel in row 4.
  verticalSpacer_3 = new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
  gridLayout_3->addItem(verticalSpacer_3, 3, 0, 1, 1);
  SetupPatientPanel(window);
  gridLayout_3->addWidget(widget_2, 2, 0, 1, 1);
  // Fixed at 20 pixels wide, this item alone gives column 1 its width and separates the preview
  // from the left column.
  horizontalSpacer_5 = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
  gridLayout_3->addItem(horizontalSpacer_5, 1, 1, 1, 1);

  gridLayout_4->addLayout(gridLayout_3, 0, 0, 1, 1);
  verticalLayout->addWidget(mainContentWidget);
  horizontalLayout_3->addLayout(verticalLayout);
  // The layout has a single item, so the factor has no other item to share with.
  horizontalLayout_3->setStretch(0, 90);
  horizontalLayout->addWidget(widget);
  horizontalLayout_2->addLayout(horizontalLayout);

  // The main window takes ownership of the widget here, and with it of the whole tree below.
  window->setCentralWidget(centralWidget);
  // Dereferences the labels and buttons without testing them, so it can run only after the three
  // panel helpers.
  retranslateUi(window);
  // Connects slots of the window named on_, object name, underscore, signal name to the matching
  // children. It searches the children that exist now by object name, so it comes last, and
  // renaming an object silently drops such a connection.
  QMetaObject::connectSlotsByName(window);
}

// Builds the right-hand panel: a title with its rule and the picture above, the room for the
// series table below. The width is fixed at 515 pixels while the height follows the grid. Needs
// mainContentWidget; the caller places the result.
void Ui_KelmoOpenClass::SetupPreviewPanel() {
  widget_10 = new QWidget(mainContentWidget);
  widget_10->setObjectName(QStringLiteral("widget_10"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  widget_10->setSizePolicy(policy);
  widget_10->setMinimumSize(QSize(515, 0));
  widget_10->setMaximumSize(QSize(515, kUnbounded));
  widget_10->setStyleSheet(QStringLiteral("background-color: black; color: white;"));
  verticalLayout_3 = new QVBoxLayout(widget_10);
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  verticalLayout_3->setSpacing(0);
  verticalLayout_3->setContentsMargins(0, 0, 0, 0);
  verticalLayout_5 = NestedLayoutDefaultSides<QVBoxLayout>("verticalLayout_5", 0, 0, -1, 0, 0);
  verticalLayout_12 = NestedLayout<QVBoxLayout>("verticalLayout_12", 0, 0, 0, 0, 3);
  label = TitleLabel(widget_10, "label", true);
  // Moves the title text 10 pixels in while the label itself reaches the panel's edge. The patient
  // title gets the same offset from its layout's left margin and uses an indent of 0.
  label->setIndent(10);
  verticalLayout_12->addWidget(label);
  // The rule is one pixel high, so its bottom border fills it; the 3 pixels of space below come
  // from verticalLayout_12's bottom margin.
  label_9 = RuleLabel(widget_10, "label_9", 1,
                      "background-color: transparent; color: white; border-bottom: 1px solid white;");
  verticalLayout_12->addWidget(label_9);
  verticalLayout_5->addLayout(verticalLayout_12);

  imgLbl = new TScrollVLLabel(widget_10);
  imgLbl->setObjectName(QStringLiteral("imgLbl"));
  // The label's size hint is ignored in both directions, so a large picture cannot widen the panel
  // or push the series area away. The label takes the room the layout gives it.
  imgLbl->setSizePolicy(QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
  imgLbl->setStyleSheet(QStringLiteral("background: black;"));
  // The picture is stretched to the label's size, not the label to the picture's.
  imgLbl->setScaledContents(true);
  imgLbl->setMargin(0);
  verticalLayout_5->addWidget(imgLbl);
  // Stretch factors address items by the order in which they were added, so they follow the adds.
  // Before size limits apply, 5 to 90 would split 950 pixels into 50 for the title block and 900
  // for the picture.
  verticalLayout_5->setStretch(0, 5);
  verticalLayout_5->setStretch(1, 90);
  verticalLayout_3->addLayout(verticalLayout_5);

  verticalLayout_6 = NestedLayoutDefaultSides<QVBoxLayout>("verticalLayout_6", 0, -1, 0, -1, -1);
  widget_4 = new QWidget(widget_10);
  widget_4->setObjectName(QStringLiteral("widget_4"));
  verticalLayout_13 = new QVBoxLayout(widget_4);
  verticalLayout_13->setObjectName(QStringLiteral("verticalLayout_13"));
  verticalLayout_13->setSpacing(0);
  verticalLayout_13->setContentsMargins(0, 0, 0, 0);
  verticalLayout_10 = new QVBoxLayout();
  verticalLayout_10->setObjectName(QStringLiteral("verticalLayout_10"));
  verticalLayout_10->setSpacing(0);
  verticalLayout_14 = new QVBoxLayout();
  verticalLayout_14->setObjectName(QStringLiteral("verticalLayout_14"));
  verticalLayout_14->setSpacing(0);
  verticalLayout_10->addLayout(verticalLayout_14);
  seriesHolderLayout = NestedLayoutDefaultSides<QVBoxLayout>("seriesHolderLayout", 0, 10, 10, 10, -1);
  verticalLayout_10->addLayout(seriesHolderLayout);
  // Only item 1, the series holder, gets a stretch factor. verticalLayout_14 above it keeps to the
  // height its content needs and the table receives the rest.
  verticalLayout_10->setStretch(1, 99);
  verticalLayout_13->addLayout(verticalLayout_10);
  verticalLayout_6->addWidget(widget_4);
  verticalLayout_3->addLayout(verticalLayout_6);
  // Divides the panel 60 to 40 between the picture block and the series block, as far as their
  // minimum sizes allow.
  verticalLayout_3->setStretch(0, 60);
  verticalLayout_3->setStretch(1, 40);
}

// Builds the lower left panel at a fixed height of 194 pixels: a title with its rule, and below
// them the room for the projects table. Changing the height changes the sum that the grid's outer
// spacers balance.
void Ui_KelmoOpenClass::SetupTreatmentPlanPanel() {
  widget_9 = new QWidget(mainContentWidget);
  widget_9->setObjectName(QStringLiteral("widget_9"));
  widget_9->setMinimumSize(QSize(0, 194));
  widget_9->setMaximumSize(QSize(kUnbounded, 194));
  widget_9->setStyleSheet(QStringLiteral("background-color: black; color: white;"));
  horizontalLayout_11 = new QHBoxLayout(widget_9);
  horizontalLayout_11->setObjectName(QStringLiteral("horizontalLayout_11"));
  horizontalLayout_11->setSpacing(0);
  horizontalLayout_11->setContentsMargins(0, 0, 0, 0);
  verticalLayout_4 = NestedLayoutDefaultSides<QVBoxLayout>("verticalLayout_4", 0, -1, -1, 0, -1);
  widget_6 = new QWidget(widget_9);
  widget_6->setObjectName(QStringLiteral("widget_6"));
  widget_6->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  verticalLayout_15 = new QVBoxLayout(widget_6);
  verticalLayout_15->setObjectName(QStringLiteral("verticalLayout_15"));
  verticalLayout_15->setSpacing(0);
  verticalLayout_15->setContentsMargins(0, 0, 0, 0);
  verticalLayout_7 = new QVBoxLayout();
  verticalLayout_7->setObjectName(QStringLiteral("verticalLayout_7"));
  // With widget_8 as the only item this spacing is not visible; it would show between two items.
  verticalLayout_7->setSpacing(6);
  widget_8 = new QWidget(widget_6);
  widget_8->setObjectName(QStringLiteral("widget_8"));
  verticalLayout_11 = new QVBoxLayout(widget_8);
  verticalLayout_11->setObjectName(QStringLiteral("verticalLayout_11"));
  verticalLayout_11->setSpacing(6);
  verticalLayout_11->setContentsMargins(0, 0, 0, 0);
  verticalLayout_9 = NestedLayoutDefaultSides<QVBoxLayout>("verticalLayout_9", 0, -1, 0, -1, -1);
  verticalLayout_8 = NestedLayoutDefaultSides<QVBoxLayout>("verticalLayout_8", 0, -1, -1, -1, 0);
  label_4 = TitleLabel(widget_8, "label_4", true);
  // Written with a selector, so the rule applies to labels only, whereas the panel's own sheet
  // reaches every kind of child widget.
  label_4->setStyleSheet(QStringLiteral("QLabel {\n  color: white;\n  background-color: transparent;\n}"));
  label_4->setIndent(10);
  verticalLayout_8->addWidget(label_4);
  // The label is 7 pixels high with a border on top: one pixel of line and 6 pixels of space under
  // it.
  label_8 = RuleLabel(widget_8, "label_8", 7,
                      "background-color: transparent; color: white; border-top: 1px solid white;");
  verticalLayout_8->addWidget(label_8);
  verticalLayout_9->addLayout(verticalLayout_8);
  projectsHolderLayout = NestedLayoutDefaultSides<QVBoxLayout>("projectsHolderLayout", 0, 10, 10, 10, -1);
  verticalLayout_9->addLayout(projectsHolderLayout);
  verticalLayout_9->setStretch(0, 1);
  // At 1 to 88 nearly all spare height goes to the projects table and the title block stays close
  // to its minimum.
  verticalLayout_9->setStretch(1, 88);
  verticalLayout_11->addLayout(verticalLayout_9);
  verticalLayout_7->addWidget(widget_8);
  verticalLayout_15->addLayout(verticalLayout_7);
  verticalLayout_4->addWidget(widget_6);
  horizontalLayout_11->addLayout(verticalLayout_4);
}

// Builds the upper left panel from top to bottom: title row, rule, search and filter row, second
// rule, studies table room. The window is passed in because the button groups are not widgets in a
// layout and take it as their owner.
void Ui_KelmoOpenClass::SetupPatientPanel(QMainWindow* window) {
  widget_2 = new QWidget(mainContentWidget);
  widget_2->setObjectName(QStringLiteral("widget_2"));
  widget_2->setMinimumSize(QSize(0, 466));
  widget_2->setMaximumSize(QSize(kUnbounded, 466));
  widget_2->setStyleSheet(QStringLiteral("background-color: black;"));
  horizontalLayout_9 = new QHBoxLayout(widget_2);
  horizontalLayout_9->setObjectName(QStringLiteral("horizontalLayout_9"));
  horizontalLayout_9->setSpacing(0);
  horizontalLayout_9->setContentsMargins(0, 0, 0, 0);
  verticalLayout_2 = NestedLayoutDefaultSides<QVBoxLayout>("verticalLayout_2", 0, 0, 0, -1, -1);

  // The left margin of 10 offsets the title here, in place of the label indent used by the other
  // panels.
  horizontalLayout_6 = NestedLayoutDefaultSides<QHBoxLayout>("horizontalLayout_6", 0, 10, 0, -1, -1);
  label_5 = TitleLabel(widget_2, "label_5", false);
  label_5->setStyleSheet(QStringLiteral("background-color: transparent; color: white;"));
  label_5->setIndent(0);
  horizontalLayout_6->addWidget(label_5);
  // Takes the spare width, which holds the title at the left; the fixed spacer after it keeps 10
  // pixels free at the right end.
  horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout_6->addItem(horizontalSpacer_3);
  horizontalSpacer_4 = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
  horizontalLayout_6->addItem(horizontalSpacer_4);
  verticalLayout_2->addLayout(horizontalLayout_6);

  label_6 = RuleLabel(widget_2, "label_6", 1,
                      "background-color: transparent; color: white; border-top: 1px solid white;");
  verticalLayout_2->addWidget(label_6);

  widget_3 = new QWidget(widget_2);
  widget_3->setObjectName(QStringLiteral("widget_3"));
  widget_3->setMinimumSize(QSize(0, 40));
  widget_3->setStyleSheet(QStringLiteral("QWidget {\n  background-color: transparent;\n  color: white;\n}"));
  gridLayout_2 = new QGridLayout(widget_3);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout_2->setSpacing(0);
  gridLayout_2->setContentsMargins(10, 0, 10, 0);
  // Two rows by three columns: captions in row 0 above the search field and the filter buttons in
  // row 1, with a spacer as column 1 between them.
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(6);
  const QString underline = QStringLiteral("QLabel {\n  border-bottom: 1px solid white;\n}");
  label_2 = new QLabel(widget_3);
  label_2->setObjectName(QStringLiteral("label_2"));
  label_2->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding));
  label_2->setMinimumSize(QSize(0, 15));
  label_2->setStyleSheet(underline);
  gridLayout->addWidget(label_2, 0, 0, 1, 1);
  label_10 = new QLabel(widget_3);
  label_10->setObjectName(QStringLiteral("label_10"));
  label_10->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  label_10->setMinimumSize(QSize(0, 15));
  label_10->setStyleSheet(underline);
  gridLayout->addWidget(label_10, 0, 2, 1, 1);
  searchLineEdit = new QLineEdit(widget_3);
  searchLineEdit->setObjectName(QStringLiteral("searchLineEdit"));
  searchLineEdit->setMinimumSize(QSize(0, 25));
  searchLineEdit->setMaximumSize(QSize(kUnbounded, 25));
  searchLineEdit->setStyleSheet(QStringLiteral(
      "QLineEdit {\n  color: white;\n  background: transparent;\n  border: 1px solid white;\n}\n"
      "QLineEdit:hover {\n  color: white;\n  background: transparent;\n  border: 1px solid white;\n}\n"
      "QLineEdit:focus {\n  color: white;\n  background: transparent;\n  border: 1px solid white;\n}"));
  gridLayout->addWidget(searchLineEdit, 1, 0, 1, 1);

  widget_7 = new QWidget(widget_3);
  widget_7->setObjectName(QStringLiteral("widget_7"));
  widget_7->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  horizontalLayout_5 = new QHBoxLayout(widget_7);
  horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
  horizontalLayout_5->setSpacing(0);
  horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
  // One row holds both sets of buttons, with an expanding spacer between them that pushes the time
  // buttons left and the import-type buttons right. The eight fixed buttons alone need 800 pixels.
  horizontalLayout_4 = NestedLayoutDefaultSides<QHBoxLayout>("horizontalLayout_4", 5, -1, -1, -1, 5);
  // The four time buttons share buttonGroup. The import-type buttons further down use
  // buttonGroup_2, so one choice of each kind can be active together.
  anyTimeFilterBtn = FilterButton(widget_7, "anyTimeFilterBtn", buttonGroup, window);
  // Checked at the start, so the group has a selection before the user clicks; an exclusive group
  // then keeps one button checked.
  anyTimeFilterBtn->setChecked(true);
  horizontalLayout_4->addWidget(anyTimeFilterBtn);
  todayFilterBtn = FilterButton(widget_7, "todayFilterBtn", buttonGroup, window);
  horizontalLayout_4->addWidget(todayFilterBtn);
  weekFilterBtn = FilterButton(widget_7, "weekFilterBtn", buttonGroup, window);
  horizontalLayout_4->addWidget(weekFilterBtn);
  monthFilterBtn = FilterButton(widget_7, "monthFilterBtn", buttonGroup, window);
  horizontalLayout_4->addWidget(monthFilterBtn);
  horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout_4->addItem(horizontalSpacer_2);
  allImportTypeFilterBtn = FilterButton(widget_7, "allImportTypeFilterBtn", buttonGroup_2, window);
  allImportTypeFilterBtn->setChecked(true);
  horizontalLayout_4->addWidget(allImportTypeFilterBtn);
  importedImportTypeFilterBtn = FilterButton(widget_7, "importedImportTypeFilterBtn", buttonGroup_2, window);
  horizontalLayout_4->addWidget(importedImportTypeFilterBtn);
  localImportTypeFilterBtn = FilterButton(widget_7, "localImportTypeFilterBtn", buttonGroup_2, window);
  horizontalLayout_4->addWidget(localImportTypeFilterBtn);
  cloudImportTypeFilterBtn = FilterButton(widget_7, "cloudImportTypeFilterBtn", buttonGroup_2, window);
  horizontalLayout_4->addWidget(cloudImportTypeFilterBtn);
  horizontalLayout_5->addLayout(horizontalLayout_4);
  gridLayout->addWidget(widget_7, 1, 2, 1, 1);
  // Sits in the caption row, but its fixed width of 40 pixels holds for the whole column and so
  // also separates the search field from the buttons.
  horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
  gridLayout->addItem(horizontalSpacer, 0, 1, 1, 1);
  gridLayout_2->addLayout(gridLayout, 0, 0, 1, 1);
  verticalLayout_2->addWidget(widget_3);

  // Here the line is the bottom border of a 7-pixel label, which puts the 6 pixels of space above
  // it, between the filters and the line.
  label_3 = RuleLabel(widget_2, "label_3", 7, "color: white; border-bottom: 1px solid white;");
  verticalLayout_2->addWidget(label_3);

  studiesHolderWidget = new QWidget(widget_2);
  studiesHolderWidget->setObjectName(QStringLiteral("studiesHolderWidget"));
  studiesHolderWidget->setMinimumSize(QSize(0, 200));
  horizontalLayout_13 = new QHBoxLayout(studiesHolderWidget);
  horizontalLayout_13->setObjectName(QStringLiteral("horizontalLayout_13"));
  horizontalLayout_13->setSpacing(0);
  horizontalLayout_13->setContentsMargins(0, 0, 0, 0);
  studiesHolderLayout = NestedLayout<QHBoxLayout>("studiesHolderLayout", 0, 10, 10, 10, 0);
  horizontalLayout_13->addLayout(studiesHolderLayout);
  verticalLayout_2->addWidget(studiesHolderWidget);
  // Index 4 is the studies holder: the title row is 0, label_6 is 1, widget_3 is 2 and label_3 is
  // 3. A row inserted above it shifts the index, and the spare height would go to the wrong item.
  verticalLayout_2->setStretch(4, 90);
  horizontalLayout_9->addLayout(verticalLayout_2);
}

// Sets all visible texts and can be called again after a change of language. A later call also
// empties the search field, and setting a text on a QLabel replaces a picture it shows.
void Ui_KelmoOpenClass::retranslateUi(QMainWindow* window) {
  // The first argument is the translation context; together with the source text it is the lookup
  // key. Without a matching translation the source text itself is returned.
  const auto text = [](const char* source) { return QCoreApplication::translate("KelmoOpenClass", source); };
  window->setWindowTitle(text("KelmoOpen"));
  label->setText(text("PREVIEW OF DICOM SERIES"));
  label_9->setText(QString());
  imgLbl->setText(QString());
  label_4->setText(text("TREATMENT PLAN (DICOM INCLUDED)"));
  label_8->setText(QString());
  label_5->setText(text("PATIENT"));
  label_6->setText(QString());
  label_2->setText(text("Search"));
  label_10->setText(text("Filter for time and projects"));
  searchLineEdit->setText(QString());
  anyTimeFilterBtn->SetText(text("Any time"), Qt::ToolButtonTextBesideIcon);
  todayFilterBtn->SetText(text("Today"), Qt::ToolButtonTextBesideIcon);
  weekFilterBtn->SetText(text("Week"), Qt::ToolButtonTextBesideIcon);
  monthFilterBtn->SetText(text("Month"), Qt::ToolButtonTextBesideIcon);
  allImportTypeFilterBtn->SetText(text("All"), Qt::ToolButtonTextBesideIcon);
  importedImportTypeFilterBtn->SetText(text("Imported"), Qt::ToolButtonTextBesideIcon);
  localImportTypeFilterBtn->SetText(text("Local"), Qt::ToolButtonTextBesideIcon);
  cloudImportTypeFilterBtn->SetText(text("Cloud"), Qt::ToolButtonTextBesideIcon);
  label_3->setText(QString());
}
