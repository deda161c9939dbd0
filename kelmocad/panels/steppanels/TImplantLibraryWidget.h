#pragma once
// TImplantLibraryWidget ("Implant Library"): the modal dialog in which the user picks one entry
// of the implant library (the folder the setting "Path" of the group "ImplantLibrary" names) -
// the implant with its screw, body, support and scan-marker meshes.  The library is shown as a
// cascade of four lists: folder, the folder's root display text, implant type, implant sub-type;
// the entry of the sub-type row is the one chosen, and its meshes are previewed in a 3D view of
// the dialog's own (the implant half transparent).
//
// Rows are grouped by their text (the folder name, else the entry's DisplayInformation), sorted
// by UTF-16 code unit, case-sensitively ("B" before "a"): equal texts make one row holding all of
// their candidates, and the next list shows the children of all of them.  Each list starts at the
// row that holds the preselected entry (xImplantLibraryEntry::Matches, xImplantSystem::Contains),
// else at row 0, and a row change refills the lists to its right and the preview.
//
// The library is loaded when the dialog is shown, behind the modal progress dialog "Load
// Implant Library"; "Set Implant Library Folder" stores another folder in the setting and loads
// it.  Nothing is listed without a CAD document.  A folder without systems, a system whose
// description is malformed (a root row without text and nothing under it) or an entry without
// mesh files are no error: the lists stay empty, or the preview shows what there is.
//
// The entry ChooseEntry returns belongs to the dialog's library: the caller copies what it keeps
// before it destroys the dialog.
//
// @warning GUI thread only; the preselected entry must outlive ChooseEntry.

#include <QDialog>

#include <memory>
#include <vector>

class QHBoxLayout;
class QListWidget;
class QPushButton;
class QToolButton;
class TImplantWidgetItem;
class x3DViewWidget;
class xAuxiliaryMeshLabel;
class xImplantLibrary;
class xImplantLibraryEntry;

class TImplantLibraryWidget : public QDialog {
  Q_OBJECT

 public:
  explicit TImplantLibraryWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TImplantLibraryWidget() override;

  // Dims the parent, places the dialog 1500 x 600 in the parent's middle, runs it modally with
  // `preselected` steering the lists (null: row 0 everywhere) and returns the chosen entry, or
  // null (Cancel, the close button, Escape, OK without a sub-type row).
  const xImplantLibraryEntry* ChooseEntry(const xImplantLibraryEntry* preselected);

  // Asks for a folder; a chosen one is stored in the setting and loaded (a cancel changes
  // nothing).
  void SelectLibraryFolder();
  // Loads the configured folder behind the progress dialog and fills the lists from it.
  void LoadLibrary();
  void FillFolderList();
  void FillDisplayInformationList();
  void FillImplantDisplayInformationList();
  void FillSubImplantDisplayInformationList();
  // The first entry of the selected sub-type row; null without one.
  const xImplantLibraryEntry* GetSelectedEntry() const;
  void ShowPreview();
  void ClearPreview();

  void SetPreselectedEntry(const xImplantLibraryEntry* entry) { preselected = entry; }
  const xImplantLibrary* GetLibrary() const { return library.get(); }
  x3DViewWidget* GetPreview() const { return preview; }
  const std::vector<std::shared_ptr<xAuxiliaryMeshLabel>>& GetPreviewObjects() const { return previewObjects; }
  QListWidget* GetList(int column) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  // The entries of the first selected row of the list; empty without one.
  static std::vector<const xImplantLibraryEntry*> SelectedEntries(const QListWidget* list);
  // Fills `list` with one row per distinct entry text of `candidates`, then picks its row.
  void FillEntryList(QListWidget* list, const std::vector<const xImplantLibraryEntry*>& candidates);

  QPushButton* btnSetPath = nullptr;
  QToolButton* btnX = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QListWidget* lstFolderName = nullptr;
  QListWidget* lstRootDisplayInformation = nullptr;
  QListWidget* lstImplantDisplayInformation = nullptr;
  QListWidget* lstSubImplantDisplayInformation = nullptr;
  QHBoxLayout* lytItems = nullptr;
  x3DViewWidget* preview = nullptr;
  std::vector<std::shared_ptr<xAuxiliaryMeshLabel>> previewObjects;
  std::unique_ptr<xImplantLibrary> library;
  // Only compared with the library's entries.
  const xImplantLibraryEntry* preselected = nullptr;
};
