// The implant panels of the main form: the selected implant and the change-measurement line
// (built in a file of their own), the implant layouts' panel of add and edit buttons for
// implants and pins with the reference implant option (`addModifyImplantPnl`), the one-button
// sculpting panel (`additionalSculptingPnl`) and the empty strip for the implant tables
// (`pnlObjectToolbar`).  Every panel is a direct child of `pnlParent`; icons, run-time captions,
// states and connections come from the main window.
#include "Ui_TfrmMainFormClass.h"

#include "MainFormStyles.h"
#include "MainFormWidgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

// The orange titles of this panel set the colour alone, without the shared title's transparent ground.
const char* const kOrangeTitleText = "color: #ff8c3c;";
using vl::form::BaseFont;
using vl::form::kNoLimit;
using vl::form::kOrangeRule;
using vl::form::kWhiteText;

// A kit button of the implant panel: Expanding x Fixed, the base font, 32 high, checkable and
// unchecked.
TVLButton* PanelButton(QWidget* parent, const char* name) {
  auto* button = new TVLButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumSize(0, 32);
  button->setMaximumSize(kNoLimit, 32);
  button->setFont(BaseFont());
  button->setCheckable(true);
  button->setChecked(false);
  return button;
}

QLabel* Label(QWidget* parent, const char* name, int height, const char* style) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  if (height > 0) {
    label->setMinimumSize(0, height);
    label->setMaximumSize(kNoLimit, height);
  }
  if (style) label->setStyleSheet(QString::fromLatin1(style));
  return label;
}

// A vertical title block: spacing 1, bottom margin 5.
QVBoxLayout* TitleBlock(QLabel* title, QLabel* rule) {
  auto* block = new QVBoxLayout();
  block->setSpacing(1);
  block->setContentsMargins(0, 0, 0, 5);
  block->addWidget(title);
  block->addWidget(rule);
  return block;
}

QHBoxLayout* ButtonRow(QWidget* first, QWidget* second) {
  auto* row = new QHBoxLayout();
  row->setSpacing(5);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(first);
  row->addWidget(second);
  return row;
}

void AddFixedSpacer(QBoxLayout* layout, int height) {
  layout->addItem(new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

// A host row for a slider row: a horizontal box (spacing 0, margins 0) holding one empty nested
// horizontal layout.
void HostRow(QWidget* host, int nestedTopMargin) {
  auto* outer = new QHBoxLayout(host);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* nested = new QHBoxLayout();
  nested->setSpacing(6);
  nested->setContentsMargins(0, nestedTopMargin, 0, 0);
  outer->addLayout(nested);
}

}  // namespace

void Ui_TfrmMainFormClass::setupImplantPanels(QMainWindow* window) {
  // Panels 12 and 13: the selected implant and the change-measurement line.
  setupSelectedImplantPanels(window);

  // Panel 17: add or edit implants and pins, the reference implant option.
  addModifyImplantPnl = new QWidget(pnlParent);
  addModifyImplantPnl->setObjectName(QStringLiteral("addModifyImplantPnl"));
  addModifyImplantPnl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  addModifyImplantPnl->setStyleSheet(QString::fromLatin1(kWhiteText));
  auto* panelLayout = new QVBoxLayout(addModifyImplantPnl);
  panelLayout->setSpacing(0);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout();
  column->setSpacing(5);
  // Flush with the panel's right edge: the rows' longest texts ("Define max. Degree Difference",
  // "Select Reference Implant") need the whole width.
  column->setContentsMargins(10, 0, 0, 0);
  panelLayout->addLayout(column);

  label_3 = Label(addModifyImplantPnl, "label_3", 11, kOrangeTitleText);
  label_6 = Label(addModifyImplantPnl, "label_6", 1, kOrangeRule);
  column->addLayout(TitleBlock(label_3, label_6));
  addImplantBtn = PanelButton(addModifyImplantPnl, "addImplantBtn");
  modifyImplantBtn = PanelButton(addModifyImplantPnl, "modifyImplantBtn");
  horizontalLayout_34 = ButtonRow(addImplantBtn, modifyImplantBtn);
  horizontalLayout_34->setObjectName(QStringLiteral("horizontalLayout_34"));
  column->addLayout(horizontalLayout_34);
  // The axial view places an implant with one click; the panorama and the slides take two, and
  // the first shows only an outline: the panel says so where Add is pressed.  It wraps to the
  // panel's width (the layout gives it the height its lines need).
  implantPlacementHintLbl = Label(addModifyImplantPnl, "implantPlacementHintLbl", 0, vl::form::kGreyText);
  implantPlacementHintLbl->setFont(BaseFont());
  implantPlacementHintLbl->setWordWrap(true);
  column->addWidget(implantPlacementHintLbl);
  abutmentRotationWidget = new QWidget(addModifyImplantPnl);
  abutmentRotationWidget->setObjectName(QStringLiteral("abutmentRotationWidget"));
  abutmentRotationWidget->setMinimumSize(0, 32);
  abutmentRotationWidget->setMaximumSize(kNoLimit, 32);
  HostRow(abutmentRotationWidget, 0);
  column->addWidget(abutmentRotationWidget);
  AddFixedSpacer(column, 10);
  btnBoneAnalysis = PanelButton(addModifyImplantPnl, "btnBoneAnalysis");
  column->addWidget(btnBoneAnalysis);
  btnThinSlab = PanelButton(addModifyImplantPnl, "btnThinSlab");
  column->addWidget(btnThinSlab);
  AddFixedSpacer(column, 15);
  label_24 = Label(addModifyImplantPnl, "label_24", 13, nullptr);
  label_24->setFont(BaseFont());
  // The rule's text never shows in its one pixel.
  label_30 = Label(addModifyImplantPnl, "label_30", 1, vl::form::kWhiteRuleTop);
  column->addLayout(TitleBlock(label_24, label_30));
  selectRefImplantBtn = PanelButton(addModifyImplantPnl, "selectRefImplantBtn");
  column->addWidget(selectRefImplantBtn);
  defineDegreeDifferencePnl = new QWidget(addModifyImplantPnl);
  defineDegreeDifferencePnl->setObjectName(QStringLiteral("defineDegreeDifferencePnl"));
  defineDegreeDifferencePnl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  defineDegreeDifferencePnl->setMinimumSize(0, 28);
  defineDegreeDifferencePnl->setMaximumSize(kNoLimit, 28);
  HostRow(defineDegreeDifferencePnl, 10);
  column->addWidget(defineDegreeDifferencePnl);
  AddFixedSpacer(column, 15);
  label_7 = Label(addModifyImplantPnl, "label_7", 0, "\tcolor: #ff8c3c; ");
  label_7->setFont(BaseFont());
  label_59 = Label(addModifyImplantPnl, "label_59", 1, kOrangeRule);
  label_59->setFont(BaseFont());
  column->addLayout(TitleBlock(label_7, label_59));
  addPinBtn = PanelButton(addModifyImplantPnl, "addPinBtn");
  editPinBtn = PanelButton(addModifyImplantPnl, "editPinBtn");
  column->addLayout(ButtonRow(addPinBtn, editPinBtn));
  AddFixedSpacer(column, 10);
  column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

  // Panel 18: the sculpting tool box's button.
  additionalSculptingPnl = new QWidget(pnlParent);
  additionalSculptingPnl->setObjectName(QStringLiteral("additionalSculptingPnl"));
  additionalSculptingPnl->setStyleSheet(QStringLiteral("QWidget#additionalSculptingPnl\n{\n\tcolor: white;\n}"));
  auto* sculptingLayout = new QHBoxLayout(additionalSculptingPnl);
  sculptingLayout->setSpacing(0);
  sculptingLayout->setContentsMargins(0, 0, 0, 0);
  auto* sculptingRow = new QHBoxLayout();
  sculptingRow->setSpacing(0);
  sculptingLayout->addLayout(sculptingRow);
  btnAdditionalSculpting = new TVLButton(additionalSculptingPnl);
  btnAdditionalSculpting->setObjectName(QStringLiteral("btnAdditionalSculpting"));
  btnAdditionalSculpting->setMinimumSize(0, 32);
  btnAdditionalSculpting->setMaximumSize(kNoLimit, 32);
  btnAdditionalSculpting->setFont(BaseFont());
  btnAdditionalSculpting->setCheckable(false);
  sculptingRow->addWidget(btnAdditionalSculpting);

  // Panel 19: the strip the layout manager lays the implant tables into, empty in the form.
  pnlObjectToolbar = new QWidget(pnlParent);
  pnlObjectToolbar->setObjectName(QStringLiteral("pnlObjectToolbar"));
  auto* stripLayout = new QHBoxLayout(pnlObjectToolbar);
  stripLayout->setSpacing(6);
  stripLayout->setSizeConstraint(QLayout::SetNoConstraint);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  // The strip shows only where the layout manager lays it along a view window.
  pnlObjectToolbar->hide();
}

void Ui_TfrmMainFormClass::retranslateImplantPanels() {
  label_3->setText(Tr("Add Or Edit Implants/Abutments"));
  label_6->setText(QString());
  addImplantBtn->setText(Tr("Add Implant"));
  modifyImplantBtn->setText(Tr("Modify Implant"));
  implantPlacementHintLbl->setText(
      Tr("Panorama and slides: click the centre, then towards the apex."));
  btnBoneAnalysis->setText(Tr("Bone Analysis"));
  btnThinSlab->setText(Tr("Sectional View"));
  label_24->setText(Tr("Aligning Option"));
  label_30->setText(Tr("TextLabel"));
  selectRefImplantBtn->setText(Tr("Select Reference Implant"));
  label_7->setText(Tr("Add or Edit Pins"));
  label_59->setText(QString());
  addPinBtn->setText(Tr("Add Pin"));
  editPinBtn->setText(Tr("Edit Pin"));
  btnAdditionalSculpting->setText(Tr("Additional Sculpting"));
  retranslateSelectedImplantPanels();
}
