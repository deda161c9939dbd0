/*
 * Builds the block-out side panel's widget tree in code and fills in its texts. setupUi puts the
 * panel in the host and makes ten numbered sections, appending each to one inner column, so the
 * order of the calls is the order on screen. That column has a spacing of 0, so the gaps between
 * sections come from the margins of the section layouts. The column goes into the panel and the
 * panel into the host once the last section is made; then retranslateUi writes the texts, and
 * slots are matched by object name at the very end.
 */
#include "Ui_modelUndercutFrm.h"

#include "GuideFormParts.h"
#include "MainFormStyles.h"
#include "MainFormWidgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

using vl::form::kNoLimit;
using vl::form::KitButton;
using vl::form::Placeholder;
using vl::form::Rule;

// An "i" mark, 15 pixels wide, centred.
QLabel* InfoMark(QWidget* parent, const char* name) {
  auto* mark = new QLabel(parent);
  mark->setObjectName(QString::fromLatin1(name));
  // Equal minimum and maximum widths pin the mark, so the title beside it takes the rest of the
  // row: at the initial host width of 400 and side margins of 0, that is 385 pixels.
  mark->setMinimumSize(15, 0);
  mark->setMaximumSize(15, kNoLimit);
  mark->setAlignment(Qt::AlignCenter);
  return mark;
}

// Changes the top margin by writing all four back, as QLayout has no setter for one side. The
// layouts passed here have no parent yet and no margins set, so Qt reports 0 for the other sides
// and the call makes those zeros explicit: a top of 10 gives 0, 10, 0, 0.
void SetTop(QLayout* layout, int top) {
  const QMargins m = layout->contentsMargins();
  layout->setContentsMargins(m.left(), top, m.right(), m.bottom());
}

}  // namespace

void Ui_modelUndercutFrm::setupUi(QWidget* host) {
  // A name the caller has already given the host is kept; the default fills in for an empty one.
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("modelUndercutFrm"));
  host->resize(400, 682);
  // One font for the two orange titles, the tool button and the kit buttons. The marks and the
  // white parameter title are not given it and keep the font they inherit.
  const QFont font = vl::form::BaseFont();
  verticalLayout = new QVBoxLayout(host);
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  modelUndercutPnl = new QWidget(host);
  modelUndercutPnl->setObjectName(QStringLiteral("modelUndercutPnl"));
  // The background part stays a comment: the panel takes the floating panels' backdrop.
  modelUndercutPnl->setStyleSheet(
      QStringLiteral("\n/*        background-color: rgb(19, 19, 19); */\n        color: white;"));
  verticalLayout_2 = new QVBoxLayout(modelUndercutPnl);
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  // Made without a parent, like the section layouts below. Such a layout belongs to nobody until
  // addLayout hands it to its outer layout, so a new section needs that call both to be shown and
  // to be freed with the form.
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setSpacing(0);
  {
    const QMargins m = verticalLayout_3->contentsMargins();
    verticalLayout_3->setContentsMargins(m.left(), 0, m.right(), 0);
  }

  // 1: the scan title over the orange rule.
  gridLayout = new QGridLayout();
  gridLayout->setSpacing(0);
  SetTop(gridLayout, 0);
  label_79 = new QLabel(modelUndercutPnl);
  label_79->setObjectName(QStringLiteral("label_79"));
  label_79->setMaximumSize(kNoLimit, 15);
  label_79->setFont(font);
  // The label's own sheet takes precedence over the white text colour set on the panel.
  label_79->setStyleSheet(QStringLiteral(
      "color: #ff8c3c; \nbackground-color: transparent;\n/* border-bottom: 1px solid #ff8c3c; */\n"));
  gridLayout->addWidget(label_79, 0, 0, 1, 1);
  label_4 = InfoMark(modelUndercutPnl, "label_4");
  label_4->setStyleSheet(QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\nborder: none;"));
  gridLayout->addWidget(label_4, 0, 1, 1, 1);
  label_23 = Rule(modelUndercutPnl, "label_23", "border-top: 1px solid #ff8c3c; \nbackground-color: transparent;");
  gridLayout->addWidget(label_23, 1, 0, 1, 2);
  verticalLayout_3->addLayout(gridLayout);
  // 2
  verticalSpacer_2 = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  // The spacer is 0 high with a Fixed policy, so it adds no height; the 10 pixels above the scan
  // button are the top margin of the next layout.
  verticalLayout_3->addItem(verticalSpacer_2);
  // 3: the scan choice.
  verticalLayout_4 = new QVBoxLayout();
  verticalLayout_4->setSpacing(0);
  SetTop(verticalLayout_4, 10);
  btnSelectGuideSource = KitButton(modelUndercutPnl, "btnSelectGuideSource", font);
  verticalLayout_4->addWidget(btnSelectGuideSource);
  verticalLayout_3->addLayout(verticalLayout_4);
  // 4: a 30-pixel gap.
  verticalLayout_5 = new QVBoxLayout();
  verticalLayout_5->setSpacing(0);
  {
    const QMargins m = verticalLayout_5->contentsMargins();
    verticalLayout_5->setContentsMargins(m.left(), 0, m.right(), 30);
  }
  verticalLayout_3->addLayout(verticalLayout_5);
  // 5: the direction title.
  gridLayout_2 = new QGridLayout();
  gridLayout_2->setSpacing(0);
  {
    const QMargins m = gridLayout_2->contentsMargins();
    gridLayout_2->setContentsMargins(m.left(), 0, 0, m.bottom());
  }
  label_69 = new QLabel(modelUndercutPnl);
  label_69->setObjectName(QStringLiteral("label_69"));
  label_69->setFont(font);
  label_69->setStyleSheet(QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\n"));
  gridLayout_2->addWidget(label_69, 0, 0, 1, 1);
  toolButton_8 = new QToolButton(modelUndercutPnl);
  toolButton_8->setObjectName(QStringLiteral("toolButton_8"));
  // The height is pinned to 15 by equal limits while the width stays free, unlike the marks made
  // by InfoMark, which pin the width.
  toolButton_8->setMinimumSize(0, 15);
  toolButton_8->setMaximumSize(kNoLimit, 15);
  toolButton_8->setFont(font);
  toolButton_8->setStyleSheet(QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\nborder: none;"));
  gridLayout_2->addWidget(toolButton_8, 0, 1, 1, 1);
  label_70 = Rule(modelUndercutPnl, "label_70", "border-top: 1px solid #ff8c3c; background: transparent;");
  gridLayout_2->addWidget(label_70, 1, 0, 1, 2);
  verticalLayout_3->addLayout(gridLayout_2);
  // 6: the insertion direction.
  verticalLayout_6 = new QVBoxLayout();
  verticalLayout_6->setSpacing(0);
  {
    const QMargins m = verticalLayout_6->contentsMargins();
    // With no column spacing and no top margin on the next section, the 25 at the bottom is the
    // whole gap between this button and the parameter title.
    verticalLayout_6->setContentsMargins(m.left(), 10, m.right(), 25);
  }
  insertDirectionFromViewBtn = KitButton(modelUndercutPnl, "insertDirectionFromViewBtn", font);
  verticalLayout_6->addWidget(insertDirectionFromViewBtn);
  verticalLayout_3->addLayout(verticalLayout_6);
  // 7: the parameter title over the white rule.
  gridLayout_3 = new QGridLayout();
  gridLayout_3->setSpacing(0);
  // Title and mark get no sheet of their own here, so their white text comes from the panel's
  // sheet, which applies to its descendants too.
  label = new QLabel(modelUndercutPnl);
  label->setObjectName(QStringLiteral("label"));
  gridLayout_3->addWidget(label, 0, 0, 1, 1);
  label_3 = InfoMark(modelUndercutPnl, "label_3");
  gridLayout_3->addWidget(label_3, 0, 1, 1, 1);
  label_2 = Rule(modelUndercutPnl, "label_2", "border-top: 1px solid white;");
  gridLayout_3->addWidget(label_2, 1, 0, 1, 2);
  verticalLayout_3->addLayout(gridLayout_3);
  // 8: the five parameter rows.
  gridLayout_4 = new QGridLayout();
  gridLayout_4->setHorizontalSpacing(0);
  // The rows stand 5 pixels apart, and the top margin of 5 below repeats that distance between the
  // white rule and the first row.
  gridLayout_4->setVerticalSpacing(5);
  {
    const QMargins m = gridLayout_4->contentsMargins();
    gridLayout_4->setContentsMargins(m.left(), 5, m.right(), 0);
  }
  bottomSideOffsetPnl = Placeholder(modelUndercutPnl, "bottomSideOffsetPnl", 10, true);
  gridLayout_4->addWidget(bottomSideOffsetPnl, 0, 0, 1, 1);
  bottomSideAnglePnl = Placeholder(modelUndercutPnl, "bottomSideAnglePnl", 9, true);
  gridLayout_4->addWidget(bottomSideAnglePnl, 1, 0, 1, 1);
  bottomSideUppercutsPnl = Placeholder(modelUndercutPnl, "bottomSideUppercutsPnl", 10, true);
  gridLayout_4->addWidget(bottomSideUppercutsPnl, 2, 0, 1, 1);
  biteSplintBottomSmoothingPnl = Placeholder(modelUndercutPnl, "biteSplintBottomSmoothingPnl", 10, true);
  gridLayout_4->addWidget(biteSplintBottomSmoothingPnl, 3, 0, 1, 1);
  // The fifth row is a layout inside grid row 4 instead of a widget placed in the cell, so
  // anything added to horizontalLayout shares that row with the panel.
  horizontalLayout = new QHBoxLayout();
  SetTop(horizontalLayout, 0);
  biteSplintMillingDiamPnl = Placeholder(modelUndercutPnl, "biteSplintMillingDiamPnl", 10, false);
  horizontalLayout->addWidget(biteSplintMillingDiamPnl);
  gridLayout_4->addLayout(horizontalLayout, 4, 0, 1, 1);
  verticalLayout_3->addLayout(gridLayout_4);
  // 9: delete and apply.
  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setSpacing(5);
  {
    const QMargins m = horizontalLayout_2->contentsMargins();
    // Sets the two buttons 15 pixels below the parameter rows; the gap between the buttons
    // themselves is the layout's spacing of 5.
    horizontalLayout_2->setContentsMargins(m.left(), 15, 0, m.bottom());
  }
  modelUndercutCancelBtn = KitButton(modelUndercutPnl, "modelUndercutCancelBtn", font);
  horizontalLayout_2->addWidget(modelUndercutCancelBtn);
  modelUndercutApplyBtn = KitButton(modelUndercutPnl, "modelUndercutApplyBtn", font);
  horizontalLayout_2->addWidget(modelUndercutApplyBtn);
  verticalLayout_3->addLayout(horizontalLayout_2);
  // 10
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  // Being the expanding item at the end, it takes up spare height when the host is taller than the
  // content, which keeps the sections together at the top.
  verticalLayout_3->addItem(verticalSpacer);

  verticalLayout_2->addLayout(verticalLayout_3);
  verticalLayout->addWidget(modelUndercutPnl);

  // Has to follow the creation of every widget above, because retranslateUi uses the pointers
  // without checking them for null.
  retranslateUi(host);
  // Qt looks through the host's children for object names that match slots of the host called
  // on_name_signal, so the names and the parent chain must be complete by now. Renaming a widget
  // would silently drop such a match.
  QMetaObject::connectSlotsByName(host);
}

// Can be called again after a language change, but it rewrites every text listed here. The three
// buttons set to "..." would then lose captions given to them at run time, so those have to be set
// again afterwards. The context string must stay equal to the one in the translation files, or the
// lookup falls back to the English source text.
void Ui_modelUndercutFrm::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("modelUndercutFrm", "Form"));
  label_79->setText(QCoreApplication::translate("modelUndercutFrm", "Define Scan for Block Out"));
  label_4->setText(QCoreApplication::translate("modelUndercutFrm", "i"));
  label_23->setText(QString());
  btnSelectGuideSource->setText(QCoreApplication::translate("modelUndercutFrm", "Choose scan"));
  label_69->setText(QCoreApplication::translate("modelUndercutFrm", "Insert Direction/Block Out"));
  toolButton_8->setText(QCoreApplication::translate("modelUndercutFrm", "i"));
  label_70->setText(QString());
  insertDirectionFromViewBtn->setText(QCoreApplication::translate("modelUndercutFrm", "..."));
  label->setText(QCoreApplication::translate("modelUndercutFrm", "Block Out Parameter"));
  label_3->setText(QCoreApplication::translate("modelUndercutFrm", "i"));
  label_2->setText(QString());
  modelUndercutCancelBtn->setText(QCoreApplication::translate("modelUndercutFrm", "..."));
  modelUndercutApplyBtn->setText(QCoreApplication::translate("modelUndercutFrm", "..."));
}
