/*
 * Builds the settings dialog as a tab widget of six pages above an OK and Cancel box, and gives
 * indexed access to its sliders, value labels and colour buttons. Small helpers create named
 * widgets and repeated rows, and setupUi stores the results in the form's fields. Captions are
 * kept apart in retranslateUi, which finds tabs by position, so the order in which pages are added
 * and the order of its titles must agree. setupUi has to run before the other methods are useful,
 * because they read the fields it fills.
 */
#include "Ui_settingsDialog.h"

#include "TButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a child of parent and gives it an object name, by which findChild and style sheets can
// reach it. W needs a constructor that takes just a parent widget. The name is copied into a
// QString, so a temporary buffer may be passed.
template <class W>
W* Named(QWidget* parent, const char* name) {
  auto* widget = new W(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Appends an empty page, so the order of calls fixes the tab index. The title stays blank until
// retranslateUi sets it by that index.
QWidget* Page(QTabWidget* tabs, const char* name) {
  auto* page = Named<QWidget>(tabs, name);
  tabs->addTab(page, QString());
  return page;
}

// Fills one grid row: a caption label in column 0, the slider in column 1 and the value label in
// column 2. It returns the slider and hands the label back through valueLabel, which must not be
// null. The start value is set before a caller can connect to the slider, so a slot connected
// later is not told of it.
QSlider* SpeedRow(QGridLayout* grid, QWidget* parent, int row, const char* slider, const char* label,
                  int formValue, QLabel** valueLabel) {
  grid->addWidget(new QLabel(parent), row, 0);
  auto* s = Named<QSlider>(parent, slider);
  s->setOrientation(Qt::Horizontal);
  // At 0.2 frames per second a step, positions 1 to 100 span 0.2 to 20 frames per second. Starting
  // at 1 keeps a speed of zero out of reach.
  s->setRange(1, 100);
  s->setValue(formValue);
  grid->addWidget(s, row, 1);
  *valueLabel = Named<QLabel>(parent, label);
  (*valueLabel)->setMaximumWidth(30);
  (*valueLabel)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(*valueLabel, row, 2);
  return s;
}

// Builds one library page and stores its widgets in page. Object names are put together from
// family: "PinModel" gives selectPinModelCB, newPinModelBtn, saveAsPinModelBtn and so on. The
// default button's name is passed whole because it does not follow that pattern, as in
// defaultModelPinBtn.
void ToolPage(QTabWidget* tabs, const char* pageName, const char* groupName, const char* family,
              const char* defaultName, SettingsToolPage& page) {
  QWidget* host = Page(tabs, pageName);
  auto* hostLayout = new QVBoxLayout(host);
  page.group = Named<QGroupBox>(host, groupName);
  hostLayout->addWidget(page.group);
  auto* layout = new QHBoxLayout(page.group);
  const QByteArray f(family);
  // The joined name is a temporary that lives until the end of this statement, long enough for
  // Named to copy it.
  page.selector = Named<QComboBox>(page.group, QByteArray("select" + f + "CB").constData());
  layout->addWidget(page.selector, 1);
  // Each call appends to the row, so the order of the calls below is the order of the buttons from
  // left to right.
  const auto button = [&](const QByteArray& name) {
    auto* b = Named<QPushButton>(page.group, name.constData());
    layout->addWidget(b);
    return b;
  };
  page.newButton = button("new" + f + "Btn");
  page.saveButton = button("save" + f + "Btn");
  page.saveAsButton = button("saveAs" + f + "Btn");
  page.deleteButton = button("del" + f + "Btn");
  page.defaultButton = button(QByteArray(defaultName));
}

}  // namespace

// Meant to run once for a dialog, since a Qt widget accepts a single top-level layout. Parents are
// passed at creation, so deleting the dialog deletes the widgets, and the pointers in this
// structure must not be used after that.
void Ui_settingsDialog::setupUi(QDialog* dialog) {
  // A name the caller has already given the dialog is kept.
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("settingsDialog"));
  dialog->resize(700, 642);
  auto* top = new QVBoxLayout(dialog);
  settingsWidget = Named<QTabWidget>(dialog, "settingsWidget");
  top->addWidget(settingsWidget);
  buttonBox = Named<QDialogButtonBox>(dialog, "buttonBox");
  buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  top->addWidget(buttonBox);
  // These two connections close the dialog with its accepted or rejected result; storing the
  // settings is left to whoever reads that result.
  QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

  // Page 0.
  settingsGeneralTab = Page(settingsWidget, "settingsGeneralTab");
  auto* general = new QVBoxLayout(settingsGeneralTab);
  auto* fonts = Named<QGroupBox>(settingsGeneralTab, "groupBox");
  general->addWidget(fonts);
  auto* fontGrid = new QGridLayout(fonts);
  fontComboBox = Named<QFontComboBox>(fonts, "fontComboBox");
  boldButton = Named<QToolButton>(fonts, "boldButton");
  italicButton = Named<QToolButton>(fonts, "italicButton");
  fontSizeBox = Named<QSpinBox>(fonts, "fontSizeBox");
  measureFontComboBox = Named<QFontComboBox>(fonts, "measureFontComboBox");
  measureBoldButton = Named<QToolButton>(fonts, "measureBoldButton");
  measureItalicButton = Named<QToolButton>(fonts, "measureItalicButton");
  measureFontSizeBox = Named<QSpinBox>(fonts, "measureFontSizeBox");
  // Both font rows share one column plan: family, bold, italic, size. The grid placement adds 1 to
  // the column, so these occupy columns 1 to 4 and column 0 holds nothing.
  QWidget* fontRows[2][4] = {{fontComboBox, boldButton, italicButton, fontSizeBox},
                             {measureFontComboBox, measureBoldButton, measureItalicButton, measureFontSizeBox}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column) fontGrid->addWidget(fontRows[row][column], row, column + 1);
  for (QSpinBox* box : {fontSizeBox, measureFontSizeBox}) {
    // QSpinBox clamps to its range, so a size of 8 set later would show as 10 and a size of 30 as
    // 25.
    box->setRange(10, 25);
    box->setMaximumWidth(50);
  }
  for (QToolButton* b : {boldButton, italicButton, measureBoldButton, measureItalicButton}) b->setMinimumSize(25, 25);

  auto* appearance = Named<QGroupBox>(settingsGeneralTab, "groupBox_10");
  general->addWidget(appearance);
  auto* appearanceGrid = new QGridLayout(appearance);
  showTextCheckBox = Named<QCheckBox>(appearance, "showTextCheckBox");
  hideZappersCheckBox = Named<QCheckBox>(appearance, "hideZappersCheckBox");
  cbWLOnMiddleButton = Named<QCheckBox>(appearance, "cbWLOnMiddleButton");
  showScreenCaptureDialog = Named<QCheckBox>(appearance, "showScreenCaptureDialog");
  appearanceGrid->addWidget(showTextCheckBox, 0, 0);
  appearanceGrid->addWidget(hideZappersCheckBox, 1, 0);
  appearanceGrid->addWidget(cbWLOnMiddleButton, 2, 0);
  appearanceGrid->addWidget(showScreenCaptureDialog, 2, 1);

  auto* crosshair = Named<QGroupBox>(settingsGeneralTab, "groupBox_2");
  general->addWidget(crosshair);
  auto* crosshairRow = new QHBoxLayout(crosshair);
  // Radio buttons with the same parent exclude each other, so all four must stay children of this
  // group box. None is checked here, which leaves the initial choice to the caller.
  alwaysShowCordinatesButton = Named<QRadioButton>(crosshair, "alwaysShowCordinatesButton");
  smallCordinatesButton = Named<QRadioButton>(crosshair, "smallCordinatesButton");
  normalCoordinatesButton = Named<QRadioButton>(crosshair, "normalCoordinatesButton");
  hideCordinatesButton = Named<QRadioButton>(crosshair, "hideCordinatesButton");
  for (QRadioButton* b : {alwaysShowCordinatesButton, smallCordinatesButton, normalCoordinatesButton, hideCordinatesButton})
    crosshairRow->addWidget(b);
  // The stretch takes the leftover height, so the groups stay together at the top of the page.
  general->addStretch(1);

  // Page 1.
  settings3DTab = Page(settingsWidget, "settings3DTab");
  auto* speeds = new QGridLayout(settings3DTab);
  // The start positions 1, 5, 10, 1 and 5 stand for 0.2, 1, 2, 0.2 and 1 frames per second. The
  // row order is also the index order that Slider and SliderLabel use.
  hqRenderSpeed = SpeedRow(speeds, settings3DTab, 0, "hqRenderSpeed", "hqRenderSpeedLbl", 1, &hqRenderSpeedLbl);
  lowRenderSpeed = SpeedRow(speeds, settings3DTab, 1, "lowRenderSpeed", "lowRenderSpeedLbl", 5, &lowRenderSpeedLbl);
  flyRenderSpeed = SpeedRow(speeds, settings3DTab, 2, "flyRenderSpeed", "flyRenderSpeedLbl", 10, &flyRenderSpeedLbl);
  hqRaysumRenderSpeed =
      SpeedRow(speeds, settings3DTab, 3, "hqRaysumRenderSpeed", "hqRaysumRenderSpeedLbl", 1, &hqRaysumRenderSpeedLbl);
  interactiveRaysumRenderSpeed = SpeedRow(speeds, settings3DTab, 4, "interactiveRaysumRenderSpeed",
                                          "interactiveRaysumRenderSpeedLbl", 5, &interactiveRaysumRenderSpeedLbl);
  // Row 5 is empty and takes the spare height, which keeps the five slider rows close together.
  speeds->setRowStretch(5, 1);

  // Page 2.
  implantTab = Page(settingsWidget, "implantTab");
  auto* implantLayout = new QVBoxLayout(implantTab);
  auto* colours = Named<QGroupBox>(implantTab, "groupBox_7");
  implantLayout->addWidget(colours);
  auto* colourGrid = new QGridLayout(colours);
  // Entry i here names the button stored through entry i of colourSlots, so the two lists must be
  // changed together. ColourButton repeats the same order a third time.
  const char* colourNames[kColourButtonCount] = {
      "implantColorBtn",      "nerveColorBtn", "prosthesisColorBtn", "abutmentColorButton",
      "collisionColorButton", "teethColorBtn", "securityZoneColorBtn", "modelColorBtn",
      "guidesColorBtn",       "sleevesColorBtn", "teeth_objectColorBtn"};
  // Holds the addresses of the fields rather than their values, so the loop below can assign each
  // new button to its field.
  TButton** colourSlots[kColourButtonCount] = {
      &implantColorBtn,      &nerveColorBtn, &prosthesisColorBtn,   &abutmentColorButton,
      &collisionColorButton, &teethColorBtn, &securityZoneColorBtn, &modelColorBtn,
      &guidesColorBtn,       &sleevesColorBtn, &teeth_objectColorBtn};
  for (int i = 0; i < kColourButtonCount; ++i) {
    TButton* button = Named<TButton>(colours, colourNames[i]);
    button->setMinimumSize(25, 25);
    // Three buttons share a row, each followed by its label, so a button takes an even column and
    // its label the next odd one. Button 7 goes to row 2, column 2 with its label in column 3; the
    // last, button 10, goes to row 3, column 2.
    colourGrid->addWidget(button, i / 3, 2 * (i % 3));
    colourGrid->addWidget(new QLabel(colours), i / 3, 2 * (i % 3) + 1);
    *colourSlots[i] = button;
  }
  implantLayout->addStretch(1);

  // Page 3.
  logoTab = Page(settingsWidget, "logoTab");
  auto* logoLayout = new QHBoxLayout(logoTab);
  changeLogoBtn = Named<QPushButton>(logoTab, "changeLogoBtn");
  logoLabel = Named<QLabel>(logoTab, "logoLabel");
  logoLabel->setFrameShape(QFrame::Panel);
  // Lets the logo area grow in both directions with the dialog, while the button beside it keeps
  // its size at the top.
  logoLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  logoLayout->addWidget(changeLogoBtn, 0, Qt::AlignTop);
  logoLayout->addWidget(logoLabel, 1);

  // Pages 4 and 5.
  sleeveTab = Page(settingsWidget, "sleeveTab");
  sleeveImplantPinTab = Named<QTabWidget>(sleeveTab, "sleeveImplantPinTab");
  (new QVBoxLayout(sleeveTab))->addWidget(sleeveImplantPinTab);
  // The implant page is added before the pin page in both inner tab widgets; retranslateUi relies
  // on implants being tab 0 and pins tab 1.
  ToolPage(sleeveImplantPinTab, "tab", "groupBox_3", "ImplantSleeve", "defaultSleeveImplantBtn", implantSleeve);
  ToolPage(sleeveImplantPinTab, "tab_2", "groupBox_11", "PinSleeve", "defaultSleevePinBtn", pinSleeve);
  modelTab = Page(settingsWidget, "modelTab");
  modelImplantPinTab = Named<QTabWidget>(modelTab, "modelImplantPinTab");
  (new QVBoxLayout(modelTab))->addWidget(modelImplantPinTab);
  ToolPage(modelImplantPinTab, "tab_5", "groupBox_14", "ImplantModel", "defaultModelImplantBtn", implantModel);
  ToolPage(modelImplantPinTab, "tab_6", "groupBox_15", "PinModel", "defaultModelPinBtn", pinModel);

  settingsWidget->setCurrentIndex(0);
  // Comes last because it writes to the tabs and buttons created above.
  retranslateUi(dialog);
}

// Sets the captions again in the current language and leaves values and selections alone, so it
// can be called while the dialog is in use. It requires a completed setupUi.
void Ui_settingsDialog::retranslateUi(QDialog* dialog) {
  // The first argument is the translation context, which must match the one in the translation
  // files. Without a match Qt returns the English source text.
  const auto tr = [](const char* text) { return QCoreApplication::translate("settingsDialog", text); };
  dialog->setWindowTitle(tr("Settings"));
  // Titles in page order. A new page needs its title at the same position here and a higher bound
  // in the loop below.
  const char* tabs[] = {"General", "3D Settings", "Implant Planning", "Implant Report", "Sleeve Settings",
                        "Model Settings"};
  for (int i = 0; i < 6; ++i) settingsWidget->setTabText(i, tr(tabs[i]));
  boldButton->setText(tr("B"));
  italicButton->setText(tr("I"));
  measureBoldButton->setText(tr("B"));
  measureItalicButton->setText(tr("I"));
  showTextCheckBox->setText(tr("show text under icons"));
  hideZappersCheckBox->setText(tr("show zapper toolbars"));
  cbWLOnMiddleButton->setText(tr("WL on middle mouse button"));
  showScreenCaptureDialog->setText(tr("show screen capture dialog"));
  alwaysShowCordinatesButton->setText(tr("Full"));
  smallCordinatesButton->setText(tr("Centered"));
  normalCoordinatesButton->setText(tr("Small"));
  hideCordinatesButton->setText(tr("Invisible"));
  changeLogoBtn->setText(tr("Change Logo Image"));
  sleeveImplantPinTab->setTabText(0, tr("Implants"));
  sleeveImplantPinTab->setTabText(1, tr("Pins"));
  modelImplantPinTab->setTabText(0, tr("Implants"));
  modelImplantPinTab->setTabText(1, tr("Pins"));
  implantSleeve.group->setTitle(tr("Implant Sleeve"));
  pinSleeve.group->setTitle(tr("Pin Sleeve"));
  implantModel.group->setTitle(tr("Implant Model"));
  pinModel.group->setTitle(tr("Pin Model"));
  // The pages are value members, so the loop goes over their addresses to reach the originals.
  for (SettingsToolPage* page : {&implantSleeve, &pinSleeve, &implantModel, &pinModel}) {
    page->newButton->setText(tr("New"));
    page->saveButton->setText(tr("Save"));
    page->saveAsButton->setText(tr("Save As..."));
    page->deleteButton->setText(tr("Delete"));
    page->defaultButton->setText(tr("Set As Default"));
  }
}

// Maps 0 to 4 to the sliders in row order and returns null for an index outside that range, such
// as -1 or 5. The table is filled from the fields on each call, so before setupUi a valid index
// gives null too.
QSlider* Ui_settingsDialog::Slider(int index) const {
  QSlider* sliders[kSliderCount] = {hqRenderSpeed, lowRenderSpeed, flyRenderSpeed, hqRaysumRenderSpeed,
                                    interactiveRaysumRenderSpeed};
  return index >= 0 && index < kSliderCount ? sliders[index] : nullptr;
}

// The same index picks the label that belongs to Slider(index), so both tables must keep the same
// order.
QLabel* Ui_settingsDialog::SliderLabel(int index) const {
  QLabel* labels[kSliderCount] = {hqRenderSpeedLbl, lowRenderSpeedLbl, flyRenderSpeedLbl, hqRaysumRenderSpeedLbl,
                                  interactiveRaysumRenderSpeedLbl};
  return index >= 0 && index < kSliderCount ? labels[index] : nullptr;
}

// Index 0 is implantColorBtn and index 10 teeth_objectColorBtn; anything outside 0 to 10 gives
// null. The order must match the lists in setupUi, or a colour would be tied to the wrong button.
TButton* Ui_settingsDialog::ColourButton(int index) const {
  TButton* buttons[kColourButtonCount] = {implantColorBtn,      nerveColorBtn,  prosthesisColorBtn,
                                          abutmentColorButton,  collisionColorButton, teethColorBtn,
                                          securityZoneColorBtn, modelColorBtn,  guidesColorBtn,
                                          sleevesColorBtn,      teeth_objectColorBtn};
  return index >= 0 && index < kColourButtonCount ? buttons[index] : nullptr;
}
