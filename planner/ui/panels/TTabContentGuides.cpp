/*
 * Lets the user pick a guide entry for each implant or pin and turns that entry into the guide
 * parameters of the object. A pick runs through guidesChanged, which stores the name, has
 * ApplyGuide read the entry and set the parameters, updates the part and then the row's
 * description. The entries come from the sleeve libraries, one for implants and one for pins, so a
 * change to either sleeves or guides in the settings makes the rows read again. ReadGuide is the
 * one place that decodes an entry, and both applying and describing rely on its sign convention.
 */
#include "TTabContentGuides.h"

#include "GlobalSettings.h"
#include "TImplant.h"
#include "TMainToolbar.h"
#include "TPlannerServices.h"
#include "TTabContentSleeves.h"
#include "TfrmMainForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSettings>
#include <QTableWidget>

namespace {

constexpr int kGuidesSettingsTab = 5;

QString Number(double value) { return QString::number(value, 'g', 6); }

// Pins and implants remember their last pick under separate keys, so choosing for one does not
// overwrite the other.
QString LastUsedKey(bool pin) { return pin ? "LastPinGuideUsed" : "LastGuideUsed"; }

// The fixed names serve only the missing-entry report when there is no library to ask for its file
// name.
QString LibraryFile(QSettings* library, bool pin) {
  return library ? library->fileName() : QString(pin ? "sleeves.pin" : "sleeves.imp");
}

}  // namespace

QSettings* TTabContentGuides::Library(bool pin) {
  return PlannerServices().GetToolLibrary(pin ? TPlannerServices::kPinSleeves : TPlannerServices::kImplantSleeves);
}

// The sign carries the shape: a diameter of 5 with the cylinder flag set is returned as -5,
// meaning a round head, and a cut of 1.5 with the double flag as -1.5, meaning two flats. A pin
// entry only has to exist and yields the default values. On false, *values is left untouched.
bool TTabContentGuides::ReadGuide(QSettings* library, const QString& entry, bool pin, TGuideHeadValues* values) {
  if (!values || !LibraryHoldsEntry(library, entry)) return false;
  TGuideHeadValues read;
  if (!pin) {
    read.hexagonDiameter = EntryNumber(library, entry, "hexagon_diameterGuide");
    if (EntryFlag(library, entry, "cylinder_hexagonGuide") != 0) read.hexagonDiameter = -read.hexagonDiameter;
    read.lipHeight = EntryNumber(library, entry, "lip_heightGuide");
    read.cut = EntryNumber(library, entry, "cut_sizeGuide");
    if (EntryFlag(library, entry, "double_cutGuide") != 0) read.cut = -read.cut;
  }
  *values = read;
  return true;
}

// Success only sets the parameters; the caller must then call UpdateGuidePart itself, as
// guidesChanged does. On failure that call is made here. An empty name fails without a report,
// because it means no guide was chosen.
bool TTabContentGuides::ApplyGuide(TImplant* object, const QString& name) {
  if (!object) return false;
  const bool pin = TTabContentSleeves::IsPin(object);
  QSettings* library = Library(pin);
  TGuideHeadValues values;
  if (!ReadGuide(library, name, pin, &values)) {
    object->UpdateGuidePart(0, 0, nullptr);
    if (!name.isEmpty()) ReportMissingEntry(LibraryFile(library, pin), name);
    return false;
  }
  object->SetGuideParameters(values.hexagonDiameter, values.lipHeight, values.cut);
  return true;
}

// ---- the table ----------------------------------------------------------------------------------

void TTabContentGuides::BuildTable() {
  const int widths[3] = {55, 150, 500};
  BuildToolColumns({"", tr("Guides"), tr("Attributes"), tr("Attributes")}, widths);
  if (frmmainform && frmmainform->mainToolbar) {
    // The guide entries live in the sleeve files, so a written sleeve entry may change a guide.
    TMainToolbar* bar = frmmainform->mainToolbar;
    // UniqueConnection keeps a second BuildTable from connecting again, which would make one
    // settings change reread the rows twice.
    connect(bar, &TMainToolbar::implantSleevesChangedSignal, this, &TTabContentGuides::guidesChangedInSettings,
            Qt::UniqueConnection);
    connect(bar, &TMainToolbar::pinSleevesChangedSignal, this, &TTabContentGuides::guidesChangedInSettings,
            Qt::UniqueConnection);
    connect(bar, &TMainToolbar::implantGuidesChangedSignal, this, &TTabContentGuides::guidesChangedInSettings,
            Qt::UniqueConnection);
    connect(bar, &TMainToolbar::pinGuidesChangedSignal, this, &TTabContentGuides::guidesChangedInSettings,
            Qt::UniqueConnection);
  }
}

// The batch spans the whole refill, so any early return added here must still reach EndEntryBatch.
void TTabContentGuides::FillTable(bool apply) {
  BeginEntryBatch();
  TTabContentTools::FillTable(apply);
  EndEntryBatch();
}

void TTabContentGuides::AddRow(TObject3D* object, bool /*apply*/) {
  TImplant* implant = ToolImplant(object);
  if (!implant) return;
  QComboBox* selector = AddToolRow(implant, tr("Edit the guides of the library"));
  FillSelector(selector, Library(TTabContentSleeves::IsPin(implant)), implant->GetGuideName());
  ShowEntry(selector, implant, implant->GetGuideName());
  // textActivated fires only on a choice by the user, so filling the selector does not apply
  // anything. It also fires when the same entry is picked again, which applies it anew.
  connect(selector, &QComboBox::textActivated, this, qOverload<QString>(&TTabContentGuides::guidesChanged));
  const int row = selector->property("rowNum").toInt();
  if (auto* library = qobject_cast<QAbstractButton*>(WidgetAt(row, kAttributesColumn, 0)))
    connect(library, &QAbstractButton::clicked, this, &TTabContentGuides::openSettings);
}

// Changes only the text of the row, never the object. The empty name is tested first, so an object
// without a guide is not described as missing from the library.
void TTabContentGuides::ShowEntry(QComboBox* selector, TImplant* object, const QString& name) {
  if (!selector || !object) return;
  const int row = selector->property("rowNum").toInt();
  const bool pin = TTabContentSleeves::IsPin(object);
  TGuideHeadValues values;
  if (name.isEmpty()) {
    ShowAttributes(row, tr("No guide chosen"), false);
  } else if (!ReadGuide(Library(pin), name, pin, &values)) {
    ShowAttributes(row, tr("\"%1\" is not in the library: no guide part").arg(name), true);
  } else if (pin) {
    ShowAttributes(row, tr("Pin guide"), false);
  } else {
    // Minus signs are decoded here: diameter -5.5, lip 2 and cut -1 read "Round head 5.5 mm, lip 2
    // mm, two flats 1 mm". A cut of 0 adds nothing.
    QString text = values.hexagonDiameter < 0 ? tr("Round head %1 mm").arg(Number(-values.hexagonDiameter))
                                              : tr("Hexagon %1 mm").arg(Number(values.hexagonDiameter));
    text += tr(", lip %1 mm").arg(Number(values.lipHeight));
    if (values.cut != 0)
      text += values.cut < 0 ? tr(", two flats %1 mm").arg(Number(-values.cut)) : tr(", flat %1 mm").arg(Number(values.cut));
    ShowAttributes(row, text, false);
  }
}

// ---- slots --------------------------------------------------------------------------------------

void TTabContentGuides::guidesChanged(QString text) { guidesChanged(text, qobject_cast<QComboBox*>(sender())); }

// The name is stored on the object and as the last used one before the entry is checked, so a name
// the library lacks is kept as well. A sender without a live object stops everything before the
// first write.
void TTabContentGuides::guidesChanged(QString text, QComboBox* comboSender) {
  TImplant* implant = comboSender ? ToolImplant(ObjectOf(comboSender)) : nullptr;
  if (!implant) return;
  implant->SetGuideName(text);
  WriteSettingString(QString(), LastUsedKey(TTabContentSleeves::IsPin(implant)), text);
  // The part is updated only after ApplyGuide has set the new parameters; for a missing entry
  // ApplyGuide has already made its own call.
  if (ApplyGuide(implant, text)) implant->UpdateGuidePart(1, 0, nullptr);
  ShowEntry(comboSender, implant, text);
  // Checks the panel's guide group, which shows the guide parts of all implants.
  ShowGroupInPanel("guideobjects");
  Redraw();
}

// Passes on three steps: refill a selector, apply an entry and describe a row. Applying uses the
// same slot as a pick by the user, so it also writes the last-used key and redraws.
void TTabContentGuides::guidesChangedInSettings() {
  RereadRowsFromLibrary(
      [](QComboBox* selector, TImplant* implant) {
        FillSelector(selector, Library(TTabContentSleeves::IsPin(implant)), implant->GetGuideName());
      },
      [this](const QString& entry, QComboBox* selector) { guidesChanged(entry, selector); },
      [this](QComboBox* selector, TImplant* implant) { ShowEntry(selector, implant, implant->GetGuideName()); });
}

// The guide entries are edited with the sleeves while the dialog has no page of their own.
void TTabContentGuides::openSettings() { OpenSettingsTab(sender(), {"guideTab", "sleeveTab"}, kGuidesSettingsTab); }
