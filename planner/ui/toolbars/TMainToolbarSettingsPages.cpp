// TMainToolbar: the settings dialog's four guide-tool library pages (implant and pin sleeves,
// implant and pin model tools).  Each page lists the tools of its library file, shows the values
// of the chosen one and edits the file at once: New, Save, Save As..., Delete and Set As Default
// write immediately, whether the dialog is then confirmed or cancelled.
//
// A save keeps every value the user did not edit as the file held it (a spin box shows 120 as
// 99.99, and 99.99 must not replace 120 unasked); names with "/" or "\" are refused, since the
// settings library would read them as nested groups; a library file that cannot be written is
// reported.

#include "TMainToolbar.h"

#include "GlobalSettings.h"
#include "GuideToolRecords.h"
#include "MessageSink.h"
#include "SettingsTextPrompt.h"
#include "SettingsToolPageValues.h"
#include "Ui_settingsDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QSignalBlocker>

namespace {

enum { kImplantSleeves = 0, kPinSleeves = 1, kImplantModels = 2, kPinModels = 3 };

// The last-shown keys (group "MainSettings") and the default keys (top level) of the families.
constexpr const char* kLastShown[4] = {"LastSleeveSetting", "LastPinSleeveSetting", "LastModelSetting",
                                       "LastPinModelSetting"};
constexpr const char* kDefaultKey[4] = {"LastSleeveUsed", "LastPinSleeveUsed", "LastModelUsed", "LastPinModelUsed"};

// The widgets New sets to 0 before it asks for a name.
const std::vector<const char*> kClearedByNew[4] = {
    {"dExtSleeve", "dIntSleeve", "lSlSleeve", "hSlSleeve", "reductionSystemSleeve", "drillLengthSleeve"},
    {"dExtSleevePin", "dIntSleevePin", "lPinSleeve", "lSlSleevePin"},
    {"l1Model", "l2Model", "d1Model", "d2Model"},
    {"dModelPin"}};

struct Prompt {
  const char* title;
  const char* label;
};
// Save As asks for a company and a name for sleeves, one name for model tools.
const Prompt kFirstPrompt[4] = {
    {QT_TRANSLATE_NOOP("TMainToolbar", "Sleeve Company"),
     QT_TRANSLATE_NOOP("TMainToolbar", "Please enter implant sleeve company:")},
    {QT_TRANSLATE_NOOP("TMainToolbar", "Sleeve Company"),
     QT_TRANSLATE_NOOP("TMainToolbar", "Please enter pin sleeve company:")},
    {QT_TRANSLATE_NOOP("TMainToolbar", "Enter new implant model name"),
     QT_TRANSLATE_NOOP("TMainToolbar", "Please enter new implant model name:")},
    {QT_TRANSLATE_NOOP("TMainToolbar", "Enter new pin model name"),
     QT_TRANSLATE_NOOP("TMainToolbar", "Please enter new pin model name:")}};
const Prompt kSecondPrompt[2] = {{QT_TRANSLATE_NOOP("TMainToolbar", "Sleeve Name"),
                                  QT_TRANSLATE_NOOP("TMainToolbar", "Please enter implant sleeve name:")},
                                 {QT_TRANSLATE_NOOP("TMainToolbar", "Enter pin sleeve name"),
                                  QT_TRANSLATE_NOOP("TMainToolbar", "Please enter pin sleeve name:")}};

void Warn(QWidget* parent, const QString& title, const QString& text) {
  vl::MessageRequest request;
  request.kind = vl::MessageKind::Warning;
  request.parent = parent;
  request.title = title;
  request.text = text;
  vl::ShowMessage(request);
}

}  // namespace

struct TMainToolbar::ToolFamily {
  QComboBox* selector;
  QSettings* library;
  SettingsToolPageValues& values;
};

TMainToolbar::ToolFamily TMainToolbar::Family(int family) {
  Ui_settingsDialog& form = *settingsForm_;
  if (!toolPages_) toolPages_ = std::make_shared<SettingsToolPages>(form);
  SettingsToolPageValues& values = toolPages_->pages[family];
  switch (family) {
    case kImplantSleeves:
      return {form.implantSleeve.selector, ImplantSleeveLibrary(), values};
    case kPinSleeves:
      return {form.pinSleeve.selector, PinSleeveLibrary(), values};
    case kImplantModels:
      return {form.implantModel.selector, ImplantModelLibrary(), values};
    default:
      return {form.pinModel.selector, PinModelLibrary(), values};
  }
}

bool TMainToolbar::LibraryWritten(QSettings* library) {
  library->sync();
  if (library->status() == QSettings::NoError) return true;
  Warn(settingsDialog_.get(), tr("Guide Tools"),
       tr("The guide-tool library file %1 could not be written; the change is not stored.").arg(library->fileName()));
  return false;
}

// ---- list refills ------------------------------------------------------------------------------

void TMainToolbar::LoadToolList(QComboBox* selector, QSettings* library, const char* lastShownKey,
                                void (TMainToolbar::*select)(int)) {
  {
    const QSignalBlocker blocker(selector);
    selector->clear();
    selector->addItems(library->childGroups());
  }
  if (selector->count() == 0) return;
  const int shown = selector->findText(ReadSettingString("MainSettings", lastShownKey, QString()), Qt::MatchExactly);
  const int index = shown >= 0 ? shown : 0;
  selector->setCurrentIndex(index);
  // The select slot runs once more even when the index did not change.
  (this->*select)(index);
}

void TMainToolbar::LoadImplantSleeveList() {
  LoadToolList(settingsForm_->implantSleeve.selector, ImplantSleeveLibrary(), kLastShown[kImplantSleeves],
               &TMainToolbar::selectImplantSleeveChanged);
}
void TMainToolbar::LoadPinSleeveList() {
  LoadToolList(settingsForm_->pinSleeve.selector, PinSleeveLibrary(), kLastShown[kPinSleeves],
               &TMainToolbar::selectPinSleeveChanged);
}
void TMainToolbar::LoadImplantModelList() {
  LoadToolList(settingsForm_->implantModel.selector, ImplantModelLibrary(), kLastShown[kImplantModels],
               &TMainToolbar::selectImplantModelChanged);
}
void TMainToolbar::LoadPinModelList() {
  LoadToolList(settingsForm_->pinModel.selector, PinModelLibrary(), kLastShown[kPinModels],
               &TMainToolbar::selectPinModelChanged);
}

// ---- select ------------------------------------------------------------------------------------

void TMainToolbar::SelectTool(QComboBox* selector, int index, const char* lastShownKey) {
  const QString name = index >= 0 ? selector->itemText(index) : QString();
  if (!name.isEmpty()) WriteSettingString("MainSettings", lastShownKey, name);
}

void TMainToolbar::SelectFamilyTool(int family, int index) {
  ToolFamily f = Family(family);
  const QString name = index >= 0 ? f.selector->itemText(index) : QString();
  f.values.Show(*f.library, name);
  if (family == kImplantModels)
    settingsForm_->toleranceModel->setValue(ReadSettingDouble("ModelTools", "Tolerance", 0.2));
  SelectTool(f.selector, index, kLastShown[family]);
}

void TMainToolbar::selectImplantSleeveChanged(int index) { SelectFamilyTool(kImplantSleeves, index); }
void TMainToolbar::selectPinSleeveChanged(int index) { SelectFamilyTool(kPinSleeves, index); }
void TMainToolbar::selectImplantModelChanged(int index) { SelectFamilyTool(kImplantModels, index); }
void TMainToolbar::selectPinModelChanged(int index) { SelectFamilyTool(kPinModels, index); }

// ---- save, save as, new ------------------------------------------------------------------------

void TMainToolbar::SaveFamilyTool(int family) {
  ToolFamily f = Family(family);
  const QString typed = f.selector->currentText();
  if (typed.isEmpty()) {
    SaveFamilyToolAs(family);
    return;
  }
  if (!IsValidToolName(typed)) {
    Warn(settingsDialog_.get(), tr("Guide Tools"), tr("A tool name must not contain \"/\" or \"\\\"."));
    return;
  }
  // A name that differs from a tool's only in letter case is that tool.
  const QString name = vl::guidetools::LibraryGroup(f.library, typed);
  f.values.Write(*f.library, name);
  const bool written = LibraryWritten(f.library);
  switch (family) {
    case kImplantSleeves: LoadImplantSleeveList(); break;
    case kPinSleeves: LoadPinSleeveList(); break;
    case kImplantModels: LoadImplantModelList(); break;
    default: LoadPinModelList(); break;
  }
  const int index = f.selector->findText(name, Qt::MatchExactly);
  f.selector->setCurrentIndex(index);
  if (!written) return;
  switch (family) {
    case kImplantSleeves:
      emit implantSleevesChangedSignal(index);
      break;
    case kPinSleeves:
      emit pinSleevesChangedSignal();
      break;
    case kImplantModels:
      selectImplantModelChanged(index);
      emit implantModelsChangedSignal();
      break;
    default:
      selectPinModelChanged(index);
      emit pinModelsChangedSignal();
      break;
  }
}

void TMainToolbar::SaveFamilyToolAs(int family) {
  const bool sleeve = family == kImplantSleeves || family == kPinSleeves;
  QString name;
  // An empty model-tool name is asked for again, until a name is given or the prompt cancelled.
  do {
    QString first;
    if (!settingsvalues::AskText(this, tr(kFirstPrompt[family].title), tr(kFirstPrompt[family].label), &first)) return;
    name = first;
    if (sleeve) {
      QString second;
      if (!settingsvalues::AskText(this, tr(kSecondPrompt[family].title), tr(kSecondPrompt[family].label), &second))
        return;
      name = first + "__" + second;
    }
  } while (name.isEmpty());
  if (!IsValidToolName(name)) {
    Warn(settingsDialog_.get(), tr("Guide Tools"), tr("A tool name must not contain \"/\" or \"\\\"."));
    return;
  }
  ToolFamily f = Family(family);
  {
    // An existing name selects that tool, whose values the save then replaces.
    const QSignalBlocker blocker(f.selector);
    f.selector->addItem(name);
    f.selector->setCurrentIndex(f.selector->findText(name, Qt::MatchExactly));
  }
  SaveFamilyTool(family);
}

void TMainToolbar::NewFamilyTool(int family) {
  ToolFamily f = Family(family);
  f.values.Clear(kClearedByNew[family]);
  // With a tool shown, the page falls back to the missing-key values of every key.
  f.selector->setCurrentIndex(-1);
  SaveFamilyToolAs(family);
}

void TMainToolbar::saveImplantSleevePressed() { SaveFamilyTool(kImplantSleeves); }
void TMainToolbar::savePinSleevePressed() { SaveFamilyTool(kPinSleeves); }
void TMainToolbar::saveImplantModelPressed() { SaveFamilyTool(kImplantModels); }
void TMainToolbar::savePinModelPressed() { SaveFamilyTool(kPinModels); }
void TMainToolbar::saveAsImplantSleevePressed() { SaveFamilyToolAs(kImplantSleeves); }
void TMainToolbar::saveAsPinSleevePressed() { SaveFamilyToolAs(kPinSleeves); }
void TMainToolbar::saveAsImplantModelPressed() { SaveFamilyToolAs(kImplantModels); }
void TMainToolbar::saveAsPinModelPressed() { SaveFamilyToolAs(kPinModels); }
void TMainToolbar::newImplantSleevePressed() { NewFamilyTool(kImplantSleeves); }
void TMainToolbar::newPinSleevePressed() { NewFamilyTool(kPinSleeves); }
void TMainToolbar::newImplantModelPressed() { NewFamilyTool(kImplantModels); }
void TMainToolbar::newPinModelPressed() { NewFamilyTool(kPinModels); }

// ---- delete, set as default --------------------------------------------------------------------

void TMainToolbar::DeleteTool(QComboBox* selector, QSettings* library) {
  const int index = selector->currentIndex();
  if (selector->count() == 0 || index < 0) return;
  const QString name = selector->itemText(index);
  {
    const QSignalBlocker blocker(selector);
    selector->removeItem(index);
  }
  library->remove(name);
  LibraryWritten(library);
}

void TMainToolbar::delPinSleevePressed() {
  if (settingsForm_->pinSleeve.selector->currentIndex() < 0) return;
  DeleteTool(settingsForm_->pinSleeve.selector, PinSleeveLibrary());
  LoadPinSleeveList();
  emit pinSleevesChangedSignal();
}
void TMainToolbar::delImplantSleevePressed() {
  if (settingsForm_->implantSleeve.selector->currentIndex() < 0) return;
  DeleteTool(settingsForm_->implantSleeve.selector, ImplantSleeveLibrary());
  LoadImplantSleeveList();
  emit implantSleevesChangedSignal(-1);
}
void TMainToolbar::delPinModelPressed() {
  if (settingsForm_->pinModel.selector->currentIndex() < 0) return;
  DeleteTool(settingsForm_->pinModel.selector, PinModelLibrary());
  LoadPinModelList();
  emit pinModelsChangedSignal();
}
void TMainToolbar::delImplantModelPressed() {
  if (settingsForm_->implantModel.selector->currentIndex() < 0) return;
  DeleteTool(settingsForm_->implantModel.selector, ImplantModelLibrary());
  LoadImplantModelList();
  emit implantModelsChangedSignal();
}

// Set As Default: the current name, even an empty one, becomes the family's default (top level).
void TMainToolbar::defaultSleeveImplantPressed() {
  WriteSettingString(QString(), kDefaultKey[kImplantSleeves], settingsForm_->implantSleeve.selector->currentText());
}
void TMainToolbar::defaultSleevePinPressed() {
  WriteSettingString(QString(), kDefaultKey[kPinSleeves], settingsForm_->pinSleeve.selector->currentText());
}
void TMainToolbar::defaultModelImplantPressed() {
  WriteSettingString(QString(), kDefaultKey[kImplantModels], settingsForm_->implantModel.selector->currentText());
}
void TMainToolbar::defaultModelPinPressed() {
  WriteSettingString(QString(), kDefaultKey[kPinModels], settingsForm_->pinModel.selector->currentText());
}
