// The settings form's first four pages: "General", "3D Settings", "Implant Planning" and
// "Implant Report".

#include "Ui_settingsDialog.h"

#include "SettingsFormParts.h"
#include "TButton.h"
#include "TClickLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using settingsform::Decimal;
using settingsform::Label;
using settingsform::Named;
using settingsform::Tr;

namespace {

// Fills four tab pages that setupUi has already created, each by one Setup method that stacks
// titled group boxes in a vertical layout. Small helpers create the repeated parts, and the
// widgets that other code needs are kept in the form's members. Values set here are only the
// form's starting values, and nothing is read from or written to settings. Within a method order
// matters: a range comes before its value, and a member must be assigned before a table or list
// copies its pointer.
QGroupBox* Group(QWidget* parent, const char* name, const char* title) {
  auto* group = Named<QGroupBox>(parent, name);
  group->setTitle(Tr(title));
  return group;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
  auto* box = Named<QCheckBox>(parent, name);
  box->setText(Tr(text));
  return box;
}

// Returns a new item on each call, because a layout takes ownership of the item it is given; one
// spacer must not be added to two layouts. It grows vertically and so pushes the rows above it
// together.
QSpacerItem* VerticalSpacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

// One speed row: caption, slider, value label and "fps".
QSlider* SpeedRow(QGridLayout* grid, QWidget* parent, int row, const char* caption, const char* captionText,
                  const char* slider, int formValue, const char* valueName, QLabel** valueLabel,
                  const char* fpsName) {
  // Columns are fixed for all speed rows: caption in 0, slider across 1 and 2, value in 3, unit in
  // 4. The headings above the sliders rely on columns 1 and 2.
  grid->addWidget(Label(parent, caption, captionText), row, 0);
  auto* s = Named<QSlider>(parent, slider);
  s->setOrientation(Qt::Horizontal);
  // The range starts at 1, so a speed of zero cannot be chosen. At 0.2 frames per second a step,
  // the ends are 0.2 and 20, and a starting value of 5 means 1 frame per second.
  s->setRange(1, 100);
  s->setValue(formValue);
  grid->addWidget(s, row, 1, 1, 2);
  *valueLabel = Label(parent, valueName, "TextLabel");
  (*valueLabel)->setMaximumWidth(30);
  (*valueLabel)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label still holds its placeholder text here. Moving the slider does not change it by
  // itself; the caller gets the label through the out pointer to show the number.
  grid->addWidget(*valueLabel, row, 3);
  grid->addWidget(Label(parent, fpsName, "fps"), row, 4);
  return s;
}

// The value is set last because a spin box clamps and rounds it to the range and decimals in force
// at that moment. A starting value outside the range Decimal leaves would be changed without
// notice.
QDoubleSpinBox* MmBox(QWidget* parent, const char* name, double step, double formValue) {
  QDoubleSpinBox* box = Decimal(parent, name);
  // The suffix is display only: value() still returns the bare number, 1.5 for "1.5 mm".
  box->setSuffix(Tr(" mm"));
  box->setSingleStep(step);
  box->setValue(formValue);
  return box;
}

}  // namespace

// Builds the fonts, appearance and crosshair groups from top to bottom. Only the window and level
// boxes get a starting value; the check boxes and radio buttons are left unchecked.
void Ui_settingsDialog::SetupGeneralPage() {
  QWidget* page = settingsGeneralTab;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);

  QGroupBox* fonts = Group(page, "groupBox", "Fonts");
  layout->addWidget(fonts);
  auto* fontGrid = new QGridLayout(fonts);
  QLabel* fontLabel = Label(fonts, "label", "Font:");
  QLabel* measureLabel = Label(fonts, "label_13", "Measurement font:");
  measureLabel->setMaximumWidth(200);
  fontComboBox = Named<QFontComboBox>(fonts, "fontComboBox");
  boldButton = Named<QToolButton>(fonts, "boldButton");
  italicButton = Named<QToolButton>(fonts, "italicButton");
  fontSizeBox = Named<QSpinBox>(fonts, "fontSizeBox");
  measureFontComboBox = Named<QFontComboBox>(fonts, "measureFontComboBox");
  measureBoldButton = Named<QToolButton>(fonts, "measureBoldButton");
  measureItalicButton = Named<QToolButton>(fonts, "measureItalicButton");
  measureFontSizeBox = Named<QSpinBox>(fonts, "measureFontSizeBox");
  // Both font rows go through one table so that matching controls share a column. The pointers are
  // copied here, so every widget in it must already be created.
  QWidget* rows[2][5] = {{fontLabel, fontComboBox, boldButton, italicButton, fontSizeBox},
                         {measureLabel, measureFontComboBox, measureBoldButton, measureItalicButton, measureFontSizeBox}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 5; ++column) fontGrid->addWidget(rows[row][column], row, column);
  for (QLabel* label : {fontLabel, measureLabel}) label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Column 5 spans both rows and holds a fixed 150 pixels free to the right of the size boxes.
  fontGrid->addItem(new QSpacerItem(150, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 5, 2, 1);
  for (QSpinBox* box : {fontSizeBox, measureFontSizeBox}) {
    // A size outside 10 to 25 is clamped when it is shown: 8 appears as 10, and reading the box
    // back then gives 10.
    box->setRange(10, 25);
    box->setMaximumWidth(50);
  }
  for (QToolButton* b : {boldButton, italicButton, measureBoldButton, measureItalicButton}) b->setMinimumSize(25, 25);
  // The font is copied, changed and set again, since font() gives no way to edit it in place. The
  // weight 75 is QFont::Bold, so the button shows its letter in the style it stands for.
  for (QToolButton* b : {boldButton, measureBoldButton}) {
    QFont f = b->font();
    f.setWeight(75);
    b->setFont(f);
    b->setText(Tr("B"));
  }
  for (QToolButton* b : {italicButton, measureItalicButton}) {
    QFont f = b->font();
    f.setItalic(true);
    b->setFont(f);
    b->setText(Tr("I"));
  }

  QGroupBox* appearance = Group(page, "groupBox_10", "Appearance");
  layout->addWidget(appearance);
  auto* grid = new QGridLayout(appearance);
  grid->setVerticalSpacing(9);
  showTextCheckBox = Check(appearance, "showTextCheckBox", "show text under icons");
  // The member name says hide, but the text says show: a checked box means the zapper toolbars are
  // visible. Code that reads it must not invert the value.
  hideZappersCheckBox = Check(appearance, "hideZappersCheckBox", "show zapper toolbars");
  cbWLOnMiddleButton = Check(appearance, "cbWLOnMiddleButton", "WL on middle mouse button");
  show3DinCPR = Check(appearance, "show3DinCPR", "show 3D window in CPR mode");
  show3Dstartup = Check(appearance, "show3Dstartup", "show 3D when program starts");
  showScreenCaptureDialog = Check(appearance, "showScreenCaptureDialog", "show screen capture dialog");
  // The left switches start in column 0 and the right ones in column 3. The expanding spacer in
  // column 2 keeps the two blocks apart when the dialog widens.
  grid->addWidget(showTextCheckBox, 0, 0, 1, 2);
  grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
  grid->addWidget(show3DinCPR, 0, 3, 1, 5);
  grid->addWidget(hideZappersCheckBox, 1, 0, 1, 2);
  grid->addWidget(show3Dstartup, 1, 3, 1, 5);
  grid->addWidget(cbWLOnMiddleButton, 2, 0, 1, 3);
  grid->addWidget(showScreenCaptureDialog, 2, 3, 1, 5);
  // The selector is created without items; they have to be added before a choice can be shown.
  cmbDefaultWLType = Named<QComboBox>(appearance, "cmbDefaultWLType");
  cmbDefaultWLType->setMinimumWidth(150);
  grid->addWidget(cmbDefaultWLType, 3, 0);
  grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 1, 1, 2);
  QLabel* ww = Label(appearance, "label_14", "WW:");
  ww->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(ww, 3, 3);
  edtWW = Named<QSpinBox>(appearance, "edtWW");
  grid->addWidget(edtWW, 3, 4);
  QLabel* wl = Label(appearance, "label_15", "WL:");
  wl->setAlignment(Qt::AlignCenter);
  grid->addWidget(wl, 3, 5);
  edtWL = Named<QSpinBox>(appearance, "edtWL");
  grid->addWidget(edtWL, 3, 6);
  // The range must be widened before the values are set. A QSpinBox starts with 0 to 99, so 4000
  // and 1000 would both be cut to 99. The negative half lets a level below zero be entered.
  for (QSpinBox* box : {edtWW, edtWL}) box->setRange(-10000, 10000);
  edtWW->setValue(4000);
  edtWL->setValue(1000);

  QGroupBox* crosshair = Group(page, "groupBox_2", "Crosshair type");
  layout->addWidget(crosshair);
  auto* crosshairLayout = new QVBoxLayout(crosshair);
  auto* radioRow = new QHBoxLayout();
  // All four radio buttons have the crosshair group as parent, which makes them exclusive:
  // checking one unchecks the others. Giving one another parent would break that.
  alwaysShowCordinatesButton = Named<QRadioButton>(crosshair, "alwaysShowCordinatesButton");
  smallCordinatesButton = Named<QRadioButton>(crosshair, "smallCordinatesButton");
  normalCoordinatesButton = Named<QRadioButton>(crosshair, "normalCoordinatesButton");
  hideCordinatesButton = Named<QRadioButton>(crosshair, "hideCordinatesButton");
  // Texts and member names do not line up: smallCordinatesButton is "Centered" and
  // normalCoordinatesButton is "Small". Go by the text when mapping a button to a crosshair type.
  alwaysShowCordinatesButton->setText(Tr("Full"));
  smallCordinatesButton->setText(Tr("Centered"));
  normalCoordinatesButton->setText(Tr("Small"));
  hideCordinatesButton->setText(Tr("Invisible"));
  for (QRadioButton* b : {alwaysShowCordinatesButton, smallCordinatesButton, normalCoordinatesButton, hideCordinatesButton})
    radioRow->addWidget(b);
  crosshairLayout->addLayout(radioRow);
  crosshairLayout->addItem(VerticalSpacer());
}

// Both groups use SpeedRow, which creates slider and label together, returns the slider and stores
// the label through the address passed in. Sliders start at 1 for the high quality rows, 5 for the
// interactive ones and 10 for fly.
void Ui_settingsDialog::Setup3DPage() {
  QWidget* page = settings3DTab;
  auto* layout = new QVBoxLayout(page);

  QGroupBox* image = Group(page, "groupBox_4", "3D Image");
  layout->addWidget(image);
  auto* grid = new QGridLayout(image);
  grid->setVerticalSpacing(9);
  // The headings sit over the two columns the sliders span, so the left end reads as high quality.
  // That fits the scale: position 1 is the lowest frame rate and leaves the most time for each
  // picture.
  grid->addWidget(Label(image, "label_16", "High Quality(slower)"), 0, 1, Qt::AlignLeft);
  grid->addWidget(Label(image, "label_17", "Low Quality(faster)"), 0, 2, Qt::AlignRight);
  hqRenderSpeed = SpeedRow(grid, image, 1, "label_3", "High quality \nrendering speed", "hqRenderSpeed", 1,
                           "hqRenderSpeedLbl", &hqRenderSpeedLbl, "label_8");
  lowRenderSpeed = SpeedRow(grid, image, 2, "label_4", "Interactive rendering \nspeed", "lowRenderSpeed", 5,
                            "lowRenderSpeedLbl", &lowRenderSpeedLbl, "label_9");
  flyRenderSpeed = SpeedRow(grid, image, 3, "label_5", "Fly/Perspective \nrendering speed", "flyRenderSpeed", 10,
                            "flyRenderSpeedLbl", &flyRenderSpeedLbl, "label_10");
  // SpeedRow does not return its caption label, so it is fetched from the grid cell. A minimum
  // width on this one label widens the whole caption column, and so lines up all three rows.
  if (QLayoutItem* caption = grid->itemAtPosition(1, 0))
    if (QWidget* w = caption->widget()) w->setMinimumWidth(125);
  useHDrender = Check(image, "useHDrender", "Use hardware rendering (requires restart)");
  redBlueStereoRendering = Check(image, "redBlueStereoRendering", "Red/Blue Stereo Rendering");
  grid->addWidget(useHDrender, 4, 0, 1, 2);
  grid->addWidget(redBlueStereoRendering, 4, 2, 1, 3);

  QGroupBox* raysum = Group(page, "groupBox_5", "2D Raysum/MIP Images");
  layout->addWidget(raysum);
  auto* raysumGrid = new QGridLayout(raysum);
  raysumGrid->setVerticalSpacing(12);
  // Here the two headings share one nested row across columns 1 and 2. The grid starts at row 1,
  // and the empty row 0 takes no part in the arrangement.
  auto* captions = new QHBoxLayout();
  captions->addWidget(Label(raysum, "label_20", "High Quality(slower)"));
  QLabel* low = Label(raysum, "label_19", "Low Quality(faster)");
  low->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  captions->addWidget(low);
  raysumGrid->addLayout(captions, 1, 1, 1, 2);
  hqRaysumRenderSpeed = SpeedRow(raysumGrid, raysum, 2, "label_6", "Hight quality rendering\nspeed for 2D Raysum/MIP",
                                 "hqRaysumRenderSpeed", 1, "hqRaysumRenderSpeedLbl", &hqRaysumRenderSpeedLbl,
                                 "label_11");
  interactiveRaysumRenderSpeed =
      SpeedRow(raysumGrid, raysum, 3, "label_7", "Interactive rendering\nspeed for 2D Raysum/MIP",
               "interactiveRaysumRenderSpeed", 5, "interactiveRaysumRenderSpeedLbl", &interactiveRaysumRenderSpeedLbl,
               "label_12");
  layout->addItem(VerticalSpacer());
}

// Creates the planning controls first, then places them through a table of cells; the switches and
// colour buttons are placed by index arithmetic instead. Adding a control to one of those lists
// moves the ones after it.
void Ui_settingsDialog::SetupImplantPage() {
  QWidget* page = implantTab;
  auto* layout = new QVBoxLayout(page);
  // Three groups share the page's fixed height: tight spacing keeps every row readable.
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);

  QGroupBox* planning = Group(page, "groupBox_6", "Implant planning");
  layout->addWidget(planning);
  auto* grid = new QGridLayout(planning);
  // contentsMargins() returns a copy, so the changed margins must be set again. Only left and top
  // change; right and bottom keep the style's values.
  QMargins margins = grid->contentsMargins();
  margins.setLeft(9);
  margins.setTop(9);
  grid->setContentsMargins(margins);
  // Stretch factors are relative weights, not pixels or percent: the two control columns weigh 35
  // each out of 95, and the captions 10 and 15.
  const int stretches[4] = {10, 35, 15, 35};
  for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, stretches[c]);
  // Step and starting value are the last two arguments: the step value box moves by 0.5 from 0.5,
  // the cross section box by 1 from 40.
  implantStepValueSetting = MmBox(planning, "implantStepValueSetting", 0.5, 0.5);
  crossSectionSize = MmBox(planning, "crossSectionSize", 1.0, 40);
  edtSecurityZone = MmBox(planning, "edtSecurityZone", 0.5, 1.5);
  minDistanceFromNerve = MmBox(planning, "minDistanceFromNerve", 1.0, 40);
  edtCenterlineThicknessTop = MmBox(planning, "edtCenterlineThicknessTop", 1.0, 0);
  edtCenterlineThickness = MmBox(planning, "edtCenterlineThickness", 1.0, 40);
  edtCenterlineThickness->setMaximumWidth(100);
  edtAbtHeight = MmBox(planning, "edtAbtHeight", 0.5, 0);
  edtAbtConeHeight = MmBox(planning, "edtAbtConeHeight", 0.5, 0);
  // These check boxes carry no text of their own, because their captions are separate labels in
  // the column to the left. That is why they are not made with Check.
  chkShowSecurityZone = Named<QCheckBox>(planning, "chkShowSecurityZone");
  enableNerveWarning = Named<QCheckBox>(planning, "enableNerveWarning");
  autoCreateAbutments = Named<QCheckBox>(planning, "autoCreateAbutments");
  oneClickImplantCreate = Named<QCheckBox>(planning, "oneClickImplantCreate");
  sldSecurityZone = Named<QSlider>(planning, "sldSecurityZone");
  sldSecurityZone->setOrientation(Qt::Horizontal);
  // Position 0 cannot be reached; the lowest value the slider gives is 1.
  sldSecurityZone->setRange(1, 100);
  sldSecurityZone->setTickPosition(QSlider::NoTicks);
  // Made ahead of the table because it needs word wrap, which a label created inside the table
  // could not be given there.
  QLabel* nerveLabel = Label(planning, "label_36", "Minimum Distance From Nerve:");
  nerveLabel->setWordWrap(true);
  // The table copies pointers, so the controls above must exist before it is initialised. Its
  // Label calls create the captions as the table is built, already as children of the group.
  struct Cell {
    int row, column;
    QWidget* widget;
  } const cells[] = {
      {0, 0, Label(planning, "label_27", "Implant step value:")},
      {0, 1, implantStepValueSetting},
      {0, 2, Label(planning, "label_28", "Cross Section Size:")},
      {0, 3, crossSectionSize},
      {1, 0, Label(planning, "label_21", "Implant Security Zone:")},
      {1, 1, edtSecurityZone},
      {1, 2, Label(planning, "label_22", "Show Security Zone:")},
      {1, 3, chkShowSecurityZone},
      {2, 0, Label(planning, "label_23", "Security Zone Transparency:")},
      {2, 1, sldSecurityZone},
      {3, 0, nerveLabel},
      {3, 1, minDistanceFromNerve},
      {3, 2, Label(planning, "label_2", "Enable Nerve Warning:")},
      {3, 3, enableNerveWarning},
      {4, 0, Label(planning, "label_37", "Top Centerline size on 3D:")},
      {4, 1, edtCenterlineThicknessTop},
      {4, 2, Label(planning, "label_38", "Bottom Centerline size on 3D:")},
      {4, 3, edtCenterlineThickness},
      {5, 0, Label(planning, "label_57", "Default Abutment Height:")},
      {5, 1, edtAbtHeight},
      {5, 2, Label(planning, "label_59", "Default Abutment Cone Height:")},
      {5, 3, edtAbtConeHeight},
      {6, 0, Label(planning, "label_69", "Auto Create Abutments")},
      {6, 1, autoCreateAbutments},
      {6, 2, Label(planning, "label_70", "One Click Implant Create")},
      {6, 3, oneClickImplantCreate},
  };
  // Placement depends only on the row and column in each entry, not on table order. Row 2 fills
  // just its first two columns.
  for (const Cell& cell : cells) grid->addWidget(cell.widget, cell.row, cell.column);
  grid->setVerticalSpacing(2);

  QGroupBox* appearance = Group(page, "groupBox_8", "Appearance");
  layout->addWidget(appearance);
  auto* switches = new QGridLayout(appearance);
  showImplantSteps = Check(appearance, "showImplantSteps", "show implant step buttons");
  showCPRScoutPlane = Check(appearance, "showCPRScoutPlane", "show CPR Scout Plane");
  showAxialScoutPlane = Check(appearance, "showAxialScoutPlane", "show Axial Scout Plane");
  fixCSToPanoCurve = Check(appearance, "fixCSToPanoCurve", "fix Cross-sections to Pano curve");
  useUSStyleToothMap = Check(appearance, "useUSStyleToothMap", "use US style tooth chart");
  showImplantPreview = Check(appearance, "showImplantPreview", "show implant preview");
  showBLAngle = Check(appearance, "showBLAngle", "show BL angle");
  QWidget* switchCells[7] = {showImplantSteps, showCPRScoutPlane,  showAxialScoutPlane, fixCSToPanoCurve,
                             useUSStyleToothMap, showImplantPreview, showBLAngle};
  // Three switches to a row, filled left to right: index 5 lands in row 1, column 2, and index 6
  // starts row 2.
  for (int i = 0; i < 7; ++i) switches->addWidget(switchCells[i], i / 3, i % 3);
  switches->setVerticalSpacing(2);
  switches->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0);

  QGroupBox* colours = Group(page, "groupBox_7", "Default colors");
  layout->addWidget(colours);
  auto* colourGrid = new QGridLayout(colours);
  // Each row ties an object name to the member that receives the button. The order must match
  // ColourButton, whose index selects by position. Raising kColourButtonCount without adding a row
  // would leave a null slot, and the loop below would write through it.
  struct Swatch {
    const char* button;
    TButton** slot;
    const char* label;
    const char* text;
  } const swatches[kColourButtonCount] = {
      {"implantColorBtn", &implantColorBtn, "label_31", "implant color"},
      {"nerveColorBtn", &nerveColorBtn, "label_32", "nerves color"},
      {"prosthesisColorBtn", &prosthesisColorBtn, "label_29", "prosthesis scan STL color"},
      {"abutmentColorButton", &abutmentColorButton, "label_34", "abutment color"},
      {"collisionColorButton", &collisionColorButton, "label_35", "collision color"},
      {"teethColorBtn", &teethColorBtn, "label_30", "teeth scan STL color"},
      {"securityZoneColorBtn", &securityZoneColorBtn, "label_33", "security zone color"},
      {"modelColorBtn", &modelColorBtn, "label_51", "model tools color"},
      {"guidesColorBtn", &guidesColorBtn, "label_53", "guides color"},
      {"sleevesColorBtn", &sleevesColorBtn, "label_54", "sleeves color"},
      {"teeth_objectColorBtn", &teeth_objectColorBtn, "label_60", "teeth color"},
  };
  // Each swatch takes two grid columns, button then label, three swatches to a row. Index 7 goes
  // to row 2, with its button in column 2 and its label in column 3.
  for (int i = 0; i < kColourButtonCount; ++i) {
    TButton* button = Named<TButton>(colours, swatches[i].button);
    button->setMinimumSize(25, 25);
    // The teeth button keeps the button's own icon size.
    if (i != kColourButtonCount - 1) button->setIconSize(QSize(20, 20));
    colourGrid->addWidget(button, i / 3, 2 * (i % 3));
    colourGrid->addWidget(Label(colours, swatches[i].label, swatches[i].text), i / 3, 2 * (i % 3) + 1);
    *swatches[i].slot = button;
  }
  // Must follow the loop, since implantColorBtn is null until its slot is written there.
  implantColorBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
  implantColorBtn->setAutoRaise(false);
  colourGrid->setVerticalSpacing(2);
  // Eleven swatches fill rows 0 to 3, so row 4 is the first free one. The spacer asks for no
  // height of its own.
  colourGrid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 4, 0);
}

// Places the names and font size in rows 0 to 2 of one grid and the logo button and picture in row
// 4. The logo label gets its frame and size policy here, but no picture.
void Ui_settingsDialog::SetupReportPage() {
  QWidget* page = logoTab;
  auto* layout = new QVBoxLayout(page);
  QGroupBox* report = Group(page, "groupBox_9", "Implant Report settings");
  layout->addWidget(report);
  auto* outer = new QHBoxLayout(report);
  outer->setSpacing(6);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(6);
  outer->addLayout(grid);
  defaultDoctor = Named<QLineEdit>(report, "defaultDoctor");
  defaultPatient = Named<QLineEdit>(report, "defaultPatient");
  reportFontSize = Named<QSpinBox>(report, "reportFontSize");
  // The box accepts 0 as well, so code that uses the base size has to expect it.
  reportFontSize->setRange(0, 99);
  // The fixed policy keeps the box at its natural size while the name fields, which span columns 1
  // and 2, take the extra width.
  reportFontSize->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  grid->addWidget(Label(report, "label_24", "Doctor name:"), 0, 0);
  grid->addWidget(defaultDoctor, 0, 1, 1, 2);
  grid->addWidget(Label(report, "label_25", "Default patient name:"), 1, 0);
  grid->addWidget(defaultPatient, 1, 1, 1, 2);
  grid->addWidget(Label(report, "label_18", "Base font size:"), 2, 0);
  grid->addWidget(reportFontSize, 2, 1);
  auto* logoColumn = new QVBoxLayout();
  changeLogoBtn = Named<QPushButton>(report, "changeLogoBtn");
  changeLogoBtn->setText(Tr("Change Logo Image"));
  changeLogoBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  logoColumn->addWidget(changeLogoBtn);
  // The spacer keeps the button at the top of its cell, because row 4 grows with the logo beside
  // it.
  logoColumn->addItem(VerticalSpacer());
  grid->addLayout(logoColumn, 4, 0);
  logoLabel = Named<TClickLabel>(report, "logoLabel");
  logoLabel->setFrameShape(QFrame::Panel);
  // Expanding both ways gives the logo the room left over by the fixed controls.
  logoLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  grid->addWidget(logoLabel, 4, 1);
  // An empty layout holds column 2 beside rows 3 and 4; the grid takes ownership of it.
  grid->addLayout(new QVBoxLayout(), 3, 2, 2, 1);
}
