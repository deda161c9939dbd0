// TTabContentTools: the rows and columns the guide, model and sleeve tables share.  A row stands
// for one implant or fixation pin: its name (the generic row's field), a selector of the
// guide-tool library's entries and an attribute cell with a button that opens the library's
// settings page and a text that tells what the chosen entry holds.

#include "TTabContentTools.h"

#include "BusyCursor.h"
#include "GlobalSettings.h"
#include "TButton.h"
#include "TEditionStyle.h"
#include "TGroupWidget.h"
#include "TImplant.h"
#include "TMainToolbar.h"
#include "TObjectType.h"
#include "TfrmMainForm.h"
#include "Ui_settingsDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>

namespace {

// True only when a style provider exists and asks for light gradient or white buttons. Without a
// provider it is false, so the rows take the dark selector background and white text.
bool EditionFlagSet() {
  const TEditionStyleProvider* provider = EditionStyleProvider();
  return provider && (provider->LightGradientButtons() || provider->WhiteButtons());
}

}  // namespace

// Reads entry/key as a number and gives the fallback for a null library, an absent key, text that
// is no number and a value that is not finite.
double TTabContentTools::EntryNumber(QSettings* library, const QString& entry, const QString& key, double fallback) {
  if (!library) return fallback;
  const QVariant value = library->value(entry + "/" + key);
  if (!value.isValid()) return fallback;
  // The INI format splits an unquoted "4,5" at the comma.
  QString text = value.type() == QVariant::StringList ? value.toStringList().join(',') : value.toString();
  // A stored 4,5 comes here as the list "4" and "5", is joined again to "4,5", fails the first
  // conversion and becomes 4.5 once the comma is a point.
  text = text.trimmed();
  bool ok = false;
  double number = QLocale::c().toDouble(text, &ok);
  if (!ok) number = QLocale::c().toDouble(QString(text).replace(',', '.'), &ok);
  // Qt also parses words such as "inf" and "nan" with ok set, hence the extra finite check.
  return ok && std::isfinite(number) ? number : fallback;
}

// The value has to be stored as a number: a missing key or a text such as "true" reads as 0.
int TTabContentTools::EntryFlag(QSettings* library, const QString& entry, const QString& key) {
  return library ? library->value(entry + "/" + key, 0).toInt() : 0;
}

// Null for anything that takes no tool: an object that is no implant, a deleted one, a tooth by
// type or by subtype, or an implant without a mesh.
TImplant* TTabContentTools::ToolImplant(TObject3D* object) {
  auto* implant = dynamic_cast<TImplant*>(object);
  if (!implant || implant->IsDeleted() || implant->GetType() == _TOOTH || implant->GetSubType() == _TOOTH)
    return nullptr;
  return implant->GetImplantMesh() ? implant : nullptr;
}

// Signals stay blocked while the list is rebuilt, so no handler takes the refill for a user's
// choice. A name the library lacks leaves nothing selected; the explicit -1 is needed because Qt
// selects the first item added to an empty combo box.
void TTabContentTools::FillSelector(QComboBox* selector, QSettings* library, const QString& name) {
  if (!selector) return;
  const QSignalBlocker quiet(selector);
  selector->clear();
  if (library) selector->addItems(library->childGroups());
  selector->setCurrentIndex(name.isEmpty() ? -1 : selector->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The stored name wins even when the library no longer has it. Otherwise the last used name is
// taken, then the library's first entry, and `adopted` tells the caller that the name did not come
// from the object. With nothing stored or remembered and entries A and B, the result is A with
// `adopted` true.
QString TTabContentTools::ChooseEntry(QComboBox* selector, QSettings* library, const QString& stored,
                                      const QString& lastUsedKey, bool* adopted) {
  if (adopted) *adopted = false;
  FillSelector(selector, library, QString());
  QString result = stored;
  if (result.isEmpty()) {
    const QString first = selector && selector->count() > 0 ? selector->itemText(0) : QString();
    result = ReadSettingString(QString(), lastUsedKey, first);
    // An empty remembered name remembers nothing.
    if (result.isEmpty()) result = first;
    if (adopted) *adopted = !result.isEmpty();
  }
  if (selector) {
    // The blocker inside FillSelector ended with that call, so this selection needs its own. A
    // stored name missing from the library shows as no selection but is still returned.
    const QSignalBlocker quiet(selector);
    selector->setCurrentIndex(result.isEmpty() ? -1
                                               : selector->findText(result, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  return result;
}

QComboBox* TTabContentTools::RowSelector(int row) const { return qobject_cast<QComboBox*>(WidgetAt(row, kToolColumn, 0)); }

// Index 1 because AddToolRow puts the library button into the cell before the text; changing that
// order would make the cast give null.
QLabel* TTabContentTools::RowAttributes(int row) const { return qobject_cast<QLabel*>(WidgetAt(row, kAttributesColumn, 1)); }

// `widths` must hold three values, while a short `headers` list just gives empty titles.
void TTabContentTools::BuildToolColumns(const QStringList& headers, const int widths[3]) {
  TTabContent::BuildTable();
  table->setColumnCount(6);
  table->setHorizontalHeaderLabels({headers.value(0), headers.value(1), headers.value(2), headers.value(3), "", ""});
  for (int column = 0; column < 3; ++column) table->setColumnWidth(column, widths[column]);
  table->setColumnWidth(4, 23);
  buttonColumn = 3;
  radioColumn = 4;
  table->setColumnHidden(buttonColumn, true);
  // Moves the radio column to the left edge on screen only. Its logical index stays 4, so cells
  // are still addressed by `radioColumn`.
  table->horizontalHeader()->moveSection(radioColumn, 0);
  table->horizontalHeader()->setStretchLastSection(true);
}

QComboBox* TTabContentTools::AddToolRow(TImplant* object, const QString& libraryButtonTip) {
  if (!table) BuildTable();
  table->setUpdatesEnabled(false);
  TTabContent::AddRow(object, false);
  // Sorting is off while the cells are filled, since a sort in between would leave `row` pointing
  // at another implant.
  table->setSortingEnabled(false);
  const int row = table->rowCount() - 1;

  auto* selector = new QComboBox();
  if (!EditionFlagSet()) selector->setStyleSheet("QComboBox { background-color: #2E2E2E; }");
  selector->setMinimumWidth(120);
  PlaceInCell(selector, row, kToolColumn, Qt::AlignLeft);
  // The binding is what lets RereadRowsFromLibrary get the implant back from the selector through
  // ObjectOf.
  BindToObject(selector, object, row);

  auto* library = new TButton();
  library->SetText(tr("Library..."), Qt::ToolButtonTextOnly);
  library->setToolTip(libraryButtonTip);
  library->setFixedHeight(24);
  library->ApplyDefaultStyle();
  PlaceInCell(library, row, kAttributesColumn, Qt::AlignLeft);
  BindToObject(library, object, row);
  auto* text = new QLabel();
  text->setStyleSheet("QLabel { background-color: transparent; }");
  PlaceInCell(text, row, kAttributesColumn, Qt::AlignLeft);

  if (QWidget* name = WidgetAt(row, 0, 0)) name->setFixedWidth(48);
  // Comes after all cells are placed, because `row` may no longer be this implant's row
  // afterwards.
  SetupNameCell(row);
  table->setUpdatesEnabled(true);
  // Sorting by tooth may have moved the row: the selector's "rowNum" follows it.
  return selector;
}

// Red for a missing entry takes precedence over the edition's black or white. The sheet replaces
// the one set in AddToolRow, so it repeats the transparent background.
void TTabContentTools::ShowAttributes(int row, const QString& text, bool missing) {
  QLabel* label = RowAttributes(row);
  if (!label) return;
  label->setText(text);
  label->setToolTip(text);
  const char* colour = missing ? "#ff5050" : EditionFlagSet() ? "black" : "white";
  label->setStyleSheet(QString("QLabel { background-color: transparent; color: %1; }").arg(colour));
}

void TTabContentTools::OpenSettingsTab(QObject* from, const QStringList& pageNames, int tab) {
  {
    // By the row itself: selectCorrect leaves the clicks of unchecked buttons alone.
    BusyCursor busy;
    const QVariant row = from ? from->property("rowNum") : QVariant();
    if (row.isValid()) cellClickedSlot(row.toInt(), 0);
  }
  TMainToolbar* bar = frmmainform ? frmmainform->mainToolbar : nullptr;
  if (!bar) return;
  // The page is found by its name where the dialog has it, so the tab follows the dialog's pages.
  const Ui_settingsDialog* form = bar->SettingsForm();
  QTabWidget* pages = form ? form->settingsWidget : nullptr;
  // The names are in order of preference: all pages are searched for the first name before the
  // second is tried. The number `tab` serves when no name matches or the dialog has no form yet.
  for (const QString& name : pageNames) {
    for (int i = 0; pages && i < pages->count(); ++i) {
      if (pages->widget(i) && pages->widget(i)->objectName() == name) {
        bar->settingsSelected(i);
        return;
      }
    }
  }
  bar->settingsSelected(tab);
}

void TTabContentTools::ShowGroupInPanel(const QString& key) {
  TGroupWidget* panel = frmmainform ? frmmainform->GetGroupWidget() : nullptr;
  if (!panel || !panel->isVisible()) return;
  // The panel shows the group when it has one of that key, else it redraws.
  panel->showHideAllClicked(key);
}

void TTabContentTools::ReportMissingEntry(const QString& libraryFile, const QString& entry) {
  if (entryBatchDepth == 0) {
    WarnMissingEntry(libraryFile, entry);
    return;
  }
  const QPair<QString, QString> missing(libraryFile, entry);
  // Ten rows that lack the same entry of the same file lead to one warning.
  if (!batchMissing.contains(missing)) batchMissing.append(missing);
}

// Rereads each row after the library changed: a selection that still exists is applied again
// through `choose`, any other row falls back to `showStored`. Rows without a usable implant are
// skipped.
void TTabContentTools::RereadRowsFromLibrary(
    const RowAction& refill, const std::function<void(const QString& entry, QComboBox* selector)>& choose,
    const RowAction& showStored) {
  if (!table) return;
  // Holds back the missing-entry warnings of all rows until EndEntryBatch, which must be reached
  // on every path.
  BeginEntryBatch();
  for (int row = 0; row < table->rowCount(); ++row) {
    QComboBox* selector = RowSelector(row);
    TImplant* implant = selector ? ToolImplant(ObjectOf(selector)) : nullptr;
    if (!implant) continue;
    // Taken before `refill`, which may empty the selector.
    const QString remembered = selector->currentText();
    refill(selector, implant);
    const int found =
        remembered.isEmpty() ? -1 : selector->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0) {
      showStored(selector, implant);
      continue;
    }
    choose(remembered, selector);
    // `choose` has already applied the entry, so the index is set without a signal that would
    // apply it a second time.
    const QSignalBlocker quiet(selector);
    selector->setCurrentIndex(found);
  }
  EndEntryBatch();
}

// Batches nest: going from depth 2 to 1 keeps the list, and going from 1 to 0 shows it.
void TTabContentTools::EndEntryBatch() {
  if (entryBatchDepth > 0 && --entryBatchDepth > 0) return;
  // Copied and cleared before the first warning, so a report arriving while warnings are shown
  // cannot change the list being walked.
  const QList<QPair<QString, QString>> missing = batchMissing;
  batchMissing.clear();
  for (const auto& entry : missing) WarnMissingEntry(entry.first, entry.second);
}
