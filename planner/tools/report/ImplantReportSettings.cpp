/*
 * Moves values between the widgets of the report settings form and its stores: a CXml store, a
 * small INI file and the application's settings group. A radio group is reduced to the index of
 * its checked button, and one table of keys, fallbacks and buttons drives both loading and saving
 * of the planning defaults, so the two stay in step. The style choices have a pair of functions of
 * their own, whose keys must match by hand. Nothing is remembered between calls: each function
 * works on what the form and the store hold at that moment.
 */
#include "ImplantReportSettings.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "TButton.h"
#include "Ui_implantReportAdvanced.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <vector>

namespace implantreport {

namespace {

// Shared by the planning defaults and the style choices; with another name, values already saved
// would no longer be found.
const QString kGroup = QStringLiteral("ImplantReport");

// A text without a translation in this context comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("TMainToolbar", text); }

// The index of the checked button, -1 when none is.
int Checked(const std::vector<QRadioButton*>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

// One radio group of the planning defaults. A button's position in the vector is the integer
// stored for it, so reordering buttons changes what saved settings mean. The fallback is such a
// position too: 1 for TypeOfGuide stands for the mucosa button.
struct Choice {
  const char* key;
  int fallback;
  std::vector<QRadioButton*> buttons;
  bool yesNo;  // 0 checks the first button, any other value the second
};

// The button pointers are copied from the form at each call, so its widgets must already exist and
// must outlive the returned table.
std::vector<Choice> Choices(const Ui_implantReportAdvanced& f) {
  return {
      {"ImmediateLoading", 0, {f.immediateLoadYesBtn, f.immediateLoadNoBtn, f.immediateLoadEvalBtn}, false},
      {"TypeOfGuide", 1, {f.typeOfGuideTeethBtn, f.typeOfGuideMucosaBtn, f.typeOfGuideBoneBtn, f.typeOfGuideCustomBtn},
       false},
      {"TypeOfFixation", 0,
       {f.typeOfFixationVestibular, f.typeOfFixationScrews, f.typeOfFixationOther, f.typeOfFixationNone},
       false},
      {"IsFlaplessSurgery", 0, {f.flaplessYesBtn, f.flaplessNoBtn}, true},
      {"IsBoneRegeneration", 1, {f.boneRegenerateYesBtn, f.boneRegenerateNoBtn}, true},
      {"IsSinusGraft", 1, {f.rbtSinusGraftYes, f.rbtSinusGraftNo}, true},
      {"IsNasalGraft", 1, {f.rbtNasalGraftYes, f.rbtNasalGraftNo}, true},
  };
}

}  // namespace

// HexRgb leaves out the alpha channel, so a translucent colour is written like its opaque one.
QString ColourText(const QColor& colour) { return colour.name(QColor::HexRgb).toLower(); }

QString NotesKey(const QString& tooth) { return QStringLiteral("ImplantNotes::") + tooth; }

PatientInfo ReadPatientInfo(const QString& path) {
  PatientInfo info;
  if (!QFile::exists(path)) return info;
  QSettings file(path, QSettings::IniFormat);
  const auto read = [&file](const char* key) { return file.value(QString::fromLatin1(key), QString()).toString(); };
  info.name = read("NAME");
  info.dateOfBirth = read("DOB");
  info.doctor = read("DOC");
  info.examDate = read("EXAM_DATE");
  info.images = read("IMAGES");
  info.sliceThickness = read("SLICE_THICKNESS");
  info.projectName = read("PROJECT_NAME");
  info.description = read("DESCRIPTION");
  info.lastModified = read("LAST_MODIFIED");
  return info;
}

// A radio group without a checked button writes nothing, so a value the store already has under
// that key stays. Guide and fixation go in as translated text, not as an index, so their content
// follows the interface language.
void WriteSettingsStore(const Ui_implantReportAdvanced& f, CXml& store) {
  const auto text = [&store](const char* key, const QString& value) { store.SetStringData(QString::fromLatin1(key), value); };
  text("PlanningOverview", f.planningOverviewText->toPlainText());
  text("PatientName", f.nameTxt->text());
  text("DOB", f.dobTxt->text());
  text("ProjectName", f.projectNameTxt->text());
  text("DoctorName", f.physicianTxt->text());
  text("DrugTherapy", f.drugThTxt->text());
  text("GeneralHealth", f.genHealthTxt->text());
  text("Description", f.descriptionTxt->text());
  text("ExamDate", f.examDateTxt->text());
  text("NumberOfImages", f.imagesTxt->text());
  text("SliceThickness", f.sliceThickTxt->text());
  text("ImplantType", f.implantTypeTxt->text());
  text("NoOfImplants", f.noOfImplantsTxt->text());
  text("ProjectName", f.projectNameTxt->text());
  text("Instrumentation", f.edtInstrumentation->text());
  text("LastModified", f.lastModifiedTxt->text());

  const int loading = Checked({f.immediateLoadYesBtn, f.immediateLoadNoBtn, f.immediateLoadEvalBtn});
  if (loading >= 0) store.SetIntData("ImmediateLoading", loading);
  // The texts must keep the order of the buttons given to Checked: with the bone button checked,
  // guide is 2 and "Bone supported" is stored.
  const char* guides[4] = {"Teeth supported", "Mucosa soft tissue supported", "Bone supported", "Custom"};
  const int guide = Checked({f.typeOfGuideTeethBtn, f.typeOfGuideMucosaBtn, f.typeOfGuideBoneBtn, f.typeOfGuideCustomBtn});
  if (guide >= 0) text("TypeOfGuide", Tr(guides[guide]));
  const char* fixations[4] = {"Fixation pins", "Fixation screws", "Other", "None"};
  const int fixation = Checked(
      {f.typeOfFixationVestibular, f.typeOfFixationScrews, f.typeOfFixationOther, f.typeOfFixationNone});
  if (fixation >= 0) text("TypeOfFixation", Tr(fixations[fixation]));
  const auto yesNo = [&store](const char* key, QRadioButton* yes, QRadioButton* no) {
    if (yes->isChecked()) store.SetIntData(key, 1);
    else if (no->isChecked()) store.SetIntData(key, 0);
  };
  yesNo("IsFlaplessSurgery", f.flaplessYesBtn, f.flaplessNoBtn);
  yesNo("IsBoneRegeneration", f.boneRegenerateYesBtn, f.boneRegenerateNoBtn);
  yesNo("IsSinusGraft", f.rbtSinusGraftYes, f.rbtSinusGraftNo);
  yesNo("IsNasalGraft", f.rbtNasalGraftYes, f.rbtNasalGraftNo);
  store.SetIntData("FontSize", f.fontSizeBtn->value());
  text("FontColor", ColourText(f.fontColorBtn->GetColor()));
  if (f.insideImplVolume->isChecked()) store.SetIntData("ShowDensityBoneMapInside", 1);
  else if (f.outsideImplVolume->isChecked()) store.SetIntData("ShowDensityBoneMapInside", 0);
}

bool WriteSettingsIni(const Ui_implantReportAdvanced& f, const QString& path) {
  // QSettings merges new values into an existing file; starting without one leaves just the three
  // keys below.
  QFile::remove(path);
  {
    // The block ends the life of the QSettings object before the removal further down; its
    // destructor writes pending changes and could otherwise bring the file back.
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("PatientName"), f.nameTxt->text());
    file.setValue(QStringLiteral("ProjectName"), f.projectNameTxt->text());
    file.setValue(QStringLiteral("DoctorName"), f.physicianTxt->text());
    // setValue only changes the values in memory, so the status says something about the writing
    // only after this call.
    file.sync();
    if (file.status() == QSettings::NoError) return true;
  }
  QFile::remove(path);
  return false;
}

void LoadDefaults(Ui_implantReportAdvanced& f) {
  for (const Choice& choice : Choices(f)) {
    const int value = ReadSettingInt(kGroup, QString::fromLatin1(choice.key), choice.fallback);
    if (choice.yesNo) {
      choice.buttons[value == 0 ? 0 : 1]->setChecked(true);
    } else if (value >= 0 && value < static_cast<int>(choice.buttons.size())) {
      // The stored value is used directly as an index, hence the range check: ImmediateLoading has
      // three buttons and accepts 0 to 2, while a 3 checks nothing.
      choice.buttons[static_cast<size_t>(value)]->setChecked(true);
    }
  }
}

void SaveDefaults(const Ui_implantReportAdvanced& f) {
  for (const Choice& choice : Choices(f)) {
    const int checked = Checked(choice.buttons);
    if (choice.yesNo) {
      // Checked returns 0 for "Yes"; both "No" (1) and a pair with nothing checked (-1) are stored
      // as 1.
      WriteSettingInt(kGroup, QString::fromLatin1(choice.key), checked == 0 ? 0 : 1);
    } else if (checked >= 0) {
      WriteSettingInt(kGroup, QString::fromLatin1(choice.key), checked);
    }
  }
}

void SaveStyleChoices(const Ui_implantReportAdvanced& f) {
  // The slider's whole number is stored as a double because LoadStyleChoices reads this key back
  // as one.
  WriteSettingDouble(kGroup, QStringLiteral("ZOOM_3D"), f.sldZoom3D->value());
  WriteSettingColor(kGroup, QStringLiteral("FontColor"), f.fontColorBtn->GetColor());
  WriteSettingColor(kGroup, QStringLiteral("BackColor"), f.back3DColorBtn->GetColor());
  // Saved by its text, not its index, so the choice survives a reordering of the list.
  WriteSettingString(kGroup, QStringLiteral("Template"), f.templateCombo->currentText());
}

void LoadStyleChoices(Ui_implantReportAdvanced& f) {
  f.fontColorBtn->SetColor(ReadSettingColor(kGroup, QStringLiteral("FontColor"), QColor(Qt::black)));
  f.back3DColorBtn->SetColor(ReadSettingColor(kGroup, QStringLiteral("BackColor"), QColor(Qt::white)));
  const QString chosen = ReadSettingString(kGroup, QStringLiteral("Template"), QString());
  const int index = f.templateCombo->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // findText gives -1 when the saved template is no longer in the list; the first entry is taken
  // then.
  f.templateCombo->setCurrentIndex(index < 0 ? 0 : index);
  const double zoom = ReadSettingDouble(kGroup, QStringLiteral("ZOOM_3D"), 50);
  // Converting an infinity or NaN to int is undefined, so such a value becomes 50. A fraction is
  // cut off, 62.7 giving 62, and the slider limits the result to its own range.
  f.sldZoom3D->setValue(std::isfinite(zoom) ? static_cast<int>(zoom) : 50);
}

}  // namespace implantreport
