/*
 * Lets the user pick a model tool from the library for an implant or pin and carries its values to
 * the object. A new row goes through ChooseModelTool, ApplyModelTool and ShowEntry in that order:
 * find the name, hand over the values, describe them. modelsChanged, started by the selector, also
 * remembers the name and calls UpdateModelTool once the values are in place. Pins and implants use
 * separate libraries and separate last-used keys. When the toolbar signals a change of either
 * library, the rows are read again.
 */
#include "TTabContentModels.h"

#include "GlobalSettings.h"
#include "TButton.h"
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

constexpr int kModelsSettingsTab = 6;

// Six significant digits and no trailing zeros: 6.20 shows as 6.2.
QString Number(double value) { return QString::number(value, 'g', 6); }

QString LastUsedKey(bool pin) { return pin ? "LastPinModelUsed" : "LastModelUsed"; }

// Without a library object the message still needs a file to name, hence the fixed names.
QString LibraryFile(QSettings* library, bool pin) {
  return library ? library->fileName() : QString(pin ? "models.pin" : "models.imp");
}

}  // namespace

QSettings* TTabContentModels::Library(bool pin) {
  return PlannerServices().GetToolLibrary(pin ? TPlannerServices::kPinModels : TPlannerServices::kImplantModels);
}

bool TTabContentModels::ReadModelTool(QSettings* library, const QString& entry, bool pin, TModelToolValues* values) {
  if (!values || !LibraryHoldsEntry(library, entry)) return false;
  // The values are gathered in a local copy and assigned at the end, so *values is never left half
  // filled.
  TModelToolValues read;
  if (pin) {
    // A pin's tool is its channel alone.
    read.supportDiameter = 0;
    read.bottomDiameter = EntryNumber(library, entry, "dModelPin");
  } else {
    read.supportDiameter = EntryNumber(library, entry, "supportRModel", 6.2);
    read.diameter1 = EntryNumber(library, entry, "d1Model");
    read.diameter2 = EntryNumber(library, entry, "d2Model");
    read.length1 = EntryNumber(library, entry, "l1Model");
    read.length2 = EntryNumber(library, entry, "l2Model");
    read.bottomDiameter = EntryNumber(library, entry, "bottomExtrusionRModel", 2.2);
    read.cut = EntryNumber(library, entry, "cutSizeModel");
    // The sign carries the flag: a cut of 1.5 with doubleCutModel set becomes -1.5, which
    // ShowEntry reads as two flats. A cut of 0 means no flat either way.
    if (EntryFlag(library, entry, "doubleCutModel") != 0) read.cut = -read.cut;
  }
  *values = read;
  return true;
}

QString TTabContentModels::ChooseModelTool(QComboBox* selector, TImplant* object) {
  if (!object) return QString();
  const bool pin = TTabContentSleeves::IsPin(object);
  bool adopted = false;
  const QString name = ChooseEntry(selector, Library(pin), object->GetModelToolName(), LastUsedKey(pin), &adopted);
  // Only a name that ChooseEntry reports as adopted is written back; otherwise the name stored
  // with the object is left alone.
  if (adopted) object->SetModelToolName(name);
  return name;
}

bool TTabContentModels::ApplyModelTool(TImplant* object, const QString& name) {
  if (!object) return false;
  const bool pin = TTabContentSleeves::IsPin(object);
  QSettings* library = Library(pin);
  TModelToolValues values;
  if (!ReadModelTool(library, name, pin, &values)) {
    // The old tool has to go, or the object would keep one that does not belong to its name. An
    // empty name means that nothing was chosen, so it is not reported.
    object->UpdateModelTool(0, 0);
    if (!name.isEmpty()) ReportMissingEntry(LibraryFile(library, pin), name);
    return false;
  }
  // The ninth value is the tolerance, which the tool builder reads from the settings itself.
  const double tolerance = ReadSettingDouble("ModelTools", "Tolerance", 0.2);
  // All ten arguments are plain numbers, so a swapped pair would still compile. A pin passes 0 as
  // its second value, in keeping with its support diameter of 0.
  object->SetModelToolParameters(values.supportDiameter, pin ? 0 : kTopLengthMm, values.diameter1, values.diameter2,
                                 values.length1, values.length2, values.bottomDiameter, kBottomLengthMm, tolerance,
                                 values.cut);
  return true;
}

// ---- the table ----------------------------------------------------------------------------------

void TTabContentModels::BuildTable() {
  const int widths[3] = {55, 150, 550};
  BuildToolColumns({"", tr("Models"), tr("Attributes"), tr("Attributes")}, widths);
  if (frmmainform && frmmainform->mainToolbar) {
    TMainToolbar* bar = frmmainform->mainToolbar;
    // If BuildTable runs again, the unique connection keeps one signal from rereading the rows
    // twice.
    connect(bar, &TMainToolbar::implantModelsChangedSignal, this, &TTabContentModels::modelsChangedInSettings,
            Qt::UniqueConnection);
    connect(bar, &TMainToolbar::pinModelsChangedSignal, this, &TTabContentModels::modelsChangedInSettings,
            Qt::UniqueConnection);
  }
}

void TTabContentModels::FillTable(bool apply) {
  // The batch spans the whole refill, in which several rows may report a missing entry; Begin and
  // End have to stay paired.
  BeginEntryBatch();
  TTabContentTools::FillTable(apply);
  EndEntryBatch();
}

void TTabContentModels::AddRow(TObject3D* object, bool /*apply*/) {
  TImplant* implant = ToolImplant(object);
  if (!implant) return;
  QComboBox* selector = AddToolRow(implant, tr("Edit the model tools of the library"));
  const QString name = ChooseModelTool(selector, implant);
  // Every refresh applies the tools, so the meshes always follow the library.
  ApplyModelTool(implant, name);
  ShowEntry(selector, implant, name);
  // textActivated comes only from a choice by the user, so setting the selector in code does not
  // start modelsChanged.
  connect(selector, &QComboBox::textActivated, this, qOverload<QString>(&TTabContentModels::modelsChanged));
  const int row = selector->property("rowNum").toInt();
  if (auto* library = qobject_cast<QAbstractButton*>(WidgetAt(row, kAttributesColumn, 0)))
    connect(library, &QAbstractButton::clicked, this, &TTabContentModels::openSettings);
}

void TTabContentModels::ShowEntry(QComboBox* selector, TImplant* object, const QString& name) {
  if (!selector || !object) return;
  const int row = selector->property("rowNum").toInt();
  const bool pin = TTabContentSleeves::IsPin(object);
  TModelToolValues values;
  if (name.isEmpty()) {
    ShowAttributes(row, tr("No model tool chosen"), false);
  } else if (!ReadModelTool(Library(pin), name, pin, &values)) {
    ShowAttributes(row, tr("\"%1\" is not in the library: no model tool").arg(name), true);
  } else if (pin) {
    ShowAttributes(row, tr("Channel %1 mm").arg(Number(values.bottomDiameter)), false);
  } else {
    // Millimetres throughout: support, the analogue's two diameters by their lengths, bottom.
    QString text = tr("Support %1, analogue %2/%3 x %4/%5, bottom %6")
                       .arg(Number(values.supportDiameter), Number(values.diameter1), Number(values.diameter2),
                            Number(values.length1), Number(values.length2), Number(values.bottomDiameter));
    // A cut of -1.5 adds ", two flats 1.5", one of 1.5 adds ", flat 1.5", and 0 adds nothing.
    if (values.cut != 0)
      text += values.cut < 0 ? tr(", two flats %1").arg(Number(-values.cut)) : tr(", flat %1").arg(Number(values.cut));
    ShowAttributes(row, text + tr(" mm"), false);
  }
}

// ---- slots --------------------------------------------------------------------------------------

void TTabContentModels::modelsChanged(QString text) { modelsChanged(text, qobject_cast<QComboBox*>(sender())); }

void TTabContentModels::modelsChanged(QString text, QComboBox* comboSender) {
  TImplant* implant = comboSender ? ToolImplant(ObjectOf(comboSender)) : nullptr;
  if (!implant) return;
  // The name is stored before the library is asked, so with a missing entry the object keeps the
  // name while its tool is removed. The tool is rebuilt only after ApplyModelTool has handed over
  // the new values.
  implant->SetModelToolName(text);
  WriteSettingString(QString(), LastUsedKey(TTabContentSleeves::IsPin(implant)), text);
  if (ApplyModelTool(implant, text)) implant->UpdateModelTool(1, 0);
  ShowEntry(comboSender, implant, text);
  // No group of the panel has this key: the panel only redraws.
  ShowGroupInPanel("models");
  Redraw();
}

void TTabContentModels::modelsChangedInSettings() {
  RereadRowsFromLibrary(
      [this](QComboBox* selector, TImplant* implant) { ChooseModelTool(selector, implant); },
      [this](const QString& entry, QComboBox* selector) { modelsChanged(entry, selector); },
      [this](QComboBox* selector, TImplant* implant) {
        // The name is taken from the object, as the steps before may have changed it.
        ShowEntry(selector, implant, implant->GetModelToolName());
      });
}

void TTabContentModels::openSettings() { OpenSettingsTab(sender(), {"modelTab"}, kModelsSettingsTab); }
