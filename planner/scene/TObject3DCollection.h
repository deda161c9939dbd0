#pragma once
// TObject3DCollection: the ordered container of the planning objects of one family and the
// dispatcher between the views and those objects.  The main window owns three collections built
// on it: the 2D items, the 3D items and the view controls.
//
// The base keeps the items in insertion order and owns them, creates nothing itself (creation by
// kind is each subclass's AddObject, which appends through AppendItem), and supplies lookup,
// selection, deletion with undo-keeping, drawing of all items, the mouse dispatch shared by the
// subclasses, and saving and loading of all items into a project store under a section prefix:
//     P + OBJECTS_COUNT              number of objects written
//     P + OBJECT_<j>:: + key         the keys of object j (TObject3D and the subclass's own)
//
// Capacity: a collection holds at most kMaxItems objects, and objects deleted for undo (marked
// deleted, still alive and hidden) count too.  An addition beyond that is refused with a message
// and the new object is destroyed; loading stops at the bound and says how many were left out.
//
// The active item receives the mouse (it is being drawn or dragged); the mode is the subclass's
// code for what the next click creates (0 none).
//
// @sa TObject3D, TPlannerServices

#include "TObjectType.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CXml;
class QMouseEvent;
class TObject3D;
class TPresenterWindow;
class TWidget2D;

class TObject3DCollection : public QObject {
  Q_OBJECT

 public:
  // Most objects one collection holds, objects kept for undo included.
  static constexpr int kMaxItems = 100;

  // Creation modes the base itself reacts to in ItemMouseMove.
  static constexpr int kModeImplantPlacement = 7;
  static constexpr int kModeToothPlacement = 11;
  static constexpr int kModeSculptingPolygon = 10;
  static constexpr int kModeSculptingBrush = 12;

  TObject3DCollection();
  ~TObject3DCollection() override;

  // ---- virtual operations, in their fixed order ----------------------------------------------
  // 1 when the collection's flag is set or an item other than a sculpting polygon is modified.
  virtual int IsModified();
  virtual void SetAuxValueAll(int value);
  // Stores the flag and passes it to every item.
  virtual void SetModified(int value);
  // Pending index 0, mode = value.
  virtual void SetMode(int mode);
  virtual void SetPendingNames(QStringList names);
  // The first item (deleted or not) with exactly that name; null.
  virtual TObject3D* FindItemByName(QString name);
  // The first item not marked deleted of that kind and sub kind; null.
  virtual TObject3D* FindItemOfKind(int type, int subType);
  // The first item not marked deleted of that kind; null.
  virtual TObject3D* FindItemOfType(int type);
  // The first selected item not marked deleted of that kind (0: any) and sub kind (0: any).
  virtual TObject3D* FindSelectedItem(int type, int subType);
  // Index of the first selected item not marked deleted; -1.
  virtual int GetSelectedIndex();
  // Every item not skipped (kinds 12, 13, 35, "Undercut_helper", items deleted for undo) as
  // OBJECT_<j>:: with j counting the written ones, then OBJECTS_COUNT.
  virtual void SaveToXML(CXml* store, QString prefix);
  // Adds the stored objects (AddObject by kind, then the object's LoadFromXML); kinds 12, 13, 19
  // and 35 are skipped.  Reads only the entries the store holds, up to the capacity.
  virtual void LoadFromXML(CXml* store, QString prefix);
  virtual void SetInfoVisibleForType(int type, int flag);
  // Mode 1 toggles the item and leaves the others; any other mode makes it the only selection
  // (other selections stay in layout 31).  Null means the active item.  True when any changed.
  virtual bool SelectItem(TObject3D* item, int mode);
  // Mode 0, no active item; closes the 3D window's tool panel when no item is registered with
  // it; refreshes the visible windows.
  virtual void ClearMode();
  virtual int IsAnyDrawing();
  // Removes the item at the index: kinds kept for undo (8, 33 as kind or sub kind) are only
  // marked deleted and hidden unless forced; any other item is destroyed.  False for an index
  // outside the table.
  virtual bool DeleteItemIndex(int index, int forceDelete);
  // Creates an object of the kind; the base creates nothing and returns null.
  virtual TObject3D* AddObject(TObjectType type, int subType);
  // Disables the first enabled item of the kind and returns it; null.
  virtual TObject3D* DisableItemOfType(int type);
  // The collection when it took the move, else null.
  virtual TObject3DCollection* ItemMouseMove(QMouseEvent* event, TWidget2D* widget);
  virtual TObject3DCollection* ItemMousePress(QMouseEvent* event, TWidget2D* widget, int flag);
  // The active item's MouseUp; null.
  virtual TObject3DCollection* ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int flag);
  virtual TObject3DCollection* ItemDefaultMousePress(QMouseEvent* event, TWidget2D* widget);
  virtual TObject3DCollection* ItemDefaultMouseMove(QMouseEvent* event, TWidget2D* widget);
  // Draw of every item with the widget, in table order.
  virtual void DrawAll(TWidget2D* widget);
  virtual void SelectItemByName(QString name);
  virtual void SelectOnly(TObject3D* item);
  virtual void DeselectItem(TObject3D* item);
  // Deselects every selected item; tells the main window when one was selected.
  virtual void DeselectAll();
  virtual void SetFontAll(QFont font);
  // The first item registered with the widget's window, shown in it, whose FindPoint at the
  // event position (rounded) hits; null (also in a widget without an image).
  virtual TObject3D* FindItemAt(QMouseEvent* event, TWidget2D* widget);

  // ---- non-virtual ---------------------------------------------------------------------------
  // Destroys every item (those kept for undo too) and clears the main window's item names.
  void DeleteAllItems();
  // Deletes (without force) the item; false when it is not in the table.
  bool DeleteItemByPointer(TObject3D* item);
  // Deletes every item of that name; the result of the last deletion (false when none).
  bool DeleteItem(const QString& name, int forceDelete);
  bool DeleteItemWithForce(TObject3D* item, int forceDelete);
  // Index of the item in the table; -1.
  int IndexOf(const TObject3D* item) const;
  // Number of items whose view list holds the window.
  int CountItemsInWindow(TPresenterWindow* window) const;
  // Deletes (without force) every item registered with the window; no active item afterwards.
  void DeleteItemsInWindow(TPresenterWindow* window);
  void ConnectAllToViews();
  // Items registered with the window take its current 2D widget as their owner widget.
  void UpdateOwnerWidgets(TPresenterWindow* window);
  // A press handed over from outside the views (the object tree): the object's own context
  // handling runs; when it asks for its deletion, the question "Do you want to delete this
  // object?" decides, and a point deletion (only with a view) asks "Do you want to delete this
  // point?" and runs inside an undo step "Delete Point".  Nothing for an object the collection
  // does not hold.
  void HandleObjectContextMenu(TObject3D* object, QMouseEvent* event, TWidget2D* view = nullptr);
  // The first item of that name gets menu choice 0; false when there is none.
  bool ClearMenuChoice(const QString& name);
  // The spacer (kind 39) becomes the active item and takes the sub kind.
  void SelectSpacer(int subType);
  // In a 3D view, modes 10 and 12 create the sculpting polygon or brush, which becomes the active
  // item and starts drawing; the widget takes the keyboard focus.  The active item.
  TObject3D* StartSculpting(QMouseEvent* event, TWidget2D* widget);

  // ---- state ---------------------------------------------------------------------------------
  int GetCount() const { return static_cast<int>(items.size()); }
  // The item at the index; null outside the table.
  TObject3D* GetItem(int index) const;
  bool IsFull() const { return GetCount() >= kMaxItems; }
  TObject3D* GetActiveItem() const { return activeItem; }
  void SetActiveItem(TObject3D* item) { activeItem = item; }
  int GetMode() const { return mode; }
  QStringList GetPendingNames() const { return pendingNames; }
  int GetPendingIndex() const { return pendingIndex; }
  void SetPendingIndex(int index) { pendingIndex = index; }
  QFont GetFont() const { return font; }
  int IsPreviewDrawing() const { return previewDrawing; }
  void GetPreviewPosition(double out[2]) const;
  // The view under the moving mouse while its pane is redrawn for the preview (null otherwise):
  // a pane may hold several views, and only this one shows what follows the mouse.
  const TWidget2D* GetPreviewWidget() const { return previewDrawing ? previewWidget : nullptr; }

 public slots:
  // The finish signal of the items; the base does nothing with it.
  virtual void ItemFinish(TObjectType type);

 protected:
  // Appends the item and returns it; a full collection shows why, destroys the item and returns
  // null.  Every AddObject appends through here.
  TObject3D* AppendItem(std::unique_ptr<TObject3D> item);
  // The right-click deletion of an item from a view: asks "Do you want to delete this object?"
  // titled "Delete" (Yes/No).  Yes deletes the item (DeleteItemByPointer) and redraws the
  // widget's window; No sets the item's menu choice back to 0, so the next right-click starts
  // clean. True when the item was deleted.
  bool AskDeleteItem(TObject3D* item, TWidget2D* widget);
  // Gives an item the widget as its owner widget (2D items remember the view they were drawn
  // in); the base has no owner widgets.
  virtual void AdoptOwnerWidget(TObject3D* item, TWidget2D* widget);
  // The presenter window a widget belongs to (its parent pane), or null.
  static TPresenterWindow* WindowOf(TWidget2D* widget);

  TObject3D* activeItem = nullptr;
  int mode = 0;
  std::vector<std::unique_ptr<TObject3D>> items;
  QStringList pendingNames;
  int pendingIndex = 0;
  QFont font;
  int modified = 0;
  double previewPosition[2] = {0, 0};
  int previewDrawing = 0;
  // Only set while previewDrawing is raised (the redraw runs inside the mouse move).
  const TWidget2D* previewWidget = nullptr;
};
