/*
 * Builds the matching panel as a widget tree under a host and then writes its texts. Small helpers
 * make the repeated parts (labels, rules, buttons, gaps and nested layouts), and setupUi assembles
 * them from top to bottom into one column inside a single panel. The helpers that make widgets
 * give them their parent at once, whereas the layouts from Column and Row have no owner until they
 * are added to another layout. setupUi finishes by calling retranslateUi and then connecting host
 * slots by object name, so both see the complete tree. The buttons get no behaviour of their own
 * here beyond what such slots provide.
 */
#include "Ui_matchingWizardFrm.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Qt's own upper bound for a widget's width or height (QWIDGETSIZE_MAX). Using it for the width
// lets setMaximumSize limit the height alone.
constexpr int kUnlimited = 16777215;

// A vertical gap of `height` pixels between the blocks.
QSpacerItem* Gap(int height) { return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed); }

// Sets the family only. Size, weight and the rest stay unset in the font, so a widget given this
// font still takes them from its parent or the application.
QFont FormFont() {
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI Semibold"));
  return font;
}

// An empty sheet is skipped, and the label then shows the colour it inherits. label_13 relies on
// this: it passes an empty string and gets the white set on the panel.
QLabel* Label(QWidget* parent, const char* name, const QString& styleSheet) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  if (!styleSheet.isEmpty()) label->setStyleSheet(styleSheet);
  return label;
}

// A rule: an empty label whose style sheet draws a one-pixel top border.
QLabel* Rule(QWidget* parent, const char* name, const QString& styleSheet, bool fixed = true) {
  QLabel* rule = Label(parent, name, styleSheet);
  // Minimum and maximum together pin the height to 1 pixel while the width stays free. With
  // `fixed` false, as for label_14, only the minimum holds and the layout may make the label
  // taller; the line is still drawn at its top edge.
  rule->setMinimumSize(QSize(0, 1));
  if (fixed) rule->setMaximumSize(QSize(kUnlimited, 1));
  return rule;
}

// Replaces the whole size policy but carries over the height-for-width flag, which a freshly built
// QSizePolicy would have cleared. The stretch in the policy is 0, so shares of the width come from
// the stretch factors set on the layouts.
void SetPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical) {
  QSizePolicy policy(horizontal, vertical);
  policy.setHorizontalStretch(0);
  policy.setVerticalStretch(0);
  policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
  widget->setSizePolicy(policy);
}

// A panel button: a kit button on the panel with the form font, text beside its icon, at least
// 32 high and as wide as its layout gives.
TVLButton* PanelButton(QWidget* panel, const char* name, QSizePolicy::Policy horizontal) {
  auto* button = new TVLButton(panel);
  button->setObjectName(QLatin1String(name));
  // With a Fixed vertical policy the height follows the size hint, and the minimum below raises it
  // to 32 if the hint is smaller. No maximum is set here, so a larger hint gives a taller button.
  SetPolicy(button, horizontal, QSizePolicy::Fixed);
  button->setMinimumSize(QSize(0, 32));
  button->setFont(FormFont());
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

// The layout has no parent, so the caller must add it to another layout, which then owns it.
// Margins run left, top, right, bottom. A spacing of -1 means unset, and the layout then takes the
// spacing of the layout it is nested in: verticalLayout_9 passes -1 and ends up with the 0 of
// horizontalLayout_2.
QVBoxLayout* Column(const char* name, int spacing, int left, int top, int right, int bottom) {
  auto* layout = new QVBoxLayout();
  layout->setSpacing(spacing);
  layout->setObjectName(QLatin1String(name));
  layout->setContentsMargins(left, top, right, bottom);
  return layout;
}

// Follows the same ownership and margin rules as Column, with the items side by side.
QHBoxLayout* Row(const char* name, int spacing, int left, int top, int right, int bottom) {
  auto* layout = new QHBoxLayout();
  layout->setSpacing(spacing);
  layout->setObjectName(QLatin1String(name));
  layout->setContentsMargins(left, top, right, bottom);
  return layout;
}

}  // namespace

// Expects a non-null host without a layout, since Qt does not install a second one; call it once
// per host. The order of the add calls is the order on screen, so moving a block means moving its
// layout together with the gap that follows it.
void Ui_matchingWizardFrm::setupUi(QWidget* host) {
  // A name the caller has already given the host is kept.
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("matchingWizardFrm"));
  host->resize(697, 784);
  verticalLayout = new QVBoxLayout(host);
  verticalLayout->setSpacing(0);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  matchingPnl = new QWidget(host);
  matchingPnl->setObjectName(QStringLiteral("matchingPnl"));
  // Has no selector, so it also reaches the child widgets and makes white their default text
  // colour. The orange and grey labels override it with sheets of their own.
  matchingPnl->setStyleSheet(QStringLiteral("color: white;"));
  verticalLayout_2 = new QVBoxLayout(matchingPnl);
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  // -1: a margin left unset, which a nested layout takes as 0.
  verticalLayout_3 = Column("verticalLayout_3", 5, 10, -1, 10, -1);

  // Title, orange rule and the grey instruction.
  verticalLayout_4 = Column("verticalLayout_4", 10, -1, 0, -1, 0);
  // Spacing 1 leaves one pixel between a heading and its rule. The outer column's spacing of 10
  // separates that pair from the instruction text.
  verticalLayout_5 = Column("verticalLayout_5", 1, -1, -1, -1, 0);
  label_70 = Label(matchingPnl, "label_70", QStringLiteral("color: #ff8c3c;"));
  label_70->setFont(FormFont());
  verticalLayout_5->addWidget(label_70);
  label_68 = Rule(matchingPnl, "label_68", QStringLiteral("border-top: 1px solid #ff8c3c;"));
  verticalLayout_5->addWidget(label_68);
  verticalLayout_4->addLayout(verticalLayout_5);
  label_5 = Label(matchingPnl, "label_5", QStringLiteral("color: #646464;"));
  SetPolicy(label_5, QSizePolicy::Preferred, QSizePolicy::Preferred);
  QFont instructionFont;
  instructionFont.setFamily(QStringLiteral("Segoe UI"));
  instructionFont.setBold(false);
  // 50 is QFont::Normal on Qt's 0 to 99 weight scale. Setting the weight explicitly keeps a bold
  // font on a parent from being inherited by this text.
  instructionFont.setWeight(50);
  label_5->setFont(instructionFont);
  // Lets Qt decide from the content: the English text has no markup and is shown as plain text,
  // while a translation containing HTML tags would be rendered as rich text.
  label_5->setTextFormat(Qt::AutoText);
  // Makes the label's height depend on its width, so a narrow panel shows the long instruction on
  // more lines instead of forcing the panel wider.
  label_5->setWordWrap(true);
  verticalLayout_4->addWidget(label_5);
  verticalLayout_3->addLayout(verticalLayout_4);
  // The gaps between blocks have a fixed height and come on top of the column's own spacing of 5.
  verticalSpacer = Gap(20);
  verticalLayout_3->addItem(verticalSpacer);

  // The marker deletions: a heading over two columns of equal stretch.
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setHorizontalSpacing(5);
  gridLayout->setVerticalSpacing(1);
  gridLayout->setContentsMargins(-1, 0, -1, -1);
  label_13 = Label(matchingPnl, "label_13", QString());
  label_13->setFont(FormFont());
  // Heading and rule span both columns, while the buttons in row 3 take one column each. Row 2
  // holds only the gap.
  gridLayout->addWidget(label_13, 0, 0, 1, 2);
  label_14 = Rule(matchingPnl, "label_14", QStringLiteral("border-top: 1px solid white;"), false);
  gridLayout->addWidget(label_14, 1, 0, 1, 2);
  verticalSpacer_2 = Gap(5);
  gridLayout->addItem(verticalSpacer_2, 2, 0, 1, 1);
  // Reads matchingPnl through `this`, so the panel must exist before the first call. The button it
  // returns is not yet in any layout; the caller places it in the grid.
  const auto markerButton = [this](const char* name) {
    TVLButton* button = PanelButton(matchingPnl, name, QSizePolicy::Minimum);
    // Exactly 32 high, unlike the other panel buttons.
    button->setMaximumSize(QSize(kUnlimited, 32));
    // The icon may be 42 pixels high, more than the button's 32. The maximum set above keeps the
    // row at 32 even if the size hint grows with the icon.
    button->setIconSize(QSize(42, 42));
    return button;
  };
  btnDeleteMarkerLeft = markerButton("btnDeleteMarkerLeft");
  gridLayout->addWidget(btnDeleteMarkerLeft, 3, 0, 1, 1);
  btnDeleteMarkerRight = markerButton("btnDeleteMarkerRight");
  gridLayout->addWidget(btnDeleteMarkerRight, 3, 1, 1, 1);
  // Equal factors share the width evenly, 50 to 50. Only the ratio counts, and a button whose
  // minimum width exceeds its half still gets that minimum.
  gridLayout->setColumnStretch(0, 50);
  gridLayout->setColumnStretch(1, 50);
  verticalLayout_3->addLayout(gridLayout);
  verticalSpacer_3 = Gap(25);
  verticalLayout_3->addItem(verticalSpacer_3);

  // Fit points and best fit.
  verticalLayout_6 = Column("verticalLayout_6", 0, -1, 0, -1, -1);
  label_59 = Label(matchingPnl, "label_59", QStringLiteral("color:  #ff8c3c;"));
  label_59->setFont(FormFont());
  verticalLayout_6->addWidget(label_59);
  label_38 = Rule(matchingPnl, "label_38", QStringLiteral("border-top: 1px solid #ff8c3c;"));
  verticalLayout_6->addWidget(label_38);
  verticalLayout_3->addLayout(verticalLayout_6);
  horizontalLayout = Row("horizontalLayout", 5, -1, 0, -1, -1);
  horizontalLayout->setSizeConstraint(QLayout::SetMinimumSize);
  btnRegisterPoints = PanelButton(matchingPnl, "btnRegisterPoints", QSizePolicy::Minimum);
  horizontalLayout->addWidget(btnRegisterPoints);
  bestFitBtn = PanelButton(matchingPnl, "bestFitBtn", QSizePolicy::Minimum);
  horizontalLayout->addWidget(bestFitBtn);
  horizontalLayout->setStretch(0, 50);
  horizontalLayout->setStretch(1, 50);
  verticalLayout_3->addLayout(horizontalLayout);
  verticalSpacer_4 = Gap(10);
  verticalLayout_3->addItem(verticalSpacer_4);

  // The area for best fit, with the host of the point-diameter row.
  verticalLayout_7 = Column("verticalLayout_7", 10, -1, 0, -1, 0);
  verticalLayout_8 = Column("verticalLayout_8", 0, -1, 0, -1, 0);
  label_45 = Label(matchingPnl, "label_45", QStringLiteral("color:  #ff8c3c"));
  label_45->setFont(FormFont());
  verticalLayout_8->addWidget(label_45);
  label_46 = Rule(matchingPnl, "label_46", QStringLiteral("border-top: 1px solid  #ff8c3c;"));
  // Changes the policy only. The maximum height of 1 set by Rule still applies, so the line does
  // not grow.
  SetPolicy(label_46, QSizePolicy::Preferred, QSizePolicy::Preferred);
  verticalLayout_8->addWidget(label_46);
  verticalLayout_7->addLayout(verticalLayout_8);
  matchingDiameterSettingsPnl = new QWidget(matchingPnl);
  matchingDiameterSettingsPnl->setObjectName(QStringLiteral("matchingDiameterSettingsPnl"));
  // Built directly on the host widget, so it is installed at once, unlike the layouts from Column
  // and Row.
  horizontalLayout_2 = new QHBoxLayout(matchingDiameterSettingsPnl);
  horizontalLayout_2->setSpacing(0);
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
  // Stays empty here. A row added to it later gets 5 pixels above and 20 below from these margins.
  verticalLayout_9 = Column("verticalLayout_9", -1, -1, 5, -1, 20);
  horizontalLayout_2->addLayout(verticalLayout_9);
  verticalLayout_7->addWidget(matchingDiameterSettingsPnl);
  verticalLayout_3->addLayout(verticalLayout_7);
  verticalSpacer_5 = Gap(25);
  verticalLayout_3->addItem(verticalSpacer_5);

  // Stepping between the files.
  verticalLayout_10 = Column("verticalLayout_10", 10, -1, 0, -1, 0);
  verticalLayout_11 = Column("verticalLayout_11", 1, -1, 0, -1, -1);
  label_2 = Label(matchingPnl, "label_2", QStringLiteral("color:  #ff8c3c"));
  verticalLayout_11->addWidget(label_2);
  label = Rule(matchingPnl, "label", QStringLiteral("border-top: 1px solid #ff8c3c;"));
  verticalLayout_11->addWidget(label);
  verticalLayout_10->addLayout(verticalLayout_11);
  horizontalLayout_3 = Row("horizontalLayout_3", 5, -1, -1, -1, 0);
  btnPreviousObject = PanelButton(matchingPnl, "btnPreviousObject", QSizePolicy::Preferred);
  horizontalLayout_3->addWidget(btnPreviousObject);
  btnNextObject = PanelButton(matchingPnl, "btnNextObject", QSizePolicy::Preferred);
  horizontalLayout_3->addWidget(btnNextObject);
  horizontalLayout_3->setStretch(0, 50);
  horizontalLayout_3->setStretch(1, 50);
  verticalLayout_10->addLayout(horizontalLayout_3);
  verticalLayout_3->addLayout(verticalLayout_10);
  verticalSpacer_6 = Gap(25);
  verticalLayout_3->addItem(verticalSpacer_6);

  // The last matching.
  verticalLayout_12 = Column("verticalLayout_12", 10, -1, 0, -1, 0);
  verticalLayout_13 = Column("verticalLayout_13", 1, -1, -1, -1, 0);
  label_4 = Label(matchingPnl, "label_4", QStringLiteral("color:  #ff8c3c"));
  verticalLayout_13->addWidget(label_4);
  label_3 = Rule(matchingPnl, "label_3", QStringLiteral("border-top: 1px solid #ff8c3c;"));
  verticalLayout_13->addWidget(label_3);
  verticalLayout_12->addLayout(verticalLayout_13);
  horizontalLayout_4 = Row("horizontalLayout_4", 5, -1, 0, -1, -1);
  btnUseLastMatching = PanelButton(matchingPnl, "btnUseLastMatching", QSizePolicy::Preferred);
  horizontalLayout_4->addWidget(btnUseLastMatching);
  btnUseLastMatchingAll = PanelButton(matchingPnl, "btnUseLastMatchingAll", QSizePolicy::Preferred);
  horizontalLayout_4->addWidget(btnUseLastMatchingAll);
  horizontalLayout_4->setStretch(0, 50);
  horizontalLayout_4->setStretch(1, 50);
  verticalLayout_12->addLayout(horizontalLayout_4);
  verticalLayout_3->addLayout(verticalLayout_12);
  verticalSpacer_7 = Gap(40);
  verticalLayout_3->addItem(verticalSpacer_7);

  // Additional options.
  verticalLayout_14 = Column("verticalLayout_14", 10, 0, -1, 0, 0);
  verticalLayout_15 = Column("verticalLayout_15", 1, 0, 0, 0, 0);
  label_43 = Label(matchingPnl, "label_43", QStringLiteral("QLabel\n{\n\tcolor: #ff8c3c; \n}"));
  // A vertical Maximum policy makes the size hint the upper limit, so spare height does not
  // stretch this heading.
  SetPolicy(label_43, QSizePolicy::Preferred, QSizePolicy::Maximum);
  label_43->setFont(FormFont());
  verticalLayout_15->addWidget(label_43);
  label_44 = Rule(matchingPnl, "label_44",
                  QStringLiteral("QLabel\n{\n\tcolor: #ff8c3c; \n\tbackground-color: transparent;\n\t\n\t"
                                 "border-top: 1px solid #ff8c3c;\n}"));
  verticalLayout_15->addWidget(label_44);
  verticalLayout_14->addLayout(verticalLayout_15);
  verticalLayout_16 = Column("verticalLayout_16", 5, -1, 0, -1, -1);
  btnRematch = PanelButton(matchingPnl, "btnRematch", QSizePolicy::Expanding);
  verticalLayout_16->addWidget(btnRematch);
  btnSelectObjectForTransformation =
      PanelButton(matchingPnl, "btnSelectObjectForTransformation", QSizePolicy::Expanding);
  // Each click toggles this button between checked and unchecked, and it stays that way until the
  // next change. It is the one button in this form with a lasting state.
  btnSelectObjectForTransformation->setCheckable(true);
  verticalLayout_16->addWidget(btnSelectObjectForTransformation);
  btnUseOriginalPosition = PanelButton(matchingPnl, "btnUseOriginalPosition", QSizePolicy::Expanding);
  verticalLayout_16->addWidget(btnUseOriginalPosition);
  verticalLayout_14->addLayout(verticalLayout_16);
  verticalLayout_3->addLayout(verticalLayout_14);

  // Built without PanelButton, so it has neither the 32 pixel minimum nor the text-beside-icon
  // style. Its height comes from its size hint through the Fixed policy.
  btnSpecialRegister = new TVLButton(matchingPnl);
  btnSpecialRegister->setObjectName(QStringLiteral("btnSpecialRegister"));
  SetPolicy(btnSpecialRegister, QSizePolicy::Expanding, QSizePolicy::Fixed);
  btnSpecialRegister->setFont(FormFont());
  verticalLayout_3->addWidget(btnSpecialRegister);
  // Unlike the fixed gaps this one expands, taking the spare height at the bottom so that the
  // blocks above keep their distances.
  verticalSpacer_8 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout_3->addItem(verticalSpacer_8);

  // Hands the finished column to the panel's layout, which from then on owns the nested layouts
  // and spacers. The widgets already have the panel as their parent.
  verticalLayout_2->addLayout(verticalLayout_3);
  verticalLayout->addWidget(matchingPnl);

  // Runs after the last widget is created because it dereferences the label and button pointers
  // without checking them.
  retranslateUi(host);
  // Searches the host's children by object name and connects host slots named on_<object
  // name>_<signal>. Changing a name string above therefore breaks such a connection without a
  // compile error.
  QMetaObject::connectSlotsByName(host);
}

// Needs a completed setupUi and can be called again after a language change. It overwrites the
// texts of these widgets, so one changed from outside has to be set again afterwards. Context and
// source text form the lookup key: editing an English string detaches it from its existing
// translations, and the English text is then shown.
void Ui_matchingWizardFrm::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("matchingWizardFrm", "Form"));
  label_70->setText(QCoreApplication::translate("matchingWizardFrm", "Matching Function"));
  label_68->setText(QString());
  // The adjacent literals join into one source string, so the whole paragraph is translated as a
  // unit. The minimum of three points is only stated to the user here; this form does not check
  // it.
  label_5->setText(
      QCoreApplication::translate("matchingWizardFrm",
                                  "To match the objects together please select corresponding points by clicking on "
                                  "the left and right object (At least 3 points required). Next: Click the Button \"Fit "
                                  "Points\" to align the object, after click \"Best Fit\" for precise fitting."));
  label_13->setText(QCoreApplication::translate("matchingWizardFrm", "Delete Points in Right/Left Window"));
  label_14->setText(QString());
  btnDeleteMarkerLeft->setText(QCoreApplication::translate("matchingWizardFrm", "Marker left"));
  btnDeleteMarkerRight->setText(QCoreApplication::translate("matchingWizardFrm", "Marker right"));
  label_59->setText(QCoreApplication::translate("matchingWizardFrm", "Fit PointsMatching/Best Fit Matching"));
  label_38->setText(QString());
  btnRegisterPoints->setText(QCoreApplication::translate("matchingWizardFrm", "Fit Points"));
  bestFitBtn->setText(QCoreApplication::translate("matchingWizardFrm", "Best Fit"));
  label_45->setText(QCoreApplication::translate("matchingWizardFrm", "Area for Best Fit Matching"));
  label_46->setText(QString());
  label_2->setText(QCoreApplication::translate("matchingWizardFrm", "Switch between Scans/Objects"));
  label->setText(QString());
  btnPreviousObject->setText(QCoreApplication::translate("matchingWizardFrm", "Previous"));
  btnNextObject->setText(QCoreApplication::translate("matchingWizardFrm", "Next"));
  label_4->setText(QCoreApplication::translate("matchingWizardFrm", "Use Last Matching for..."));
  label_3->setText(QString());
  btnUseLastMatching->setText(QCoreApplication::translate("matchingWizardFrm", "This Object"));
  btnUseLastMatchingAll->setText(QCoreApplication::translate("matchingWizardFrm", "All Objects"));
  label_43->setText(QCoreApplication::translate("matchingWizardFrm", "Additional Matching Options"));
  label_44->setText(QString());
  btnRematch->setText(QCoreApplication::translate("matchingWizardFrm", "Rematch Object"));
  btnSelectObjectForTransformation->setText(QCoreApplication::translate("matchingWizardFrm", "Select Object for Transformation"));
  btnUseOriginalPosition->setText(QCoreApplication::translate("matchingWizardFrm", "Use Original Position"));
  btnSpecialRegister->setText(QCoreApplication::translate("matchingWizardFrm", "Prototype Register"));
}
