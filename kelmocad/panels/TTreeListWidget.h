#pragma once
// TTreeListWidget: the tree of the CAD document's visual objects beside the CAD views, inside the
// objects panel (TObjectsTreeListWidget).  Three levels: a group row per object group of the
// document ("Imported" for the objects no reconstruction names, else the reconstruction's name),
// a sub-group row per named entry of the group, an object row per object of the entry (its name,
// or its kind's heading where the reconstruction asks for it or it has none).  No row is blank:
// the bones and teeth segmented from the CT, whose kinds have no display name, stand under
// "Bone" and "Tooth".  An object shared by two
// reconstructions has a row under both.  Object rows show a 16 x 16 swatch of the object's colour
// with the lock and contact marks (Resources/icons/lock_icon_list.png, contact_icon_list.png)
// and a check box for its visibility; group and sub-group boxes read Checked, PartiallyChecked or
// Unchecked from the rows below them and set all of them when clicked.  The selected object rows
// are the document's selection.
//
// Every change it makes to objects is one named undo group ("Visible", "Toggle visibility",
// "Toggle transparency", "Toggle contact", "Transperancy", "Representation", "Color", "Rename");
// removals and selection changes go through the document's own undoable operations.  It keeps
// no state about the objects: while shown it listens to the document state's objects,
// reconstructions and scene sources and rebuilds (objects or reconstructions added or removed)
// or refreshes (names, swatches, boxes, selection) itself.  While it changes the document itself
// it is not idle, and the events its own changes fire do not rebuild it halfway.
//
// The context menus (TTreeListWidgetMenus.cpp): the object menu (transparency, representation,
// colour; "Rename" and "Remove" only under "Imported", "Remove" only while removal is allowed;
// no export for implants, abutments and marker scans) and the group menu ("Remove", the two STL
// exports and "Export To Planner", which makes the rows' meshes the planner's object
// "Setup/Waxup", replacing an older one, through IxPlannerScene).  The STL exports
// (TTreeListWidgetExport.cpp) ask whether to keep the data's original position and for a file;
// several objects go to one file each beside it, named after the file, the kind's abbreviation
// and the object (StlExportNames.h keeps such names inside the chosen folder).  A file that can
// not be written or an object without triangles is reported, the others are written.
//
// "Remove" first asks a Yes/No question naming what goes (No by default).  An object row removes
// its object, a heading under "Imported" the objects under it, "Imported" all of them, and any
// row of a reconstruction the reconstruction with its objects.
//
// While a CAD wizard page is shown the tree offers no removal (SetRemoveAllowed(false)) and
// expands only the groups of the selected reconstructions (SetExpandActiveOnly(true)).
//
// A QTreeView over its own QStandardItemModel, replaced by every rebuild (a QTreeWidget, whose
// model can not be replaced, would reach for its own missing model when polished).  The rows
// and the groups they point into are valid until the next rebuild; the context row is kept as a
// persistent index, so a rebuild while a menu is open leaves it empty instead of dangling.
//
// @warning GUI thread only.

#include "IxDocumentStateEvents.h"
#include "IxKelmoCADEvents.h"
#include "xVisualObjectProperty.h"

#include <QPersistentModelIndex>
#include <QStringList>
#include <QPixmap>
#include <QPoint>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QItemSelection;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class QWheelEvent;
class TTreeListWidgetItem;
class xObjectsGroup;
class xUndoData;
class xVisualObject;

class TTreeListWidget : public QTreeView,
                        public IxObjectsChangeEvent,
                        public IxReconstructionsChangeEvent,
                        public IxSceneEvent,
                        public IxKelmoCADModulEvent {
  Q_OBJECT

 public:
  // Asks for the STL file to write, suggesting `suggestion`; an empty answer cancels.
  using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggestion)>;

  explicit TTreeListWidget(QWidget* parent);
  ~TTreeListWidget() override;

  // The rows from the document's groups now (empty without a document); nothing while not idle.
  void Rebuild();
  // Group texts, swatches, boxes and selected rows from the document; nothing while not idle.
  void RefreshStates();
  // The objects with a surface (mesh and volume labels) the context row stands for: its object,
  // its entry's or its group's.
  std::vector<xVisualObject*> CollectContextObjects() const;

  QStandardItemModel* GetModel() const { return model; }
  int GetGroupRowCount() const;
  TTreeListWidgetItem* GetGroupRow(int row) const;
  bool IsIdle() const { return idle; }

  void SetRemoveAllowed(bool allowed) { removeAllowed = allowed; }
  bool IsRemoveAllowed() const { return removeAllowed; }
  // Rebuilds the rows when the choice changes.
  void SetExpandActiveOnly(bool only);
  bool IsExpandActiveOnly() const { return expandActiveOnly; }

  // The row the menus act on (null: none).
  void SetContextRow(TTreeListWidgetItem* row);
  TTreeListWidgetItem* GetContextRow() const;
  QMenu* GetObjectMenu() const { return objectMenu.get(); }
  QMenu* GetGroupMenu() const { return groupMenu.get(); }

  // Opacity 1 - t (0, 0.5, 0.8, 1 in the menu) or the representation (0 shading, 1 flat, 2
  // wireframe) for the collected objects.
  void SetTransparency(double transparency);
  void SetRepresentation(int representation);
  // The collected objects as binary STL files; `nesting` turns upper-jaw objects upside down.
  void ExportToStl(bool nesting);
  // The collected objects as one planner object "Setup/Waxup".
  void ExportToPlanner();
  // The file question of the exports (a save dialog with the ".stl" default suffix by default;
  // tests answer it).  An empty function restores the dialog.
  void SetSaveFileChooser(SaveFileChooser chooser);

  // ---- listener faces ----
  void OnObjectsChanged(IxObjectsChangeEvent* sender, TVisualObjectEvent kind, int objectId) override;
  void OnSelectionChanged(IxObjectsChangeEvent* sender) override;
  void OnObjectPropertyChanged(IxObjectsChangeEvent* sender, xVisualObject* object, int property) override;
  void OnReconstructionsChanged(IxReconstructionsChangeEvent* sender) override;
  void OnReconstructionSelectionChanged(IxReconstructionsChangeEvent* sender) override;
  void OnViewsUpdated(IxSceneEvent* sender) override;
  void OnViewsRendered(IxSceneEvent*) override {}
  void OnSceneChanged(IxSceneEvent*) override {}
  void OnCADModulStart() override {}
  // Leaves the document state's sources.
  void OnCADModulEnd() override;

 public slots:
  void OnItemVisibilityChanged(QStandardItem* pItem);
  void OnSelectionChanged(const QItemSelection& rSelected, const QItemSelection& rDeselected);
  void OnItemDoubleClicked(QStandardItem*, int column);
  void OnShowContextMenu(QPoint position);
  void OnRemove();
  void OnToggleTransparency();
  void OnToggleVisibility();
  void OnToggleContact();
  void OnRename();
  void OnChangeColor();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // The wheel over the tree scrolls the tree only: at its ends it would otherwise reach the CAD
  // view behind the panel and zoom the scene away.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void BuildMenus();
  void Expand(const QModelIndex& index);
  QPixmap ObjectIcon(const xVisualObject& object) const;
  // The context row's own object (null for group rows or without one).
  xVisualObject* ContextObject() const;
  // The question before a removal, naming the object, heading or reconstruction that goes; true
  // for Yes.
  bool ConfirmRemoval(const TTreeListWidgetItem& row);
  // The objects a removal from an "Imported" heading row takes: its entry's, or all of them.
  static std::vector<xVisualObject*> RemovedImportedObjects(const TTreeListWidgetItem& row);
  // One undo group `name` with one record per object (`make` builds it and so applies the
  // change); without undo history the changes stay unrecorded.
  void RecordGroup(const std::string& name, int refresh, const std::vector<xVisualObject*>& objects,
                   const std::function<xUndoData*(xVisualObject*)>& make);
  // The context row's own object changed in an undo group of its own (nothing without one).
  void ToggleContextObject(const char* name, const std::function<xUndoData*(xVisualObject*)>& make);
  void ExportObjectToStl(xVisualObject* object, const QString& path, bool nesting, bool keepPosition,
                         QStringList& unwritten, QStringList& empty) const;

  QStandardItemModel* model = nullptr;
  std::vector<std::unique_ptr<xObjectsGroup>> groups;
  bool removeAllowed = true;
  bool idle = true;
  bool expandActiveOnly = false;
  std::unique_ptr<QMenu> objectMenu;
  std::unique_ptr<QMenu> groupMenu;
  QPixmap lockPixmap;
  QPixmap contactPixmap;
  QAction* objectRemove = nullptr;
  QAction* objectRename = nullptr;
  QAction* objectExportStl = nullptr;
  QAction* objectExportNesting = nullptr;
  QAction* groupRemove = nullptr;
  QPersistentModelIndex contextRow;
  SaveFileChooser saveFileChooser;
};
