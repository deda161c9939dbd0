#pragma once
// TSTLLibraryDialog: what the two implant STL library dialogs share, the planner's TSTLWidget and
// the study browser's TSTLBaseWidget.  Both are built on the same two forms: the dialog itself
// carries Ui_STLLibraryDialog (the implant trees, the search and the hidden maintenance buttons),
// a frameless top-level panel owned by the dialog carries Ui_stlWidgetAbutmentsForm (the
// component trees and the close buttons).  Both show the same twelve trees, told apart by their
// tree names ("MANUFACTURER" ... "IMPLANT_ANALOGUE_COMPANY"), drawn by one TSTLWidgetItemDelegate,
// and follow the same selection cascade: a click selects an entry, refills the trees below it
// from the local library (<data folder>stldb, read by TSTLLibraryDatabase) and selects their
// first entries; a click on the selected entry deselects it and empties the trees below.
//
// Library maintenance (copy in, the stored form, empty, ZIP export and import, the reload after an
// import) goes through TSTLLibraryMaintenance.  Its controls are the library form's button row
// ("Clear DB" empties, the import and export buttons) and the "Import Library" action of the
// settings button; the dialogs keep them hidden.
//
// What differs between the dialogs are hooks: the preview (planner only), the closing step of a
// tree fill (the planner's recent choices, the browser's re-applied current items), the
// manufacturer level (the browser lists collection rows) and the browser's own rules for a few
// component slots and the search (Rules).
//
// Boxes go through the message sink.  GUI thread only.

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TSTLLibraryDatabase;
class TSTLLibraryMaintenance;
class TSTLWidgetItemDelegate;
class TTreeWidget;
struct Ui_STLLibraryDialog;
struct Ui_stlWidgetAbutmentsForm;

using TTreeList = QList<TTreeWidget*>;

class TSTLLibraryDialog : public QDialog {
  Q_OBJECT
 public:
  ~TSTLLibraryDialog() override;

  // The trees by their tree names; null for others.
  TTreeWidget* Tree(const QString& treeName) const;
  QWidget* AbutmentPanel() const { return abutmentPanel_; }
  Ui_STLLibraryDialog* LibraryForm() const { return libraryForm_.get(); }
  Ui_stlWidgetAbutmentsForm* AbutmentForm() const { return abutmentForm_.get(); }
  const TSTLLibraryDatabase& Database() const { return *database_; }
  // The library folder: the data folder's "stldb".
  static QString LibraryFolder();

  using OpenFileChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                                                const QString& filter)>;
  // Replaces the open-file dialog of the file-choosing slots (an empty function restores it).
  static void SetOpenFileChooser(OpenFileChooser chooser);

  // A new library database on the library folder replaces the old one.
  void ReloadLibrary();
  // Empties `tree` and fills it from the library for the current choice, after clearing the
  // listed trees.
  void FillTree(TTreeWidget* tree, const TTreeList& treesToClear);

 public slots:
  void emptyDB();
  void searchChanged(const QString& text);
  void saveEncryptedFile(QString path, QString shortName);
  QString copyFile(QString filename, QString actualPath);
  QString copyFile(QString filename);
  void blockAllTrees(bool block);
  void clearTrees(TTreeList treesToClear);
  void manufacturerSelectionChanged(int key);
  void modelSelectionChanged(int key);
  void diameterSelectionChanged(int key);
  void lengthSelectionChanged(int key);
  void abutmentSelectionChanged(int key);
  void abutmentSizeSelectionChanged(int key);
  void showAllAbutmentsStateChanged(int state);
  void showAllScanAbutmentsStateChanged(int state);
  void manufacturerSelected(QTreeWidgetItem* item, int index);
  void modelSelected(QTreeWidgetItem* item, int index);
  void diameterSelected(QTreeWidgetItem* item, int index);
  void lengthTreeSelected(QTreeWidgetItem* item, int index);
  void abutmentSelected(QTreeWidgetItem* item, int index);
  void abutmentCompanySelected(QTreeWidgetItem* item, int index);
  void abutmentSizeSelected(QTreeWidgetItem* item, int index);
  void dlgAbutSelectSelected(QTreeWidgetItem* item, int index);
  void scanAbutmentSelected(QTreeWidgetItem* item, int index);
  void secondScanAbutmentSelected(QTreeWidgetItem* item, int index);
  void secondAbutmentSelected(QTreeWidgetItem* item, int index);
  void implantAnalogueSelected(QTreeWidgetItem* item, int index);
  void implantAnalogueCompanySelected(QTreeWidgetItem* item, int index);
  void manufacturerChanged(QTreeWidgetItem* item, int index);
  void modelChanged(QTreeWidgetItem* item, int index);
  void diameterChanged(QTreeWidgetItem* item, int index);
  void lengthTreeChanged(QTreeWidgetItem* item, int index);
  void abutmentChanged(QTreeWidgetItem* item, int index);
  void abutmentSizeChanged(QTreeWidgetItem* item, int index);
  virtual void PreviewSelectedSTL() {}
  void selectAbutmentFilename();
  void selectImplantFilename();
  void selectScanAbutmentFilename();
  void selectByFileNames(QString implant_file_name, QString abutment_file_name);
  void resetSelectionSlot();
  void removeScanAbutmentButtonSlot();
  void removeImplantAnalogueBtnSlot();
  void importDBSlot();
  void exportDBSlot();
  bool isDBEmpty();
  void finishedImportSlot();
  void rejectClicked();

 protected:
  // The browser dialog's variants of a few slots (see the slots' sources).
  enum class Rules { Planner, Browser };
  // `context` is the class name the dialog's texts are translated in.
  TSTLLibraryDialog(QWidget* parent, const char* context, Rules rules);

  struct Choice;  // the remembered selection

  using SelectSlot = void (TSTLLibraryDialog::*)(QTreeWidgetItem*, int);
  // Presets `tree` to its entry whose key is `value`, as a click would: the slot runs only when
  // `remembered` is another entry (the slots toggle), the item becomes current and `remembered`
  // becomes `value`.  False when no entry has that key.
  bool SelectMatching(TTreeWidget* tree, const QString& value, QString& remembered, SelectSlot slot);

  // The first fill of the trees; the subclass's constructor calls it once its hooks can run.
  void FillAllTrees();
  // Re-sets the current item of the eight trees the closing step looks at and unblocks them.
  void ReapplyCurrentItems();
  QString Context(const char* text) const;
  // The open-file dialog of the file-choosing slots; the answer is remembered under the key.
  QString ChooseFile(const char* settingsKey);
  TSTLLibraryMaintenance& Maintenance();
  // Switches the tree's sorting off.  Only when it is on: switching it off again is not free (Qt
  // looks its header connection up by name each time), and a cascade asks for it per item.
  static void KeepUnsorted(QTreeWidget* tree);

  // Hooks.  The preview after a change of the choice (planner: unless suspended).
  virtual void RefreshPreview() {}
  // The last step of a fill of the tree named `treeName`.
  virtual void FinishFill(const QString& treeName) = 0;
  // The manufacturer level made by the dialog itself; false leaves it to the common fill.
  virtual bool FillManufacturerRows(const std::vector<std::string>&) { return false; }
  // After the manufacturer tree was emptied.
  virtual void ManufacturerTreeCleared() {}
  // The parent of the import's confirmation box.
  virtual QWidget* ImportConfirmParent() { return nullptr; }

  std::unique_ptr<Ui_STLLibraryDialog> libraryForm_;
  std::unique_ptr<Ui_stlWidgetAbutmentsForm> abutmentForm_;
  QWidget* abutmentPanel_ = nullptr;
  const char* context_;
  Rules rules_;
  bool presetting_ = false;
  bool previewSuspended_ = true;
  bool editMode_ = false;
  QString decryptedFolder_;
  std::unique_ptr<TSTLLibraryDatabase> database_;

  TTreeWidget* manufacturerTree_ = nullptr;
  TTreeWidget* modelTree_ = nullptr;
  TTreeWidget* diameterTree_ = nullptr;
  TTreeWidget* lengthTree_ = nullptr;
  TTreeWidget* abutmentTree_ = nullptr;
  TTreeWidget* abutmentCompanyTree_ = nullptr;
  TTreeWidget* abutmentSizeTree_ = nullptr;
  TTreeWidget* scanAbutmentTree_ = nullptr;
  TTreeWidget* secondAbutmentTree_ = nullptr;
  TTreeWidget* secondScanAbutmentTree_ = nullptr;
  TTreeWidget* analogueTree_ = nullptr;
  TTreeWidget* analogueCompanyTree_ = nullptr;
  TSTLWidgetItemDelegate* delegate_ = nullptr;

  std::unique_ptr<Choice> c_;

 private:
  void BuildTrees();
  void FinishForms();
  void ResetTreeChoices(const TTreeList& trees);
  // The text a tree shows for an entry name.
  static QString ShownText(const TTreeWidget* tree, const QString& key);
  // In edit mode, the edited item's key and its new text; false when the text is what the item
  // showed (nothing to rename).
  bool EditedName(TTreeWidget* tree, QTreeWidgetItem* item, int column, QString& oldKey, QString& newKey) const;
  // The item shows and carries the new key, or the old one back (with a box) when refused.
  void FinishRename(TTreeWidget* tree, QTreeWidgetItem* item, const QString& oldKey, const QString& newKey,
                    bool renamed);
  void SelectPart(QTreeWidgetItem* item, TTreeWidget* tree, QString& key, QString* name, QString& file,
                  const std::function<void()>& lookUp);

  std::unique_ptr<TSTLLibraryMaintenance> maintenance_;  // made on first use
};
