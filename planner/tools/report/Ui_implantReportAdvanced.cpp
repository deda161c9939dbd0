/*
 * Builds the five-tab settings dialog of the implant report, with a progress bar and the OK and
 * Cancel buttons below the tabs. setupUi makes the tab widget first, since the tab methods add
 * their pages to it, and calls retranslateUi once all widgets exist. Widgets and texts are matched
 * by position: tab numbers, and the label arrays whose order is repeated in retranslateUi, so a
 * change to one side needs the same change on the other. The radio buttons get their meaning from
 * button groups, one for each question. No signals are connected here.
 */
#include "Ui_implantReportAdvanced.h"

#include "FormNaming.h"
#include "TButton.h"
#include "TClickLabel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using reportforms::Named;

// font() gives a read-only reference, so the font is copied, made bold and set back; family and
// size stay those of the parent's style.
QLabel* BoldLabel(QWidget* parent, const char* name) {
  auto* label = Named(new QLabel(parent), name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// Radio buttons with the same parent exclude each other by default. The group limits that to its
// own members, which is what lets several questions share one tab page.
QRadioButton* Radio(QWidget* parent, QButtonGroup* group, const char* name) {
  auto* button = Named(new QRadioButton(parent), name);
  group->addButton(button);
  return button;
}

// The group is a plain QObject that shows nothing; the parent owns it, and the buttons in it still
// have to be placed in a layout.
QButtonGroup* Group(QWidget* parent, const char* name) {
  auto* group = Named(new QButtonGroup(parent), name);
  group->setExclusive(true);
  return group;
}

}  // namespace

void Ui_implantReportAdvanced::setupUi(QDialog* dialog) {
  // A name the caller has already given the dialog is kept.
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("implantReportAdvanced"));
  dialog->setFixedSize(kWidth, kHeight);
  verticalLayout = Named(new QVBoxLayout(dialog), "verticalLayout");
  tabWidget = Named(new QTabWidget(dialog), "tabWidget");
  verticalLayout->addWidget(tabWidget);
  // The order of these five calls is the order of the tabs, and retranslateUi sets the titles by
  // index 0 to 4. Moving or inserting a tab means renumbering there.
  SetupGeneralTab();
  SetupPlanningTab();
  SetupOverviewTab();
  SetupDetailsTab();
  SetupLogoTab();

  progressBar = Named(new QProgressBar(dialog), "progressBar");
  progressBar->setValue(0);
  progressBar->setAlignment(Qt::AlignCenter);
  verticalLayout->addWidget(progressBar);
  // Made without a parent; addLayout below hands it to verticalLayout, and with it the ownership.
  hboxLayout = Named(new QHBoxLayout(), "hboxLayout");
  hboxLayout->addStretch(1);
  okButton = Named(new QPushButton(dialog), "okButton");
  cancelButton = Named(new QPushButton(dialog), "cancelButton");
  hboxLayout->addWidget(okButton);
  hboxLayout->addWidget(cancelButton);
  verticalLayout->addLayout(hboxLayout);
  // Needs all widgets above, since it goes through the member pointers without testing them.
  retranslateUi(dialog);
  tabWidget->setCurrentIndex(0);
}

void Ui_implantReportAdvanced::SetupGeneralTab() {
  // The page is made without a parent because addTab takes it over. Its title stays empty until
  // retranslateUi, as with the other tabs.
  generalTab = Named(new QWidget(), "generalTab");
  tabWidget->addTab(generalTab, QString());
  auto* column = new QVBoxLayout(generalTab);
  gridLayout = Named(new QGridLayout(), "gridLayout");
  patientInfoLabel = BoldLabel(generalTab, "label");
  examInfoLabel = BoldLabel(generalTab, "label_2");
  gridLayout->addWidget(patientInfoLabel, 0, 0, 1, 2);
  gridLayout->addWidget(examInfoLabel, 0, 2, 1, 3);
  // The addresses of the members let one loop create all eleven fields. fields, names and the
  // general array in retranslateUi run in the same order; an entry moved in one of them puts the
  // wrong name or label on a field.
  QLineEdit** fields[11] = {&nameTxt,     &dobTxt,        &physicianTxt,   &drugThTxt,
                            &genHealthTxt, &examDateTxt,  &imagesTxt,      &sliceThickTxt,
                            &descriptionTxt, &projectNameTxt, &lastModifiedTxt};
  const char* names[11] = {"nameTxt",   "dobTxt",        "physicianTxt",   "drugThTxt",
                           "genHealthTxt", "examDateTxt", "imagesTxt",      "sliceThickTxt",
                           "descriptionTxt", "projectNameTxt", "lastModifiedTxt"};
  for (int i = 0; i < 11; ++i) {
    *fields[i] = Named(new QLineEdit(generalTab), names[i]);
    // The first five fields go to the left pair of columns and the other six to the right, below
    // the headings in row 0. So i = 4 lands in row 5, columns 0 and 1; i = 5 in row 1, columns 2
    // and 3; i = 10 in row 6.
    generalLabels[i] = new QLabel(generalTab);
    const bool left = i < 5;
    const int row = left ? i + 1 : i - 4;
    gridLayout->addWidget(generalLabels[i], row, left ? 0 : 2);
    gridLayout->addWidget(*fields[i], row, left ? 1 : 3);
  }
  // The stretch factors share the height 60 to 40 between the fields and the style settings, with
  // a last share of 1 for the empty space below.
  column->addLayout(gridLayout, 60);

  gridLayout_10 = Named(new QGridLayout(), "gridLayout_10");
  styleSettingsLabel = BoldLabel(generalTab, "label_style");
  gridLayout_10->addWidget(styleSettingsLabel, 0, 0, 1, 2);
  // Taking the pointer by reference stores the new label in the array; a copy would leave the
  // elements unset.
  for (QLabel*& label : styleLabels) label = new QLabel(generalTab);
  back3DColorBtn = Named(new TButton(generalTab), "back3DColorBtn");
  fontColorBtn = Named(new TButton(generalTab), "fontColorBtn");
  for (TButton* button : {back3DColorBtn, fontColorBtn}) button->setMinimumSize(25, 25);
  templateCombo = Named(new QComboBox(generalTab), "templateCombo");
  templateCombo->setMinimumSize(300, 32);
  fontSizeBtn = Named(new QSpinBox(generalTab), "fontSizeBtn");
  // The range comes before the value: a spin box clamps what it is given, so a font size outside 6
  // to 30 ends at the nearer limit.
  fontSizeBtn->setRange(6, 30);
  fontSizeBtn->setSingleStep(1);
  fontSizeBtn->setValue(10);
  sldZoom3D = Named(new QSlider(Qt::Horizontal, generalTab), "sldZoom3D");
  sldZoom3D->setRange(0, 100);
  sldZoom3D->setValue(50);
  // Label indices run row by row: 0 and 1 in row 1, 2 and 3 in row 2, 4 in row 3. The style array
  // in retranslateUi follows the same order. The zoom slider spans the three columns beside its
  // label.
  gridLayout_10->addWidget(styleLabels[0], 1, 0);
  gridLayout_10->addWidget(back3DColorBtn, 1, 1, Qt::AlignLeft);
  gridLayout_10->addWidget(styleLabels[1], 1, 2);
  gridLayout_10->addWidget(templateCombo, 1, 3);
  gridLayout_10->addWidget(styleLabels[2], 2, 0);
  gridLayout_10->addWidget(fontColorBtn, 2, 1, Qt::AlignLeft);
  gridLayout_10->addWidget(styleLabels[3], 2, 2);
  gridLayout_10->addWidget(fontSizeBtn, 2, 3);
  gridLayout_10->addWidget(styleLabels[4], 3, 0);
  gridLayout_10->addWidget(sldZoom3D, 3, 1, 1, 3);
  column->addLayout(gridLayout_10, 40);
  column->addStretch(1);
}

// Fills the "Planning Information" page, whose member is tab; planningTab is the "Planning
// Overview" page. Rows 1 to 3 are text fields, 4 to 10 radio choices, and 12 the button that saves
// the defaults.
void Ui_implantReportAdvanced::SetupPlanningTab() {
  tab = Named(new QWidget(), "tab");
  tabWidget->addTab(tab, QString());
  gridLayout_2 = Named(new QGridLayout(tab), "gridLayout_2");
  for (QLabel*& label : planningLabels) label = new QLabel(tab);
  // A second name for planningLabels[7], not another label; its text comes with the others from
  // the loop in retranslateUi.
  lblSinus = Named(planningLabels[7], "lblSinus");
  implantTypeTxt = Named(new QLineEdit(tab), "implantTypeTxt");
  noOfImplantsTxt = Named(new QLineEdit(tab), "noOfImplantsTxt");
  // Disabled for typing, yet code can still set its text.
  noOfImplantsTxt->setEnabled(false);
  edtInstrumentation = Named(new QLineEdit(tab), "edtInstrumentation");
  gridLayout_2->addWidget(planningLabels[0], 1, 0);
  gridLayout_2->addWidget(implantTypeTxt, 1, 1);
  gridLayout_2->addWidget(planningLabels[1], 2, 0);
  gridLayout_2->addWidget(noOfImplantsTxt, 2, 1);
  gridLayout_2->addWidget(planningLabels[2], 3, 0);
  gridLayout_2->addWidget(edtInstrumentation, 3, 1);

  // One row of choices: the buttons two a row in a grid of their own.
  const auto choices = [this](int row, QLabel* label, std::initializer_list<QRadioButton*> buttons) {
    // k counts the buttons, with k / 2 as row and k % 2 as column. Four buttons fill (0,0), (0,1),
    // (1,0), (1,1); of three, the last stands alone at (1,0).
    auto* grid = new QGridLayout();
    int k = 0;
    for (QRadioButton* button : buttons) {
      grid->addWidget(button, k / 2, k % 2);
      ++k;
    }
    // Aligned to the top, so the label stays beside the first row of buttons when there are two.
    gridLayout_2->addWidget(label, row, 0, Qt::AlignTop);
    gridLayout_2->addLayout(grid, row, 1);
  };
  buttonGroup = Group(tab, "buttonGroup");
  immediateLoadYesBtn = Radio(tab, buttonGroup, "immediateLoadYesBtn");
  immediateLoadNoBtn = Radio(tab, buttonGroup, "immediateLoadNoBtn");
  immediateLoadEvalBtn = Radio(tab, buttonGroup, "immediateLoadEvalBtn");
  choices(4, planningLabels[3], {immediateLoadYesBtn, immediateLoadNoBtn, immediateLoadEvalBtn});
  buttonGroup_2 = Group(tab, "buttonGroup_2");
  typeOfGuideTeethBtn = Radio(tab, buttonGroup_2, "typeOfGuideTeethBtn");
  typeOfGuideMucosaBtn = Radio(tab, buttonGroup_2, "typeOfGuideMucosaBtn");
  typeOfGuideBoneBtn = Radio(tab, buttonGroup_2, "typeOfGuideBoneBtn");
  typeOfGuideCustomBtn = Radio(tab, buttonGroup_2, "typeOfGuideCustomBtn");
  choices(5, planningLabels[4], {typeOfGuideTeethBtn, typeOfGuideMucosaBtn, typeOfGuideBoneBtn, typeOfGuideCustomBtn});
  buttonGroup_3 = Group(tab, "buttonGroup_3");
  typeOfFixationVestibular = Radio(tab, buttonGroup_3, "typeOfFixationVestibular");
  typeOfFixationScrews = Radio(tab, buttonGroup_3, "typeOfFixationScrews");
  typeOfFixationOther = Radio(tab, buttonGroup_3, "typeOfFixationOther");
  typeOfFixationNone = Radio(tab, buttonGroup_3, "typeOfFixationNone");
  choices(6, planningLabels[5],
          {typeOfFixationVestibular, typeOfFixationScrews, typeOfFixationOther, typeOfFixationNone});
  buttonGroup_4 = Group(tab, "buttonGroup_4");
  boneRegenerateYesBtn = Radio(tab, buttonGroup_4, "boneRegenerateYesBtn");
  boneRegenerateNoBtn = Radio(tab, buttonGroup_4, "boneRegenerateNoBtn");
  choices(7, planningLabels[6], {boneRegenerateYesBtn, boneRegenerateNoBtn});
  // buttonGroup_5 is on the details page, hence the gap in the numbering here.
  buttonGroup_6 = Group(tab, "buttonGroup_6");
  flaplessYesBtn = Radio(tab, buttonGroup_6, "flaplessYesBtn");
  flaplessNoBtn = Radio(tab, buttonGroup_6, "flaplessNoBtn");
  // The label index is not the row from here on: flapless takes label 8 in row 8, sinus label 7 in
  // row 9. retranslateUi fills the texts by label index, not by row.
  choices(8, planningLabels[8], {flaplessYesBtn, flaplessNoBtn});
  buttonGroup_7 = Group(tab, "buttonGroup_7");
  rbtSinusGraftYes = Radio(tab, buttonGroup_7, "rbtSinusGraftYes");
  rbtSinusGraftNo = Radio(tab, buttonGroup_7, "rbtSinusGraftNo");
  choices(9, lblSinus, {rbtSinusGraftYes, rbtSinusGraftNo});
  buttonGroup_8 = Group(tab, "buttonGroup_8");
  rbtNasalGraftYes = Radio(tab, buttonGroup_8, "rbtNasalGraftYes");
  rbtNasalGraftNo = Radio(tab, buttonGroup_8, "rbtNasalGraftNo");
  // This label has no member and no place in planningLabels. retranslateUi finds it by its object
  // name, so the name has to be the same in both places.
  auto* nasalLabel = new QLabel(tab);
  nasalLabel->setObjectName(QStringLiteral("lblNasal"));
  planningLabels[8]->setObjectName(QStringLiteral("lblFlapless"));
  choices(10, nasalLabel, {rbtNasalGraftYes, rbtNasalGraftNo});
  // The empty row 11 takes the spare height, which holds the choices together at the top and the
  // save button at the bottom.
  gridLayout_2->setRowStretch(11, 1);
  saveDefaultsBtn = Named(new QPushButton(tab), "saveDefaultsBtn");
  gridLayout_2->addWidget(saveDefaultsBtn, 12, 0);

  // An exclusive group starts with no button checked, and checkedButton() would then be null.
  // Checking the first button of the seven groups gives each question an answer from the start.
  for (QRadioButton* checked : {immediateLoadYesBtn, typeOfGuideTeethBtn, typeOfFixationVestibular,
                                boneRegenerateYesBtn, flaplessYesBtn, rbtSinusGraftYes, rbtNasalGraftYes})
    checked->setChecked(true);
}

// Fills the "Planning Overview" page: one plain text field for notes under a bold heading. The
// field is in the last row and takes the height that is left.
void Ui_implantReportAdvanced::SetupOverviewTab() {
  planningTab = Named(new QWidget(), "planningTab");
  tabWidget->addTab(planningTab, QString());
  gridLayout_3 = Named(new QGridLayout(planningTab), "gridLayout_3");
  notesLabel = BoldLabel(planningTab, "notesLabel");
  planningOverviewText = Named(new QPlainTextEdit(planningTab), "planningOverviewText");
  gridLayout_3->addWidget(notesLabel, 0, 0);
  gridLayout_3->addWidget(planningOverviewText, 1, 0);
}

void Ui_implantReportAdvanced::SetupDetailsTab() {
  detailsTab = Named(new QWidget(), "detailsTab");
  tabWidget->addTab(detailsTab, QString());
  gridLayout_7 = Named(new QGridLayout(detailsTab), "gridLayout_7");
  detailsHint = Named(new QLabel(detailsTab), "detailsHint");
  // The hint is two long sentences; without wrapping, the label would ask for their full width in
  // a dialog of fixed size.
  detailsHint->setWordWrap(true);
  gridLayout_7->addWidget(detailsHint, 0, 0, 1, 2);
  widget = Named(new QWidget(detailsTab), "widget");
  // The QWidget selector also matches the widgets inside, so the two holders, and whatever is put
  // into them, get the black background unless they have a style of their own.
  widget->setStyleSheet(QStringLiteral("QWidget { background-color: black; }"));
  widget->setAttribute(Qt::WA_StyledBackground, true);
  auto* charts = new QVBoxLayout(widget);
  // Both holders are empty here. Their layouts are kept as members so that the jaw maps can be
  // added later, the upper one above the lower.
  maxillaWidgetHolder = Named(new QWidget(widget), "maxillaWidgetHolder");
  maxillaLayout = Named(new QVBoxLayout(maxillaWidgetHolder), "maxillaLayout");
  mandibleWidgetHolder = Named(new QWidget(widget), "mandibleWidgetHolder");
  mandibleLayout = Named(new QVBoxLayout(mandibleWidgetHolder), "mandibleLayout");
  charts->addWidget(maxillaWidgetHolder);
  charts->addWidget(mandibleWidgetHolder);
  // Spans rows 1 to 7 of column 0, beside the notes, the save row and the density choices in
  // column 1. Another row at the right needs a larger span for the panel to reach the bottom.
  gridLayout_7->addWidget(widget, 1, 0, 7, 1);
  detailsNotesLabel = BoldLabel(detailsTab, "detailsNotesLabel");
  gridLayout_7->addWidget(detailsNotesLabel, 1, 1);
  implantDetailsText = Named(new QPlainTextEdit(detailsTab), "implantDetailsText");
  gridLayout_7->addWidget(implantDetailsText, 2, 1);
  widget_2 = Named(new QWidget(detailsTab), "widget_2");
  // A row of its own inside widget_2, so the stretch can push the save button to the right edge of
  // the notes.
  auto* saveRow = new QHBoxLayout(widget_2);
  saveCommentButton = Named(new QToolButton(widget_2), "saveCommentButton");
  saveRow->addStretch(1);
  saveRow->addWidget(saveCommentButton);
  gridLayout_7->addWidget(widget_2, 4, 1);
  densityLabel = Named(new QLabel(detailsTab), "densityLabel");
  gridLayout_7->addWidget(densityLabel, 5, 1);
  buttonGroup_5 = Group(detailsTab, "buttonGroup_5");
  insideImplVolume = Radio(detailsTab, buttonGroup_5, "insideImplVolume");
  outsideImplVolume = Radio(detailsTab, buttonGroup_5, "outsideImplVolume");
  // As on the planning page, one button is checked at once so that the group has an answer from
  // the start.
  insideImplVolume->setChecked(true);
  gridLayout_7->addWidget(insideImplVolume, 6, 1);
  gridLayout_7->addWidget(outsideImplVolume, 7, 1);
  // Spare width goes to the notes column; the black panel keeps the width its content asks for.
  gridLayout_7->setColumnStretch(1, 1);
}

void Ui_implantReportAdvanced::SetupLogoTab() {
  logoTab = Named(new QWidget(), "logoTab");
  tabWidget->addTab(logoTab, QString());
  logoLayout = new QHBoxLayout(logoTab);
  changeLogoBtn = Named(new QPushButton(logoTab), "changeLogoBtn");
  logoLabel = Named(new TClickLabel(logoTab), "logoLabel");
  // The frame marks the logo's area even while the label is empty.
  logoLabel->setFrameShape(QFrame::Panel);
  logoLabel->setText(QString());
  // Button and logo share the width 15 to 85. The top alignment keeps the button from being
  // centred in the height of the page.
  logoLayout->addWidget(changeLogoBtn, 15, Qt::AlignTop);
  logoLayout->addWidget(logoLabel, 85);
}

// Sets texts only, so it can run again after a language change and leaves choices and typed notes
// alone. The English literals are the lookup keys in the context "implantReportAdvanced" and
// appear as they are when no translation is found.
void Ui_implantReportAdvanced::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("implantReportAdvanced", text); };
  dialog->setWindowTitle(tr("Implant Report Settings"));
  // The numbers are the positions given by the order of the Setup calls in setupUi.
  tabWidget->setTabText(0, tr("General"));
  tabWidget->setTabText(1, tr("Planning Information"));
  tabWidget->setTabText(2, tr("Planning Overview"));
  tabWidget->setTabText(3, tr("Implant Details"));
  tabWidget->setTabText(4, tr("Logo"));
  patientInfoLabel->setText(tr("Patient Information"));
  examInfoLabel->setText(tr("Exam Information"));
  // Same order as fields in SetupGeneralTab. The literal of the last-modified label is split after
  // the \x81 because a hex escape takes in all hex digits that follow: joined, the "ed" would be
  // read as part of the number.
  const char* general[11] = {"Name:",       "Date of birth:", "Clinician:",       "Drug therapies:",
                             "General health status:", "Exam date:", "Images:", "Slice thickness:",
                             "Description:", "Project name:", ("Last modi\xef\xac\x81" "ed:")};
  for (int i = 0; i < 11; ++i) generalLabels[i]->setText(tr(general[i]));
  styleSettingsLabel->setText(tr("Style Settings"));
  const char* style[5] = {"3D background color:", "3D template:", "Font color:", "Font size:",
                          "Zoom on 3D images:"};
  for (int i = 0; i < 5; ++i) styleLabels[i]->setText(tr(style[i]));

  // In the order of planningLabels, not of the rows: 7 is the sinus label and 8 the flapless one,
  // which stands above it on the page.
  const char* planning[9] = {"Implants type:",    "Number of implants:", "Guided surgery instrumentation:",
                             "Immediate loading:", "Type of guide:",      "Type of fixation:",
                             "Bone regeneration:", "Add Sinus Graft/Lift:", "Flapless surgery:"};
  for (int i = 0; i < 9; ++i) planningLabels[i]->setText(tr(planning[i]));
  // The lookup is on the tab page, where the label was created; if the name is not found, the text
  // is skipped and nothing else is affected.
  if (auto* nasal = tab->findChild<QLabel*>(QStringLiteral("lblNasal"))) nasal->setText(tr("Add Nasal Graft/Lift:"));
  immediateLoadYesBtn->setText(tr("Yes"));
  immediateLoadNoBtn->setText(tr("No"));
  immediateLoadEvalBtn->setText(tr("To be evaluated during the surgery"));
  typeOfGuideTeethBtn->setText(tr("Teeth supported"));
  typeOfGuideMucosaBtn->setText(tr("Soft tissues supported"));
  typeOfGuideBoneBtn->setText(tr("Bone supported"));
  typeOfGuideCustomBtn->setText(tr("Custom"));
  typeOfFixationVestibular->setText(tr("Fixation Pins"));
  typeOfFixationScrews->setText(tr("Fixation screws"));
  typeOfFixationOther->setText(tr("Other"));
  typeOfFixationNone->setText(tr("None"));
  // The four plain yes/no questions share these two loops; immediate loading has a third answer
  // and is set above.
  for (QRadioButton* yes : {boneRegenerateYesBtn, flaplessYesBtn, rbtSinusGraftYes, rbtNasalGraftYes})
    yes->setText(tr("Yes"));
  for (QRadioButton* no : {boneRegenerateNoBtn, flaplessNoBtn, rbtSinusGraftNo, rbtNasalGraftNo}) no->setText(tr("No"));
  saveDefaultsBtn->setText(tr("Save Defaults"));

  notesLabel->setText(tr("Notes:"));
  // The compiler joins the two literals into one string, so the whole hint is a single translation
  // key; the space at the end of the first part separates the words.
  detailsHint->setText(
      tr("Select the implant number on the map (the numbers in RED show the inserted implants) and write the "
         "correspondent note. Click SAVE to store the note on the project."));
  detailsNotesLabel->setText(tr("Notes:"));
  saveCommentButton->setText(tr("Save"));
  densityLabel->setText(tr("Show density bone map:"));
  insideImplVolume->setText(tr("Inside the implant volume"));
  outsideImplVolume->setText(tr("Outside the implant volume (1mm)"));
  changeLogoBtn->setText(tr("Change Logo Image"));
  okButton->setText(tr("OK"));
  cancelButton->setText(tr("Cancel"));
}
