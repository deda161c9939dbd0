/*
 * Builds the tooth assignment panel and keeps its guiding text in step with the current implant.
 * The form struct creates the widgets and layouts, and the panel's constructor then adapts them:
 * it hides what is not used, lets the instruction wrap and adds a line for the current implant.
 * ShowCurrentImplant picks that line's text and has FitTextHeights reserve the height the wrapped
 * lines need. Since that height depends on the panel's width, FitTextHeights has to run again
 * after the panel is resized.
 */
#include "TVLSelectToothWidget.h"

#include "DataFolder.h"
#include "ResourcePaths.h"
#include "TVLButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

// Creates everything top to bottom inside `form`, which becomes the owner of the widgets. Call it
// once per form, before any of the struct's pointers is used.
void Ui_vlSelectToothForm::setupUi(QWidget* form) {
  // A name the caller has already given is kept.
  if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("vlSelectToothForm"));
  form->resize(254, 585);
  form->setStyleSheet(QStringLiteral("background: transparent;"));
  verticalLayout_2 = new QVBoxLayout(form);
  verticalLayout_2->setSpacing(5);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setSpacing(0);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  const QMargins outer = verticalLayout->contentsMargins();
  // Replaces the bottom margin alone; the other three are written back as read.
  verticalLayout->setContentsMargins(outer.left(), outer.top(), outer.right(), 0);

  // 1. The mode title.
  verticalLayout_5 = new QVBoxLayout();
  verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
  const QMargins title = verticalLayout_5->contentsMargins();
  verticalLayout_5->setContentsMargins(10, title.top(), 10, title.bottom());
  label = new QLabel(form);
  label->setObjectName(QStringLiteral("label"));
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  label->setStyleSheet(QStringLiteral("color: gray;"));
  verticalLayout_5->addWidget(label);
  verticalLayout->addLayout(verticalLayout_5);

  // 2. The instruction line and the orange rule under it.
  gridLayout = new QGridLayout();
  gridLayout->setSpacing(0);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  // Column 0 holds the instruction, columns 1 and 2 the two narrow placeholders, and the rule
  // below spans all three.
  gridLayout->setContentsMargins(10, 20, 10, gridLayout->contentsMargins().bottom());
  label_2 = new QLabel(form);
  label_2->setObjectName(QStringLiteral("label_2"));
  // Room for a single line. This sets both the minimum and the maximum height, so the constructor
  // has to lift the maximum before the text can wrap.
  label_2->setFixedHeight(16);
  label_2->setStyleSheet(QStringLiteral("color: #ff8c3c;"));
  gridLayout->addWidget(label_2, 0, 0, 1, 1);
  vlSelectToothMouse = new QLabel(form);
  vlSelectToothMouse->setObjectName(QStringLiteral("vlSelectToothMouse"));
  vlSelectToothMouse->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  vlSelectToothMouse->setFixedWidth(20);
  gridLayout->addWidget(vlSelectToothMouse, 0, 1, 1, 1);
  vlSelectToothInfo = new QLabel(form);
  vlSelectToothInfo->setObjectName(QStringLiteral("vlSelectToothInfo"));
  vlSelectToothInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  vlSelectToothInfo->setFixedWidth(20);
  gridLayout->addWidget(vlSelectToothInfo, 0, 2, 1, 1);
  label_5 = new QLabel(form);
  label_5->setObjectName(QStringLiteral("label_5"));
  label_5->setFixedHeight(1);
  label_5->setStyleSheet(QStringLiteral("color: red; border-top: 1px solid #ff8c3c;"));
  gridLayout->addWidget(label_5, 1, 0, 1, 3);
  verticalLayout->addLayout(gridLayout);

  // 3. The chart host.
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setSpacing(0);
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  verticalLayout_3->setContentsMargins(10, 20, 10, verticalLayout_3->contentsMargins().bottom());
  vlSelectToothWidget = new QWidget(form);
  vlSelectToothWidget->setObjectName(QStringLiteral("vlSelectToothWidget"));
  vlSelectToothWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Keeps room for the chart even while the host is still empty.
  vlSelectToothWidget->setMinimumHeight(200);
  vlSelectToothWidget->setStyleSheet(QStringLiteral("QWidget { background-color: transparent; }"));
  verticalLayout_3->addWidget(vlSelectToothWidget);
  verticalLayout->addLayout(verticalLayout_3);

  // 4. The hint.
  selectImplantLbl = new QLabel(form);
  selectImplantLbl->setObjectName(QStringLiteral("selectImplantLbl"));
  selectImplantLbl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  selectImplantLbl->setStyleSheet(QStringLiteral("color: white;"));
  selectImplantLbl->setAlignment(Qt::AlignCenter);
  verticalLayout->addWidget(selectImplantLbl);

  // 5. The delete button.
  verticalLayout_4 = new QVBoxLayout();
  verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
  const QMargins button = verticalLayout_4->contentsMargins();
  verticalLayout_4->setContentsMargins(10, button.top(), 10, button.bottom());
  deleteToothBtn = new TVLButton(form);
  deleteToothBtn->setObjectName(QStringLiteral("deleteToothBtn"));
  deleteToothBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  deleteToothBtn->setFixedHeight(20);
  deleteToothBtn->setStyleSheet(QStringLiteral("color: white;"));
  verticalLayout_4->addWidget(deleteToothBtn);
  verticalLayout->addLayout(verticalLayout_4);

  // 6. The spacer.
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout->addItem(verticalSpacer);
  // The indices follow the order of adding: title, instruction, chart, hint, delete button. The
  // chart has 95 of the 99 parts and so takes nearly all the spare height. An item inserted above
  // it would shift the indices and give that share to the wrong one.
  verticalLayout->setStretch(0, 1);
  verticalLayout->setStretch(1, 1);
  verticalLayout->setStretch(2, 95);
  verticalLayout->setStretch(3, 1);
  verticalLayout->setStretch(4, 1);
  verticalLayout_2->addLayout(verticalLayout);

  // Writes to the labels and the button, so it can run only after they all exist.
  retranslateUi(form);
  // Qt matches slots to children by object name, so the names have to be set by now.
  QMetaObject::connectSlotsByName(form);
}

// Sets the form's own texts again in the current language. The current implant's line is not among
// them: its text comes from ShowCurrentImplant.
void Ui_vlSelectToothForm::retranslateUi(QWidget* form) {
  form->setWindowTitle(QCoreApplication::translate("vlSelectToothForm", "Form"));
  label->setText(QCoreApplication::translate("vlSelectToothForm", "Mode: Tooth assignment"));
  label_2->setText(QCoreApplication::translate("vlSelectToothForm", "Select tooth number for implant"));
  vlSelectToothMouse->setText(QCoreApplication::translate("vlSelectToothForm", "..."));
  vlSelectToothInfo->setText(QCoreApplication::translate("vlSelectToothForm", "..."));
  label_5->setText(QString());
  selectImplantLbl->setText(QCoreApplication::translate("vlSelectToothForm", "Select the implant\nto assign the tooth"));
  deleteToothBtn->setText(QCoreApplication::translate("vlSelectToothForm", "Delete tooth number from implant"));
}

TVLSelectToothWidget::TVLSelectToothWidget(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui_vlSelectToothForm>()) {
  // Everything below changes widgets this call creates, so it must come first.
  ui->setupUi(this);
  TVLButton* button = ui->deleteToothBtn;
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->SetIcon(ResourceVLFolder() + "delete.png", false);
  button->ApplyStyle();
  button->setText(tr("Delete tooth number from implant"));
  // Clicking the occupied tooth takes a number away; the button is wired but never shown.
  button->hide();

  // The instruction wraps in the panel's width; the placeholders beside it would cut it.
  QLabel* instruction = ui->label_2;
  instruction->setWordWrap(true);
  // Lifts the upper limit of the fixed 16 pixels from setupUi; the minimum of 16 stays until
  // FitTextHeights raises it.
  instruction->setMaximumHeight(QWIDGETSIZE_MAX);
  ui->vlSelectToothMouse->hide();
  ui->vlSelectToothInfo->hide();
  // With both placeholders hidden, the instruction's column takes the full width of the grid.
  ui->gridLayout->setColumnStretch(0, 1);

  currentImplantLbl = new QLabel(this);
  currentImplantLbl->setObjectName(QStringLiteral("currentImplantLbl"));
  currentImplantLbl->setWordWrap(true);
  currentImplantLbl->setStyleSheet(QStringLiteral("color: white; padding-top: 6px;"));
  // Row 2 lies under the orange rule in row 1, and the line spans the same three columns.
  ui->gridLayout->addWidget(currentImplantLbl, 2, 0, 1, 3);
  // Starts with the text on how to choose an implant. The label must exist before this call, which
  // writes to it.
  ShowCurrentImplant(false, QString(), false);
}

// A current implant takes precedence over `allNamed`: with both true the line still asks for a
// click on the chart. An implant with an empty name gets the general wording instead of a gap in
// the sentence.
void TVLSelectToothWidget::ShowCurrentImplant(bool hasCurrent, const QString& implantName, bool allNamed) {
  QString text;
  if (hasCurrent && !implantName.isEmpty())
    text = tr("Implant %1: click its tooth on the chart").arg(implantName);
  else if (hasCurrent)
    text = tr("The selected implant: click its tooth on the chart");
  else if (allNamed)
    text = tr("Every implant has its tooth number");
  else
    text = tr("Click an implant's number in the 3D view to choose it");
  currentImplantLbl->setText(text);
  // A longer text may wrap onto more lines, so the heights are worked out again at each change.
  FitTextHeights();
}

void TVLSelectToothWidget::FitTextHeights() {
  // Both lines span the instruction grid, which keeps its margins inside the panel.
  const QMargins margins = ui->gridLayout->contentsMargins();
  // With the grid's margins of 10 on either side, a panel 254 wide leaves 234 for the text.
  const int lineWidth = width() - margins.left() - margins.right();
  // A panel too narrow to hold any text, for instance one not yet laid out, keeps its present
  // heights.
  if (lineWidth <= 0) return;
  for (QLabel* line : {ui->label_2, currentImplantLbl}) {
    const int needed = line->heightForWidth(lineWidth);
    // Qt gives -1 for a label whose height does not depend on its width, and that must not become
    // a minimum. The minimum is replaced rather than added to, so it goes down again when a
    // shorter text follows.
    if (needed > 0) line->setMinimumHeight(needed);
  }
}

// Frees the form struct, which holds plain pointers; the widgets themselves are deleted by Qt as
// children of the panel.
TVLSelectToothWidget::~TVLSelectToothWidget() = default;
