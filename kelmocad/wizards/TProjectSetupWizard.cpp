#include "TProjectSetupWizard.h"

#include "TPlannerObjectLabelDialog.h"
#include "xKelmoCAD.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* objectName, const char* text) {
  auto* button = new QPushButton(QCoreApplication::translate("ProjectSetupWizard", text), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return button;
}

}  // namespace

TProjectSetupWizard::TProjectSetupWizard(QWidget* parent)
    : TToolWidget(parent, 0, "TProjectSetupWizard", QT_TRANSLATE_NOOP("TProjectSetupWizard", "Project Setup")) {
  importFromFile = MakeButton(this, "btnImportFromFile", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import From File"));
  importTeeth = MakeButton(this, "btnImportTeethAsWaxup", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import Teeth As Waxup"));
  importImplants = MakeButton(this, "btnImportImplants", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import Implants"));
  editObject = MakeButton(this, "btnEditObject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Edit Object"));
  importPlannerObject =
      MakeButton(this, "btnImportPlannerObject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Import Planner Object"));
  objectPlacement = MakeButton(this, "btnManipulateObject", QT_TRANSLATE_NOOP("ProjectSetupWizard", "Object Placement"));
  objectPlacement->setCheckable(true);
  // Below the title, above the stretch that keeps the controls at the top.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
    box->insertWidget(1, importFromFile);
    box->insertWidget(2, importTeeth);
    box->insertWidget(3, importImplants);
    box->insertWidget(4, importPlannerObject);
    box->insertWidget(5, objectPlacement);
    box->insertWidget(6, editObject);
  }
  // The base switches tool 1 on and off and keeps the button checked while it is active.
  SetToolButtons({{objectPlacement, 1}});
  connect(importFromFile, &QPushButton::clicked, this, &TProjectSetupWizard::importFromFileRequested);
  connect(editObject, &QPushButton::clicked, this, &TProjectSetupWizard::editObjectRequested);
  connect(importTeeth, &QPushButton::clicked, this, [] { xKelmoCAD::Instance().ImportTeethAsWaxup(true); });
  connect(importImplants, &QPushButton::clicked, this, [] { xKelmoCAD::Instance().ImportImplants(true); });
  connect(importPlannerObject, &QPushButton::clicked, this, [this] {
    auto* dialog = new TPlannerObjectLabelDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
  });
}
