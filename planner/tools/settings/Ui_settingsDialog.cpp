// The settings form's frame: the tab widget with its six pages, the OK/Cancel row and the
// accessors the toolbar walks.

#include "Ui_settingsDialog.h"

#include "SettingsFormParts.h"
#include "TButton.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

using settingsform::Named;

// Builds the form in three steps: the outer layout with its buttons, then six empty tab pages,
// then the controls of each page through the Setup methods. Those methods take their page from the
// members set just before, so the pages must exist first. Tab titles come last, from
// retranslateUi, which also needs the inner tab widgets. The index lookups at the end read the
// members that the page methods filled, and give null before setupUi has run.
void Ui_settingsDialog::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("settingsDialog"));
  dialog->resize(700, 642);
  auto* top = new QVBoxLayout(dialog);
  QMargins margins = top->contentsMargins();
  margins.setBottom(2);
  top->setContentsMargins(margins);
  settingsWidget = Named<QTabWidget>(dialog, "settingsWidget");
  top->addWidget(settingsWidget);
  top->addItem(new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed));
  auto* buttonRow = new QHBoxLayout();
  buttonRow->setContentsMargins(0, 6, 0, 0);
  buttonBox = Named<QDialogButtonBox>(dialog, "buttonBox");
  buttonBox->setOrientation(Qt::Horizontal);
  buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttonRow->addWidget(buttonBox);
  top->addLayout(buttonRow);
  QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

  // The order of these calls fixes each page's tab index, and retranslateUi sets the titles by
  // that index. The title is left empty until then.
  const auto page = [this](const char* name) {
    auto* widget = Named<QWidget>(settingsWidget, name);
    settingsWidget->addTab(widget, QString());
    return widget;
  };
  settingsGeneralTab = page("settingsGeneralTab");
  settings3DTab = page("settings3DTab");
  implantTab = page("implantTab");
  logoTab = page("logoTab");
  sleeveTab = page("sleeveTab");
  modelTab = page("modelTab");
  SetupGeneralPage();
  Setup3DPage();
  SetupImplantPage();
  SetupReportPage();
  SetupSleevePages();
  SetupModelPages();

  // Both inner tab widgets are dereferenced here and in retranslateUi, so the page methods must
  // have set them by now.
  settingsWidget->setCurrentIndex(0);
  sleeveImplantPinTab->setCurrentIndex(0);
  modelImplantPinTab->setCurrentIndex(0);
  retranslateUi(dialog);
}

void Ui_settingsDialog::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(settingsform::Tr("Settings"));
  // Same order as the page() calls in setupUi: entry 4, "Sleeve Settings", names sleeveTab.
  const char* tabs[kPageCount] = {"General",          "3D Settings",     "Implant Planning",
                                  "Implant Report",   "Sleeve Settings", "Model Settings"};
  for (int i = 0; i < kPageCount; ++i) settingsWidget->setTabText(i, settingsform::Tr(tabs[i]));
  for (QTabWidget* inner : {sleeveImplantPinTab, modelImplantPinTab}) {
    inner->setTabText(0, settingsform::Tr("Implants"));
    inner->setTabText(1, settingsform::Tr("Pins"));
  }
}

// The list is rebuilt on each call from the current members. The range is tested before the read,
// so 4 gives the last slider while -1 and 5 give null.
QSlider* Ui_settingsDialog::Slider(int index) const {
  QSlider* sliders[kSliderCount] = {hqRenderSpeed, lowRenderSpeed, flyRenderSpeed, hqRaysumRenderSpeed,
                                    interactiveRaysumRenderSpeed};
  return index >= 0 && index < kSliderCount ? sliders[index] : nullptr;
}

// Must keep the order of Slider, so that one index gives a slider and its own label.
QLabel* Ui_settingsDialog::SliderLabel(int index) const {
  QLabel* labels[kSliderCount] = {hqRenderSpeedLbl, lowRenderSpeedLbl, flyRenderSpeedLbl, hqRaysumRenderSpeedLbl,
                                  interactiveRaysumRenderSpeedLbl};
  return index >= 0 && index < kSliderCount ? labels[index] : nullptr;
}

// Follows the order of the swatch table in SetupImplantPage; index 10 is the teeth button.
TButton* Ui_settingsDialog::ColourButton(int index) const {
  TButton* buttons[kColourButtonCount] = {implantColorBtn,      nerveColorBtn,  prosthesisColorBtn,
                                          abutmentColorButton,  collisionColorButton, teethColorBtn,
                                          securityZoneColorBtn, modelColorBtn,  guidesColorBtn,
                                          sleevesColorBtn,      teeth_objectColorBtn};
  return index >= 0 && index < kColourButtonCount ? buttons[index] : nullptr;
}
