#include "TTabContentSleeves.h"

#include "BusyCursor.h"
#include "GlobalSettings.h"
#include "ImplantMath.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TMainToolbar.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TfrmMainForm.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>

#include <cmath>

namespace {

const char* const kSelectorStyle = "QComboBox { background-color: #2E2E2E; }";

QString LastUsedKey(bool pin) { return pin ? QStringLiteral("LastPinSleeveUsed") : QStringLiteral("LastSleeveUsed"); }

// One value of the entry; an absent key counts as 0.
double Number(QSettings* library, const QString& entry, const char* key) {
  bool ok = false;
  const double value = library ? library->value(entry + "/" + key, 0).toDouble(&ok) : 0;
  return ok && std::isfinite(value) ? value : 0;
}

// The sign flags are numbers: any text that is not one (the word true) reads as 0.
bool Flag(QSettings* library, const QString& entry, const char* key) {
  return library && library->value(entry + "/" + key, 0).toString().trimmed().toInt() != 0;
}

// The drill lengths of an entry, as written.  The INI reader ends an unquoted value at a ';' (its
// comment sign), so "8;10;12" as another writer leaves it would read as 8 alone; the line itself
// is read then.  Only a line whose value begins with what the reader took stands in for it.
QString DrillLengths(QSettings* library, const QString& entry) {
  const QString stored = library->value(entry + "/drillLengthSleeve", "0").toString();
  if (stored.contains(';')) return stored;
  QFile file(library->fileName());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return stored;
  bool inEntry = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
    if (line.startsWith('[')) {
      const QString header = line.endsWith(']') ? line.mid(1, line.size() - 2).trimmed() : QString();
      inEntry = header == entry || QString::fromUtf8(QByteArray::fromPercentEncoding(header.toUtf8())) == entry;
      continue;
    }
    const int equals = line.indexOf('=');
    if (!inEntry || equals < 0 || line.left(equals).trimmed() != QLatin1String("drillLengthSleeve")) continue;
    const QString written = line.mid(equals + 1).trimmed();
    if (written.startsWith('"') || written.section(';', 0, 0).trimmed() != stored) return stored;
    return written;
  }
  return stored;
}

}  // namespace

// ---- the batch ----------------------------------------------------------------------------------

class TTabContentSleeves::Batch {
 public:
  explicit Batch(TTabContentSleeves& table) : table(table) { table.BeginBatch(); }
  ~Batch() { table.EndBatch(); }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  TTabContentSleeves& table;
};

void TTabContentSleeves::BeginBatch() {
  if (batch.depth++ > 0) return;
  batch = BatchState{};
  batch.depth = 1;
}

void TTabContentSleeves::EndBatch() {
  if (--batch.depth > 0) return;
  if (batch.checkWanted) RunCollisionCheck();
  // The sleeves that stood for the check only go again.
  for (const QPointer<TImplant>& implant : batch.checkSleeves)
    if (implant) implant->UpdateSleeve(0, 0);
  batch = BatchState{};
  // The check may have chosen drill lengths.
  for (int row = 0; table && row < table->rowCount(); ++row)
    ShowDrillLength(row, dynamic_cast<TImplant*>(ObjectAtRow(row)));
}

void TTabContentSleeves::RunCollisionCheck() {
  TItem3DCollection* items = Items();
  if (!items || (frmmainform && frmmainform->inFirstShow)) return;
  BusyCursor busy;
  items->CheckCollisions(nullptr, 0);
}

void TTabContentSleeves::OfferDeleteOutdatedGuide() {
  if (batch.depth > 0) {
    // Asked once per batch: a kept guide would otherwise be asked about for every implant.
    if (batch.guideOffered) return;
    batch.guideOffered = true;
  }
  // The guide built from the implants no longer fits their sleeves; whether the user keeps it or
  // not, the sleeve is applied.
  if (frmmainform) frmmainform->ConfirmOutdatedGuide();
}

void TTabContentSleeves::WarnOfMissingEntry(bool pins, const QString& name) {
  QSettings* library = SleeveLibrary(pins);
  const QString file = library ? library->fileName() : QString(pins ? "sleeves.pin" : "sleeves.imp");
  if (batch.depth > 0) {
    const QString key = file + '\n' + name;
    if (batch.warnedEntries.contains(key)) return;
    batch.warnedEntries.insert(key);
  }
  WarnMissingEntry(file, name);
}

// ---- construction -------------------------------------------------------------------------------

TTabContentSleeves::TTabContentSleeves(QWidget* parent) : TTabContentTools(parent) {
  setObjectName("TTabContentSleeves");
  isImplantTable = true;
  ConnectLibraryChanges();
}

TTabContentSleeves::~TTabContentSleeves() = default;

void TTabContentSleeves::ConnectLibraryChanges() {
  if (libraryChangesConnected || !frmmainform || !frmmainform->mainToolbar) return;
  // A library entry written in the settings dialog reaches the rows that use it.
  TMainToolbar* toolbar = frmmainform->mainToolbar;
  connect(toolbar, &TMainToolbar::implantSleevesChangedSignal, this, &TTabContentSleeves::sleevesChangedInSettings);
  connect(toolbar, &TMainToolbar::pinSleevesChangedSignal, this, &TTabContentSleeves::sleevesChangedInSettings);
  libraryChangesConnected = true;
}

QSettings* TTabContentSleeves::SleeveLibrary(bool pins) {
  return PlannerServices().GetToolLibrary(pins ? TPlannerServices::kPinSleeves : TPlannerServices::kImplantSleeves);
}

TImplant* TTabContentSleeves::SleeveObject(TObject3D* object) {
  auto* implant = dynamic_cast<TImplant*>(object);
  if (!implant || implant->IsDeleted() || implant->GetType() == _TOOTH || implant->GetSubType() == _TOOTH) return nullptr;
  return implant->GetImplantMesh() ? implant : nullptr;
}

bool TTabContentSleeves::IsPin(TImplant* implant) {
  return implant && (implant->IsFixationPin() || implant->GetSubType() == _FIXATION_PIN);
}

QComboBox* TTabContentSleeves::SelectorAt(int row) const { return qobject_cast<QComboBox*>(WidgetAt(row, 1, 0)); }

QString TTabContentSleeves::DrillLengthText(double millimetres) { return QString::number(millimetres, 'g', 6); }

// ---- the table ----------------------------------------------------------------------------------

void TTabContentSleeves::BuildTable() {
  TTabContent::BuildTable();
  // Rows stay in the plan's order; the selectors carry their rows by number.
  table->setSortingEnabled(false);
  table->setColumnCount(6);
  table->setHorizontalHeaderLabels({"", tr("Sleeves"), tr("Attributes"), tr("Attributes"), "", ""});
  const int widths[] = {55, 260, 600, 0, 23};
  for (int column = 0; column < 5; ++column)
    if (widths[column] > 0) table->setColumnWidth(column, widths[column]);
  table->setColumnHidden(3, true);
  table->horizontalHeader()->moveSection(4, 0);
  table->horizontalHeader()->setStretchLastSection(true);
  buttonColumn = 3;
  radioColumn = 4;
}

void TTabContentSleeves::FillTable(bool apply) {
  ConnectLibraryChanges();
  Batch once(*this);
  if (!RefreshRowsInPlace(apply)) TTabContentImplant::FillTable(apply);
}

bool TTabContentSleeves::RefreshRowsInPlace(bool apply) {
  TItem3DCollection* items = Items();
  if (!table || !items) return false;
  // The rows a refill would make: the plan's sleeve objects, in its order.
  QList<TImplant*> objects;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    if (!item || item->IsDeleted() || item->GetType() != _IMPLANT) continue;
    if (TImplant* implant = SleeveObject(item)) objects.append(implant);
  }
  if (objects.size() != table->rowCount()) return false;
  for (int row = 0; row < objects.size(); ++row)
    if (ObjectAtRow(row) != objects[row] || !SelectorAt(row)) return false;

  BusyCursor busy;
  // As after a refill: the rows' numbers stand, but a multi-row selection ends.
  SetRowsLocked(lockedRows, true);
  lockedRows.clear();
  selectedRows.clear();
  multiSelection = false;
  TImplant* lastSelected = nullptr;
  for (int row = 0; row < objects.size(); ++row) {
    TImplant* implant = objects[row];
    const QString name = ChooseSleeve(SelectorAt(row), implant);
    ApplySleeve(implant, name.isEmpty() ? implant->GetSleeveName() : name, apply, true);
    if (auto* tooth = qobject_cast<QLabel*>(WidgetAt(row, 0, 0))) tooth->setText(implant->GetName());
    ShowDrillLength(row, implant);
    if (implant->IsSelected()) lastSelected = implant;
  }
  for (int row = table->rowCount() - 1; row >= 0; --row) {
    const bool selected = lastSelected && objects[row] == lastSelected;
    if (selected) table->selectRow(row);
    setSelectedButtonState(row, selected);
  }
  if (!lastSelected) table->clearSelection();
  currentRow = table->rowCount() - 1;
  return true;
}

void TTabContentSleeves::AddRow(TObject3D* object, bool apply) {
  TImplant* implant = SleeveObject(object);
  if (!implant) return;
  if (!table) BuildTable();

  auto* selector = new QComboBox();
  const QString name = ChooseSleeve(selector, implant);
  // With nothing left to choose from, the object's own entry is the one reported missing.
  ApplySleeve(implant, name.isEmpty() ? implant->GetSleeveName() : name, apply, true);

  const int row = table->rowCount();
  table->setRowCount(row + 1);
  auto* tooth = new QLabel(implant->GetName());
  tooth->setStyleSheet("QLabel { background-color: transparent; }");
  auto* drill = new QPushButton();
  drill->setToolTip(tr("Select alternative drill length"));
  auto* settings = new QPushButton(tr("Settings"));
  settings->setToolTip(tr("Sleeve library"));
  auto* radio = new QRadioButton();
  radio->setStyleSheet("QRadioButton { background-color: rbga(0,0,0,0%);}");

  PlaceInCell(tooth, row, 0, Qt::AlignCenter);
  PlaceInCell(selector, row, 1, Qt::AlignLeft);
  PlaceInCell(drill, row, 2, Qt::AlignLeft, kDrillLengthButton);
  PlaceInCell(settings, row, 2, Qt::AlignLeft, kSettingsButton);
  PlaceInCell(radio, row, radioColumn, Qt::AlignCenter);
  selector->setMinimumWidth(240);
  for (QWidget* w : std::initializer_list<QWidget*>{tooth, selector, drill, settings, radio}) BindToObject(w, implant, row);
  table->setRowHeight(row, 35);
  ShowDrillLength(row, implant);

  // Only the user's choice changes the sleeve; the refills of ChooseSleeve stay silent.
  connect(selector, &QComboBox::textActivated, this, qOverload<QString>(&TTabContentSleeves::sleevesChanged));
  connect(drill, &QAbstractButton::clicked, this, &TTabContentSleeves::openLDrillSetting);
  connect(settings, &QAbstractButton::clicked, this, &TTabContentSleeves::openSettings);
  connect(radio, &QAbstractButton::clicked, this, qOverload<>(&TTabContent::rowSelectSlot));
  currentRow = row;
}

void TTabContentSleeves::ShowDrillLength(int row, TImplant* implant) {
  auto* drill = qobject_cast<QPushButton*>(WidgetAt(row, 2, kDrillLengthButton));
  if (!drill || !implant) return;
  const bool choice = !IsPin(implant) && !implant->GetSleeveDrillLengths().isEmpty();
  const double length = implant->GetDrillLength();
  drill->setText(choice && std::fabs(length) > 1e-6 ? tr("Drill %1 mm").arg(DrillLengthText(implantmath::ModelToMm(length)))
                                                     : tr("Drill length"));
  drill->setEnabled(choice);
}

// ---- choosing and applying ------------------------------------------------------------------------

QString TTabContentSleeves::ChooseSleeve(QComboBox* selector, TObject3D* object) {
  auto* implant = dynamic_cast<TImplant*>(object);
  if (!selector || !implant) return QString();
  const bool pin = IsPin(implant);
  QSettings* library = SleeveLibrary(pin);
  {
    // A selector that already lists the library's entries keeps them (and its current one).
    const QStringList entries = library ? library->childGroups() : QStringList();
    bool same = selector->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i) same = selector->itemText(i) == entries[i];
    if (!same) {
      const QSignalBlocker quiet(selector);
      selector->clear();
      selector->addItems(entries);
    }
  }
  // Setting the same sheet again would restyle the selector for nothing.
  if (ReadSettingInt("MainSettings", "QuorvaneStyle", 0) == 0 && selector->styleSheet() != kSelectorStyle)
    selector->setStyleSheet(kSelectorStyle);

  QString result = implant->GetSleeveName();
  if (result.isEmpty()) {
    result = ReadSettingString(QString(), LastUsedKey(pin), selector->count() > 0 ? selector->itemText(0) : QString());
    if (!result.isEmpty()) implant->SetSleeveName(result);
  }
  const QSignalBlocker quiet(selector);
  const int found = selector->findText(result, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found >= 0) {
    selector->setCurrentIndex(found);
    return result;
  }
  // A name the library no longer holds (renamed, deleted) gives way to the library's first entry.
  selector->setCurrentIndex(selector->count() > 0 ? 0 : -1);
  result = selector->currentText();
  if (!result.isEmpty()) implant->SetSleeveName(result);
  return result;
}

void TTabContentSleeves::ApplySleeve(TObject3D* object, const QString& name, bool apply, bool checkCollisions) {
  TImplant* implant = SleeveObject(object);
  if (!implant || !apply) return;
  const bool pin = IsPin(implant);
  QSettings* library = SleeveLibrary(pin);
  if (!LibraryHoldsEntry(library, name)) {
    // No sizes to build from: the sleeve stays unset rather than made up.
    WarnOfMissingEntry(pin, name);
    return;
  }
  if (pin) {
    OfferDeleteOutdatedGuide();
    implant->SetSleeveParameters(Number(library, name, "dExtSleevePin"), Number(library, name, "dIntSleevePin"),
                                 Number(library, name, "lSlSleevePin"), Number(library, name, "lPinSleeve"), QString(),
                                 0, 0, 0, 0);
    return;
  }
  double hexagon = Number(library, name, "hexagon_diameterGuide");
  if (Flag(library, name, "cylinder_hexagonGuide")) hexagon = -hexagon;
  double cut = Number(library, name, "cut_sizeGuide");
  if (Flag(library, name, "double_cutGuide")) cut = -cut;
  OfferDeleteOutdatedGuide();
  implant->SetSleeveParameters(Number(library, name, "dExtSleeve"), Number(library, name, "dIntSleeve"),
                               Number(library, name, "lSlSleeve"), Number(library, name, "hSlSleeve"),
                               DrillLengths(library, name),
                               Number(library, name, "reductionSystemSleeve"), hexagon,
                               Number(library, name, "lip_heightGuide"), cut);
  if (!checkCollisions) return;

  // A sleeve with a choice of drills is checked against the model for its drill length, so it
  // must stand for the check even while hidden.
  const bool standsForCheck = implant->GetSleeveDrillLengths().size() >= 2 && !implant->IsSleeveVisible();
  if (standsForCheck) implant->UpdateSleeve(1, 1);
  if (batch.depth > 0) {
    batch.checkWanted = true;
    if (standsForCheck) batch.checkSleeves.append(implant);
    return;
  }
  QPointer<TImplant> guard(implant);
  RunCollisionCheck();
  if (standsForCheck && guard) guard->UpdateSleeve(0, 0);
}

void TTabContentSleeves::ApplySleeveToAll(const QString& name, bool pins) {
  TItem3DCollection* items = Items();
  if (!items) return;
  BusyCursor busy;
  {
    Batch once(*this);
    QList<QPointer<TImplant>> targets;
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      if (!item || item->IsDeleted() || item->GetType() != _IMPLANT) continue;
      auto* implant = dynamic_cast<TImplant*>(item);
      if (implant && IsPin(implant) == pins) targets.append(implant);
    }
    const bool known = LibraryHoldsEntry(SleeveLibrary(pins), name);
    for (const QPointer<TImplant>& implant : targets) {
      if (!implant) continue;
      implant->SetSleeveName(name);
      implant->SetDrillLength(0, 0);
      // A sleeve is shown only where the entry has sizes for it.
      if (known) implant->UpdateSleeve(1, 1);
      else implant->UpdateSleeve(0, 0);
      ApplySleeve(implant, name, true, false);
    }
    batch.checkWanted = true;
  }
  Redraw();
}

// ---- slots ----------------------------------------------------------------------------------------

void TTabContentSleeves::sleevesChanged(QString text) { sleevesChanged(text, qobject_cast<QComboBox*>(sender())); }

void TTabContentSleeves::sleevesChanged(QString text, QComboBox* comboSender) {
  TImplant* implant = comboSender ? SleeveObject(ObjectOf(comboSender)) : nullptr;
  if (!implant) return;
  const bool pin = IsPin(implant);
  implant->SetSleeveName(text);
  implant->SetDrillLength(0, 0);
  if (LibraryHoldsEntry(SleeveLibrary(pin), text)) implant->UpdateSleeve(1, 1);
  else implant->UpdateSleeve(0, 0);  // the sleeve shown was another entry's
  WriteSettingString(QString(), LastUsedKey(pin), text);
  ApplySleeve(implant, text, true, true);
  const QVariant row = comboSender->property("rowNum");
  if (row.isValid()) ShowDrillLength(row.toInt(), implant);
  Redraw();
}

void TTabContentSleeves::sleevesChangedInSettings() {
  if (!table) return;
  Batch once(*this);
  for (int row = 0; row < table->rowCount(); ++row) {
    QComboBox* selector = SelectorAt(row);
    TObject3D* object = selector ? ObjectOf(selector) : nullptr;
    if (!object) continue;
    const QString remembered = selector->currentText();
    ChooseSleeve(selector, object);
    const int found = selector->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0) continue;
    sleevesChanged(remembered, selector);
    const QSignalBlocker quiet(selector);
    selector->setCurrentIndex(found);
  }
}

void TTabContentSleeves::sleevesChangedToAllImplans() {}

void TTabContentSleeves::sleevesChangedToAllPins(QString text) { ApplySleeveToAll(text, true); }

void TTabContentSleeves::implantSleevesChangedSlot(int index) {
  if (!table) return;
  for (int row = 0; row < table->rowCount(); ++row) {
    QComboBox* selector = SelectorAt(row);
    auto* implant = dynamic_cast<TImplant*>(selector ? ObjectOf(selector) : nullptr);
    if (!implant || selector->currentIndex() != index) continue;
    // Only the table's own kind: an implant entry says nothing about the drills of a pin.
    if (IsPin(implant) == !isImplantTable) {
      implant->SetDrillLength(0, 0);
      ShowDrillLength(row, implant);
    }
  }
}

void TTabContentSleeves::openSettings() {
  {
    BusyCursor busy;
    selectCorrect(sender());
  }
  if (frmmainform && frmmainform->mainToolbar) frmmainform->mainToolbar->settingsSelected(4);
}
