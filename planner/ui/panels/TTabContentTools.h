#pragma once
// TTabContentTools: the base of the guide, model and sleeve tables.  It keeps the implant table's
// behaviour; its tables choose their own columns and objects.
//
// @sa TTabContentImplant, TTabContentGuides, TTabContentModels, TTabContentSleeves

#include "TTabContentImplant.h"

#include <QPair>

#include <functional>

class QComboBox;
class QLabel;
class QSettings;
class TImplant;

class TTabContentTools : public TTabContentImplant {
  Q_OBJECT

 public:
  explicit TTabContentTools(QWidget* parent = nullptr) : TTabContentImplant(parent) {}

  // ---- the guide-tool library entries ----------------------------------------------------------
  // Whether the library holds the entry with at least one value.  An absent or empty entry must
  // never be made into a tool: its sizes would be invented and could reach a manufactured guide.
  static bool LibraryHoldsEntry(QSettings* library, const QString& entry);
  // Tells the user that the entry is missing from the library file and that its tool was left
  // unset.  Said every time, because every time an implant stays without its tool.
  static void WarnMissingEntry(const QString& libraryFile, const QString& entry);
  // A value of the entry ("<entry>/<key>"): a number (a decimal comma is read too; text that is no
  // finite number gives the fallback), and a flag read as a whole number (the word "true" is 0).
  static double EntryNumber(QSettings* library, const QString& entry, const QString& key, double fallback = 0);
  static int EntryFlag(QSettings* library, const QString& entry, const QString& key);

  // ---- rows of the tool tables (TTabContentToolsRows.cpp) ------------------------------------
  // Column of the row's tool selector and of its attribute cell (a library button, then a text).
  static constexpr int kToolColumn = 1;
  static constexpr int kAttributesColumn = 2;
  // The object a tool table serves: an implant or fixation pin with an implant mesh, not deleted
  // and no tooth object; null otherwise.  Pins are told as the sleeve table tells them
  // (TTabContentSleeves::IsPin), so a pin takes the pin entries of every library.
  static TImplant* ToolImplant(TObject3D* object);
  // Refills the selector with the library's entry names and makes `name` current, matched
  // exactly; none is current when the library lacks it (a stored name is never replaced here).
  static void FillSelector(QComboBox* selector, QSettings* library, const QString& name);
  // The model-tool choice: fills the selector; the result is the stored name, else the setting
  // `lastUsedKey` (the first entry when unset or empty; empty for an empty library).  *adopted tells
  // whether the result came from the setting, in which case the caller stores it.
  static QString ChooseEntry(QComboBox* selector, QSettings* library, const QString& stored,
                             const QString& lastUsedKey, bool* adopted);
  QComboBox* RowSelector(int row) const;
  QLabel* RowAttributes(int row) const;

 protected:
  // The six columns of a tool table: headers 0 to 3 as given (translated by the caller), 4 and 5
  // empty; column 3 is the hidden buttons column, 4 the radio column shown first, the last
  // section stretches.
  void BuildToolColumns(const QStringList& headers, const int widths[3]);
  // Appends the object's row: the generic row (its buttons hidden), a selector in the tool
  // column and, in the attribute cell, a button that opens the library settings and a text.
  // The selector is returned unconnected and empty; the rows are sorted by tooth afterwards, so
  // the row is the selector's "rowNum".
  QComboBox* AddToolRow(TImplant* object, const QString& libraryButtonTip);
  // The row's attribute text; red for an entry the library lacks.
  void ShowAttributes(int row, const QString& text, bool missing);
  // Selects the row of the sending widget and opens the settings dialog on the first of the
  // named pages it has, else on the tab.
  void OpenSettingsTab(QObject* from, const QStringList& pageNames, int tab);
  // The shown object-groups panel shows the group of that key (TGroupWidget::showHideAllClicked).
  static void ShowGroupInPanel(const QString& key);
  // A missing entry is warned of at once; inside a batch (a refresh or a library change that
  // goes over every row) once per entry when the outermost batch ends, after the busy cursor.
  void ReportMissingEntry(const QString& libraryFile, const QString& entry);
  void BeginEntryBatch() { ++entryBatchDepth; }
  void EndEntryBatch();
  // The rows again after the settings dialog wrote the table's library, in one entry batch: each
  // row's selector is refilled (`refill`); a row whose shown entry is still listed chooses it
  // again as the user would (`choose`), and the selector keeps showing it; a row whose entry
  // went keeps its object as it is and shows the stored entry (`showStored`).
  using RowAction = std::function<void(QComboBox* selector, TImplant* object)>;
  void RereadRowsFromLibrary(const RowAction& refill,
                             const std::function<void(const QString& entry, QComboBox* selector)>& choose,
                             const RowAction& showStored);

 public slots:
  // Selects the row of the widget (the sender when none is given) as rowSelectSlot does.
  void selectCorrect(QObject* send) { rowSelectSlot(send); }
  void selectCorrect() { rowSelectSlot(sender()); }

 private:
  int entryBatchDepth = 0;
  QList<QPair<QString, QString>> batchMissing;
};
