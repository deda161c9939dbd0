/*
 * Builds the guide panel as one widget tree under a host widget and then writes its texts. setupUi
 * puts a single panel into the host's layout and stacks the blocks in an inner column, with a
 * stretching spacer below that column for the spare height. Nested layouts start without a parent
 * and get an owner only when they are added to the layout around them. setupUi ends with
 * retranslateUi, which writes through the pointers filled before it, so retranslateUi cannot run
 * first. The pointers are usable only as long as the host keeps these children.
 */
#include "Ui_createSurgicalGuideFrm.h"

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

}  // namespace

// Expects a non-null host that has no layout yet: Qt does not install a second layout on a widget
// that already has one, so this runs once per host. A name the caller gave the host is kept, and
// the size is only a starting size that the surrounding layout may change.
void Ui_createSurgicalGuideFrm::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("createSurgicalGuideFrm"));
  host->resize(400, 390);
  const QFont font = vl::form::BaseFont();
  verticalLayout = new QVBoxLayout(host);
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  modelBitesplintPnl = new QWidget(host);
  modelBitesplintPnl->setObjectName(QStringLiteral("modelBitesplintPnl"));
  // A sheet without a selector also reaches the panel's children, so white is the default text
  // colour here. A child with its own colour, such as the orange title, overrides it.
  modelBitesplintPnl->setStyleSheet(QStringLiteral("color: white;"));
  verticalLayout_2 = new QVBoxLayout(modelBitesplintPnl);
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setSpacing(0);
  {
    // Reads the margins back to change only some of them. A layout built without a parent widget
    // reports unset margins as 0, so this yields 0, 0, 0, 0; built directly on a widget, it would
    // report the style's margins instead. The blocks below use the same pattern.
    const QMargins m = verticalLayout_3->contentsMargins();
    verticalLayout_3->setContentsMargins(m.left(), m.top(), m.right(), 0);
  }

  // The title with its "i" button over the orange rule.
  gridLayout = new QGridLayout();
  gridLayout->setSpacing(0);
  {
    const QMargins m = gridLayout->contentsMargins();
    gridLayout->setContentsMargins(m.left(), 0, m.right(), 0);
  }
  label_89 = new QLabel(modelBitesplintPnl);
  label_89->setObjectName(QStringLiteral("label_89"));
  label_89->setFont(font);
  label_89->setStyleSheet(QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\n"));
  label_89->setWordWrap(true);
  gridLayout->addWidget(label_89, 0, 0, 1, 1);
  toolButton_2 = new QToolButton(modelBitesplintPnl);
  toolButton_2->setObjectName(QStringLiteral("toolButton_2"));
  toolButton_2->setMinimumSize(0, 15);
  toolButton_2->setMaximumSize(kNoLimit, 15);
  toolButton_2->setStyleSheet(QStringLiteral("color: #ff8c3c; \nbackground-color: transparent;\nborder: none;\n"));
  gridLayout->addWidget(toolButton_2, 0, 1, 1, 1);
  label_25 = Rule(modelBitesplintPnl, "label_25", "border-top: 1px solid #ff8c3c; \n\n");
  // Spans both columns, so the line runs under the title and the button alike.
  gridLayout->addWidget(label_25, 1, 0, 1, 2);
  verticalLayout_3->addLayout(gridLayout);

  // The outline's clear and draw buttons.
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setSpacing(5);
  {
    const QMargins m = horizontalLayout->contentsMargins();
    // Comes out as 0, 10, 0, 0: ten pixels between the title's rule and the buttons, on top of the
    // column's spacing of 0.
    horizontalLayout->setContentsMargins(m.left(), 10, m.right(), m.bottom());
  }
  modelBiteCancelBiteMargin = KitButton(modelBitesplintPnl, "modelBiteCancelBiteMargin", font);
  horizontalLayout->addWidget(modelBiteCancelBiteMargin);
  modelBiteSelectBiteMargin = KitButton(modelBitesplintPnl, "modelBiteSelectBiteMargin", font);
  horizontalLayout->addWidget(modelBiteSelectBiteMargin);
  verticalLayout_3->addLayout(horizontalLayout);

  // The parameter heading over the white rule.
  verticalLayout_4 = new QVBoxLayout();
  verticalLayout_4->setSpacing(0);
  {
    const QMargins m = verticalLayout_4->contentsMargins();
    // The vertical distances between blocks come from top margins like this one, because the
    // column itself has spacing 0: 30 above the heading here, 5 above the parameter rows and 20
    // above the last buttons.
    verticalLayout_4->setContentsMargins(m.left(), 30, m.right(), 0);
  }
  label_88 = new QLabel(modelBitesplintPnl);
  label_88->setObjectName(QStringLiteral("label_88"));
  label_88->setFont(font);
  label_88->setStyleSheet(QStringLiteral("color: white; \nbackground-color: transparent;\n"));
  verticalLayout_4->addWidget(label_88);
  label_90 = Rule(modelBitesplintPnl, "label_90", "border-top: 1px solid white;");
  verticalLayout_4->addWidget(label_90);
  verticalLayout_3->addLayout(verticalLayout_4);

  // The six parameter rows; grid rows 0 and 1 stay empty, so the rows sit right below the rule.
  gridLayout_2 = new QGridLayout();
  gridLayout_2->setSpacing(5);
  {
    const QMargins m = gridLayout_2->contentsMargins();
    gridLayout_2->setContentsMargins(m.left(), 5, m.right(), 0);
  }
  biteSplintSmoothingPnl = Placeholder(modelBitesplintPnl, "biteSplintSmoothingPnl");
  gridLayout_2->addWidget(biteSplintSmoothingPnl, 2, 0, 1, 1);
  biteSplintOcclThickPnl = Placeholder(modelBitesplintPnl, "biteSplintOcclThickPnl");
  gridLayout_2->addWidget(biteSplintOcclThickPnl, 3, 0, 1, 1);
  biteSplintPeriThickPnl = Placeholder(modelBitesplintPnl, "biteSplintPeriThickPnl");
  gridLayout_2->addWidget(biteSplintPeriThickPnl, 4, 0, 1, 1);
  sleeveOffsetPnl = Placeholder(modelBitesplintPnl, "sleeveOffsetPnl");
  gridLayout_2->addWidget(sleeveOffsetPnl, 5, 0, 1, 1);
  implantSleeveSupportPnl = Placeholder(modelBitesplintPnl, "implantSleeveSupportPnl");
  gridLayout_2->addWidget(implantSleeveSupportPnl, 6, 0, 1, 1);
  pinSleeveSupportPnl = Placeholder(modelBitesplintPnl, "pinSleeveSupportPnl");
  gridLayout_2->addWidget(pinSleeveSupportPnl, 7, 0, 1, 1);
  verticalLayout_3->addLayout(gridLayout_2);

  // Delete and apply.
  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setSpacing(5);
  {
    const QMargins m = horizontalLayout_2->contentsMargins();
    horizontalLayout_2->setContentsMargins(m.left(), 20, m.right(), 0);
  }
  modelBitesplintCancelBtn = KitButton(modelBitesplintPnl, "modelBitesplintCancelBtn", font);
  horizontalLayout_2->addWidget(modelBitesplintCancelBtn);
  modelBitesplintApplyBtn = KitButton(modelBitesplintPnl, "modelBitesplintApplyBtn", font);
  horizontalLayout_2->addWidget(modelBitesplintApplyBtn);
  verticalLayout_3->addLayout(horizontalLayout_2);

  verticalLayout_2->addLayout(verticalLayout_3);
  // Takes the spare height when the host is taller than the content, so the blocks stay together
  // at the top.
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout_2->addItem(verticalSpacer);
  verticalLayout->addWidget(modelBitesplintPnl);

  // Both calls need the finished tree. The first dereferences the label and button pointers; the
  // second looks up children by object name to match host slots called on_<object name>_<signal>,
  // so a renamed widget silently loses such a slot.
  retranslateUi(host);
  QMetaObject::connectSlotsByName(host);
}

// Can be called again after a language change. It then resets the texts it covers, so a text put
// on one of these widgets from outside has to be set again afterwards. The context and the English
// source text together form the lookup key; without a matching translation the English text is
// shown.
void Ui_createSurgicalGuideFrm::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("createSurgicalGuideFrm", "Form"));
  label_89->setText(QCoreApplication::translate("createSurgicalGuideFrm", "Define Scan for Surgical Guide"));
  toolButton_2->setText(QCoreApplication::translate("createSurgicalGuideFrm", "i"));
  label_25->setText(QString());
  modelBiteCancelBiteMargin->setText(QCoreApplication::translate("createSurgicalGuideFrm", "..."));
  modelBiteSelectBiteMargin->setText(QCoreApplication::translate("createSurgicalGuideFrm", "..."));
  label_88->setText(QCoreApplication::translate("createSurgicalGuideFrm", "Surgical guide parameters"));
  label_90->setText(QString());
  modelBitesplintCancelBtn->setText(QCoreApplication::translate("createSurgicalGuideFrm", "..."));
  modelBitesplintApplyBtn->setText(QCoreApplication::translate("createSurgicalGuideFrm", "..."));
}
