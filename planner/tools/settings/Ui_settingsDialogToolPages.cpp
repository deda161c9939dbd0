// The settings form's guide-tool pages: "Sleeve Settings" (implant and pin sleeves) and "Model
// Settings" (implant and pin model tools, with the model tolerance below).  Each page is one group
// box whose grid shows the selector, the values, the button rows and, in column 2, the picture.

#include "Ui_settingsDialog.h"

#include "SettingsFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

using settingsform::Decimal;
using settingsform::Label;
using settingsform::Named;
using settingsform::Tr;

namespace {

QGroupBox* ToolGroup(QTabWidget* tabs, const char* pageName, const char* groupName, const char* title,
                     SettingsToolPage& page) {
  auto* host = Named<QWidget>(tabs, pageName);
  tabs->addTab(host, QString());
  auto* hostLayout = new QVBoxLayout(host);
  page.group = Named<QGroupBox>(host, groupName);
  page.group->setTitle(Tr(title));
  page.group->setCheckable(false);
  hostLayout->addWidget(page.group);
  return page.group;
}

// The two button rows (New, Save, Save As..., Delete; then Set As Default), each spanning columns
// 0 and 1 and ending with a horizontal spacer.
void ButtonRows(QGridLayout* grid, QGroupBox* group, int row, const char* family, const char* defaultName,
                const char* deleteText, SettingsToolPage& page) {
  const QByteArray f(family);
  const auto button = [group](const QByteArray& name, const char* text) {
    auto* b = Named<QPushButton>(group, name.constData());
    b->setText(Tr(text));
    return b;
  };
  page.newButton = button("new" + f + "Btn", "New");
  page.saveButton = button("save" + f + "Btn", "Save");
  page.saveAsButton = button("saveAs" + f + "Btn", "Save As...");
  page.deleteButton = button("del" + f + "Btn", deleteText);
  page.defaultButton = button(QByteArray(defaultName), "Set As Default");
  // Narrow buttons leave the picture column its 300 pixels.
  auto* first = new QHBoxLayout();
  first->setSpacing(3);
  for (QPushButton* b : {page.newButton, page.saveButton, page.saveAsButton, page.deleteButton}) {
    b->setMaximumWidth(68);
    first->addWidget(b);
  }
  first->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  grid->addLayout(first, row, 0, 1, 2);
  auto* second = new QHBoxLayout();
  second->addWidget(page.defaultButton);
  second->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  grid->addLayout(second, row + 1, 0, 1, 2);
}

QLabel* Picture(QWidget* parent, const char* name) {
  auto* label = Named<QLabel>(parent, name);
  label->setFixedWidth(300);
  label->setScaledContents(false);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

void Stretch(QGridLayout* grid, int a, int b, int c) {
  grid->setColumnStretch(0, a);
  grid->setColumnStretch(1, b);
  grid->setColumnStretch(2, c);
}

QSpacerItem* VerticalSpacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

}  // namespace

void Ui_settingsDialog::SetupSleevePages() {
  auto* layout = new QVBoxLayout(sleeveTab);
  sleeveImplantPinTab = Named<QTabWidget>(sleeveTab, "sleeveImplantPinTab");
  layout->addWidget(sleeveImplantPinTab, 40);

  // Implant sleeves: the drawing carries six values at fixed places.
  QGroupBox* group = ToolGroup(sleeveImplantPinTab, "tab", "groupBox_3", "Implant Sleeve", implantSleeve);
  auto* grid = new QGridLayout(group);
  Stretch(grid, 30, 30, 40);
  grid->addWidget(Label(group, "label_39", "Sleeve Name"), 0, 0);
  implantSleeve.selector = Named<QComboBox>(group, "selectImplantSleeveCB");
  grid->addWidget(implantSleeve.selector, 0, 1, 1, 2);
  implantSettingsImage = Named<QWidget>(group, "implantSettingsImage");
  implantSettingsImage->setFixedWidth(300);
  implantSettingsImage->setAttribute(Qt::WA_StyledBackground, true);
  grid->addWidget(implantSettingsImage, 1, 2, 10, 1);
  struct Placed {
    QDoubleSpinBox** box;
    const char* name;
    int x, y, width, height;
  } const placed[] = {
      {&hexagon_diameterGuide, "hexagon_diameterGuide", 110, 35, 76, 20},
      {&dIntSleeve, "dIntSleeve", 110, 85, 76, 20},
      {&lip_heightGuide, "lip_heightGuide", 25, 120, 51, 20},
      {&lSlSleeve, "lSlSleeve", 220, 150, 51, 20},
      {&dExtSleeve, "dExtSleeve", 110, 225, 76, 20},
      {&hSlSleeve, "hSlSleeve", 220, 280, 51, 20},
  };
  for (const Placed& p : placed) {
    *p.box = Decimal(implantSettingsImage, p.name);
    (*p.box)->setGeometry(p.x, p.y, p.width, p.height);
  }
  implantSettingsImage->setMinimumHeight(310);
  drillLengthSleeve = Named<QLineEdit>(group, "drillLengthSleeve");
  reductionSystemSleeve = Decimal(group, "reductionSystemSleeve");
  cut_sizeGuide = Decimal(group, "cut_sizeGuide");
  // The values stay narrow, so the drawing keeps its 300 pixels inside the group.
  for (QWidget* field : {static_cast<QWidget*>(drillLengthSleeve), static_cast<QWidget*>(reductionSystemSleeve),
                         static_cast<QWidget*>(cut_sizeGuide)})
    field->setMaximumWidth(130);
  grid->addWidget(Label(group, "label_40", "Drill Length"), 2, 0);
  grid->addWidget(drillLengthSleeve, 2, 1);
  grid->addWidget(Label(group, "label_41", "Reduction System"), 3, 0);
  grid->addWidget(reductionSystemSleeve, 3, 1);
  grid->addWidget(Label(group, "label_42", "Cut Size"), 4, 0);
  grid->addWidget(cut_sizeGuide, 4, 1);
  double_cutGuide = Named<QCheckBox>(group, "double_cutGuide");
  double_cutGuide->setText(Tr("Double Cut"));
  cylinder_hexagonGuide = Named<QCheckBox>(group, "cylinder_hexagonGuide");
  cylinder_hexagonGuide->setText(Tr("Use cylinder"));
  grid->addWidget(double_cutGuide, 5, 0);
  grid->addWidget(cylinder_hexagonGuide, 5, 1);
  ButtonRows(grid, group, 7, "ImplantSleeve", "defaultSleeveImplantBtn", "Delete ", implantSleeve);
  grid->addItem(VerticalSpacer(), 10, 0);

  // Pin sleeves.
  group = ToolGroup(sleeveImplantPinTab, "tab_2", "groupBox_11", "Pin Sleeve", pinSleeve);
  grid = new QGridLayout(group);
  Stretch(grid, 40, 60, 40);
  grid->addWidget(Label(group, "label_43", "Pin Sleeve Name:"), 0, 0);
  pinSleeve.selector = Named<QComboBox>(group, "selectPinSleeveCB");
  grid->addWidget(pinSleeve.selector, 0, 1);
  sleevePinLbl = Picture(group, "sleevePinLbl");
  grid->addWidget(sleevePinLbl, 0, 2, 12, 1);
  struct Row {
    QDoubleSpinBox** box;
    const char* name;
    const char* label;
    const char* text;
  } const pinRows[] = {
      {&dExtSleevePin, "dExtSleevePin", "label_44", "D(ext)"},
      {&dIntSleevePin, "dIntSleevePin", "label_45", "D(int)"},
      {&lPinSleeve, "lPinSleeve", "label_46", "L(pin)"},
      {&lSlSleevePin, "lSlSleevePin", "label_47", "L(sl)"},
  };
  int row = 1;
  for (const Row& r : pinRows) {
    *r.box = Decimal(group, r.name);
    grid->addWidget(Label(group, r.label, r.text), row, 0);
    grid->addWidget(*r.box, row++, 1);
  }
  ButtonRows(grid, group, 5, "PinSleeve", "defaultSleevePinBtn", "Delete", pinSleeve);
  grid->addItem(VerticalSpacer(), 9, 0);
}

void Ui_settingsDialog::SetupModelPages() {
  auto* layout = new QVBoxLayout(modelTab);
  modelImplantPinTab = Named<QTabWidget>(modelTab, "modelImplantPinTab");
  layout->addWidget(modelImplantPinTab);

  // Implant model tools.
  QGroupBox* group = ToolGroup(modelImplantPinTab, "tab_5", "groupBox_14", "Implant Model", implantModel);
  auto* grid = new QGridLayout(group);
  Stretch(grid, 40, 60, 40);
  grid->addWidget(Label(group, "label_48", "Model Name:"), 0, 0);
  implantModel.selector = Named<QComboBox>(group, "selectImplantModelCB");
  grid->addWidget(implantModel.selector, 0, 1);
  modelImplantLbl = Picture(group, "modelImplantLbl");
  grid->addWidget(modelImplantLbl, 0, 2, 15, 1);
  struct Row {
    int row;
    QDoubleSpinBox** box;
    const char* name;
    const char* label;
    const char* text;
  } const modelRows[] = {
      {1, &l1Model, "l1Model", "label_49", "L1"},
      {2, &l2Model, "l2Model", "label_50", "L2"},
      {3, &d1Model, "d1Model", "label_52", "D1"},
      {4, &d2Model, "d2Model", "label_55", "D2"},
      {5, &modelcutSizeModel, "modelcutSizeModel", "label_56", "Cut Distance"},
      {7, &modelbottomExtrusionRModel, "modelbottomExtrusionRModel", "label_58", "Bottom Extrusion"},
      {8, &modelsupportRModel, "modelsupportRModel", "label_61", "FixedExtrusion"},
  };
  for (const Row& r : modelRows) {
    *r.box = Decimal(group, r.name);
    grid->addWidget(Label(group, r.label, r.text), r.row, 0);
    grid->addWidget(*r.box, r.row, 1);
  }
  modeldoubleCutModel = Named<QCheckBox>(group, "modeldoubleCutModel");
  modeldoubleCutModel->setText(Tr("Double Cut"));
  grid->addWidget(modeldoubleCutModel, 6, 0, 1, 2);
  ButtonRows(grid, group, 9, "ImplantModel", "defaultModelImplantBtn", "Delete", implantModel);
  grid->addItem(VerticalSpacer(), 13, 0);

  // Pin model tools: the two labels and the two fields stacked in row 0.
  group = ToolGroup(modelImplantPinTab, "tab_6", "groupBox_15", "Pin Model", pinModel);
  grid = new QGridLayout(group);
  Stretch(grid, 40, 60, 40);
  auto* labels = new QVBoxLayout();
  labels->addWidget(Label(group, "label_62", "Pin Model Name:"));
  labels->addWidget(Label(group, "label_63", "D(pin)"));
  grid->addLayout(labels, 0, 0);
  auto* fields = new QVBoxLayout();
  pinModel.selector = Named<QComboBox>(group, "selectPinModelCB");
  dModelPin = Decimal(group, "dModelPin");
  fields->addWidget(pinModel.selector);
  fields->addWidget(dModelPin);
  grid->addLayout(fields, 0, 1);
  modelPinLbl = Picture(group, "modelPinLbl");
  grid->addWidget(modelPinLbl, 0, 2, 6, 1);
  ButtonRows(grid, group, 1, "PinModel", "defaultModelPinBtn", "Delete", pinModel);
  grid->addItem(VerticalSpacer(), 5, 0);
  grid->addItem(VerticalSpacer(), 5, 1);

  // The model tolerance row below the tabs.
  auto* tolerance = new QHBoxLayout();
  tolerance->addWidget(Label(modelTab, "label_64", "Tolerance for Models"));
  toleranceModel = Decimal(modelTab, "toleranceModel");
  toleranceModel->setRange(0.0, 99.99);
  toleranceModel->setDecimals(2);
  tolerance->addWidget(toleranceModel);
  tolerance->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  layout->addLayout(tolerance);
}
