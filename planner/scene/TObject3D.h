#pragma once
// TObject3D: the base of every planning object of the planner: the 2D overlay items, the 3D items
// (implants, curves, nerves, markers) and the view controls.
//
// It carries what they all share:
//  - a list of points in model coordinates (three doubles each).  The object can hold up to its
//    point capacity; entries 0 .. point count - 1 are in use, and a subclass may keep entries
//    above the count allocated (the spacer lowers its count and raises it again);
//  - a name (the key by which collections find objects), a kind and sub kind (TObjectType);
//  - the visible, enabled, selected, highlighted and stay-on-top states, a colour and a font;
//  - the interaction mode of the mouse: 0 idle, 23 drawing (points are being added), 1 dragging
//    a point, 3 dragging the info box; subclasses add codes of their own;
//  - the presenter windows it is drawn in (not owned; a window that goes away drops out);
//  - a context menu, an info box (tInfo) and a 500 ms timer that brings the views back to full
//    quality after the object stopped changing them.
//
// Picking works in widget pixels: a point is hit when its pixel position lies less than 8
// pixels away in x and in y.  FindPoint answers -1 for nothing, -2 for the info box and a point
// index for a point.
//
// The object writes its state into a project store (CXml) under a key prefix and reads it back;
// subclasses extend SaveToXML/LoadFromXML with their own keys.  Subclass constructors set the
// point capacity, kind and name and then call their Reset.
//
// Undo: the deleted mark and the snapshot ring come from TUndoObject; the base's snapshot holds
// the deleted mark and the visibility, so that a step that added or removed an object is undone
// and redone.  Subclasses with more state extend SaveUndoState/RestoreUndoState.
//
// @sa TObject3DCollection, TInfoBox, TPlannerServices

#include "TUndoObject.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class CXml;
class QAction;
class QMenu;
class QMouseEvent;
class QWheelEvent;
class TInfoBox;
class TPresenterWindow;
class TWidget2D;

class TObject3D : public TUndoObject {
  Q_OBJECT

 public:
  // Interaction modes every object understands.
  static constexpr int kModeIdle = 0;
  static constexpr int kModeMovePoint = 1;
  static constexpr int kModeMoveInfo = 3;
  static constexpr int kModeDrawing = 23;

  // FindPoint answers.
  static constexpr int kNoHit = -1;
  static constexpr int kInfoBoxHit = -2;

  // Pick distance in widget pixels, in x and in y (limits excluded).
  static constexpr double kPickDistance = 8.0;

  // Menu choices set by popupTriggered.
  static constexpr int kMenuNone = 0;
  static constexpr int kMenuDeleteObject = 1;
  static constexpr int kMenuDeletePoint = 2;

  // Delay of the full-quality render after the last change, in milliseconds.
  static constexpr int kHighResDelayMs = 500;

  TObject3D();
  ~TObject3D() override;

  // ---- virtual operations, in their fixed order ----------------------------------------------
  // Restores every field to its construction value (no points, no info box).
  virtual void Reset();
  // Subclasses recompute their measurement text and shape.
  virtual void UpdateMeasurement();
  virtual void SetAuxValue(int value);
  virtual void SetInfoVisible(int value);
  virtual int IsInfoVisible();
  // Appends the window to the view list; null and windows already listed are ignored.
  virtual void AddView(TPresenterWindow* window);
  // Subclasses place themselves at a world point.
  virtual void PlaceAt(const double point[3], TWidget2D* widget);
  virtual void SetModified(int value);
  virtual int IsModified();
  // Subclasses register with the views they belong in.
  virtual void ConnectToViews();
  // Empties the view list; returns -1.
  virtual int ClearViews();
  // Subclasses draw themselves into a 2D view (window: the view's presenter window, or null).
  virtual void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr);
  // Redraws every visible presenter window of the layout.
  virtual void RedrawViews();
  // With a widget its presenter window renders (mode, widget); without one every visible window
  // of the view list renders (mode, none).
  virtual void Refresh(TWidget2D* widget, int mode);
  // Every visible window of the view list that is not a 3D view redraws its 2D widgets.
  virtual void UpdateViewWidgets();
  // Subclasses bring dependent state in line with changed geometry.
  virtual void GeometryChanged(int value);
  virtual void SetOwnerLayout(int value);
  virtual int GetOwnerLayout();
  // Stores the flag and passes it to every window of the view list.
  virtual void SetLowResolution(int value);
  virtual void SetEnabled(int value);
  virtual void SetSelected(int value);
  virtual void SetTag(int value);
  virtual void SetHighlighted(int value);
  virtual int IsHighlighted();
  virtual void SetStayOnTop(int value);
  virtual void SetMenuChoice(int value);
  // Hiding a selected object deselects it; showing never selects.
  virtual void SetVisible(int value);
  // Subclasses delete the point under the mouse; nonzero when one was deleted.
  virtual int DeletePointAtMouse(QMouseEvent* event, TWidget2D* widget);
  virtual int IsDrawing();
  // Whether the object is usable (a curve needs two points); 1 in the base.
  virtual int IsComplete();
  virtual int IsLowResolution();
  virtual int IsEnabled();
  // Whether the object shows in the widget (may be null); 2D items add their slice test.
  virtual int IsShownIn(TWidget2D* widget);
  // Whether the object draws in the widget; controls have their own view tests.
  virtual int IsDrawnIn(TWidget2D* widget);
  virtual int IsSelected();
  virtual int IsStayOnTop();
  virtual int GetTag();
  // Writes SaveToXML into a new store and the store into the file: 1 when written, 0 for an
  // empty name or a file that could not be written (an old file then stays as it was).
  virtual int SaveToFile(const QString& fileName);
  // Reads the file into a new store and LoadFromXML from it; false when it cannot be read.
  virtual bool LoadFromFile(const QString& fileName);
  // The base keys under the prefix (see TObject3DPersistence.cpp); no points.
  virtual void SaveToXML(CXml* store, const QString& prefix);
  virtual void LoadFromXML(CXml* store, const QString& prefix);
  // Also the info-box graph's colour; requests a render of the main render window.
  virtual void SetColor(const QColor& colour);
  virtual QColor GetColor();
  // The resize cursor that matches the screen direction of the world direction.
  virtual void SetResizeCursor(TWidget2D* widget, const double direction[3]);
  // Subclasses hand a hint for the interaction mode to the main window's status message.
  virtual void ShowStatusText(int mode);
  // Right button (and not a spacer): builds and runs the context menu; returns the menu choice.
  virtual int ContextMenuEvent(QMouseEvent* event, TWidget2D* widget);
  // 0 without a widget; 3 on the info box, 1 on a point, else 0.
  virtual int HitTest(const double pos[2], TWidget2D* widget);
  // -2 on the info box, the index of the first point within pick distance, else -1.
  virtual int FindPoint(const double pos[2], TWidget2D* widget);
  // Whether the point's pixel position is within pick distance of pos (the panoramic provider
  // first selects its sample nearest the point).
  virtual int IsPointAt(const double point[3], const double pos[2], TWidget2D* widget);
  virtual int IsWithinPickDistance(const double a[2], const double b[2]);
  // The first point of the list (count >= 2) near the slice (or any with ignoreSlice, or in a
  // panoramic view) and within pick distance; -1.
  virtual int FindListPoint(const double pos[2], TWidget2D* widget, const double (*list)[3],
                            int count, int ignoreSlice);
  // Moves point `index` by a pixel offset on the widget's slice; marks the object modified.
  virtual void MovePoint(const double delta[2], int index, TWidget2D* widget);
  // Subclasses translate by to - from (pixel positions).
  virtual void MoveBy(TWidget2D* widget, const double from[2], const double to[2]);
  virtual void MoveTo(const double point[3]);
  // Interaction mode 23 and drawing 1.
  virtual void StartDrawing();
  // Interaction mode 0 and drawing 0.
  virtual void FinishDrawing();
  virtual int GetInteractionMode();
  virtual void SetInteractionMode(int mode);
  // Fills the menu: the deletion action by kind and the kind's extra actions.
  virtual void BuildContextMenu(QMouseEvent* event, void* ignored, QMenu* menu);
  // Mouse handlers; nonzero when the event was handled.  The base handles nothing.
  virtual int MousePress(QMouseEvent* event, TWidget2D* widget);
  virtual int MouseMove(QMouseEvent* event, TWidget2D* widget);
  virtual int MouseUp(QMouseEvent* event, TWidget2D* widget);
  virtual int MouseWheel(QWheelEvent* event, TWidget2D* widget);
  virtual int DefaultMousePress(QMouseEvent* event, TWidget2D* widget);
  virtual int DefaultMouseMove(QMouseEvent* event, TWidget2D* widget);
  virtual void SetFont(QFont font);
  virtual QFont GetFont();
  virtual void SetName(QString name);
  virtual int GetType();
  virtual void SetType(int type);
  virtual int GetSubType();
  virtual void SetSubType(int subType);
  virtual int GetAuxState();
  // A point (0, 0, 0) at index point count when below the capacity; false otherwise.
  virtual bool AllocatePoint();
  // AllocatePoint, then SetPoint at the new index; "TObject3D::AppendPoint failed!" when full.
  virtual bool AppendPoint(const double pos[2], TWidget2D* widget);
  // The world point under pos (with a widget; else (x, y, 0)) into an allocated entry.
  virtual void SetPoint(const double pos[2], TWidget2D* widget, int index);

  // Removes the object from the scene while it stays alive for undo: sets the deleted mark and
  // hides it.  Collections call it for the kinds they keep for undo (implants and mesh objects);
  // subclasses with meshes hide those too.
  virtual void MarkDeleted();

  // ---- undo snapshots (TObject3DUndo.cpp) ----------------------------------------------------
  // Stores the deleted mark and the visibility in the next ring slot and returns the slot.  With
  // objectCreated the step creates the object: the snapshot records it as not there yet
  // (deleted, hidden).
  int SaveUndoState(int objectCreated) override;
  // Brings the deleted mark and the visibility of that slot back: a deleted object is marked
  // deleted again (MarkDeleted), one that was there comes back shown as it was.  1, or -1 for a
  // slot outside the ring or never saved.
  int RestoreUndoState(int index) override;

  // ---- non-virtual ---------------------------------------------------------------------------
  QString GetName() const { return name; }
  // The current 2D widget of the first view whose image type equals the argument; null.
  TWidget2D* GetViewWidget(int imageType) const;
  // Whether the point lies near the widget's slice: tolerance -1 means 1 model unit, 0 always
  // passes, a panoramic view always passes.
  bool IsPointNearSlice(TWidget2D* widget, const double point[3], double tolerance) const;
  // Places two handles on the line through the pixel positions p and q, by handle kind: 0 on
  // the widget border, 4 at 50 pixels either side of q, 1, 2, 3, 5, 6, 7, 8 inset from the border
  // by 35, 0, 25, 120, 40, 50, 5 pixels.  1 when placed (other kinds leave the outputs alone), 0
  // for coincident points, no widget, or a line that misses the widget.
  int GetAxisHandles(const double p[2], const double q[2], double out1[2], double out2[2],
                     TWidget2D* widget, int kind);
  // The colour dialog: the object follows it live; cancelling restores the old colour.
  void ChooseColor();

  // ---- state read by collections, subclasses and tests ---------------------------------------
  int IsVisible() const { return visible; }
  int GetPointCount() const { return pointCount; }
  int GetPointCapacity() const { return pointCapacity; }
  // The coordinates of point `index` (below the count); null outside.
  const double* GetPointData(int index) const;
  int GetActivePoint() const { return activePoint; }
  int GetMenuChoice() const { return menuChoice; }
  int IsLoaded() const { return loaded; }
  int GetAuxValue() const { return auxValue; }
  int GetSavedVisibility() const { return savedVisibility; }
  void SetSavedVisibility(int value) { savedVisibility = value; }
  // The live windows of the view list, in order.
  std::vector<TPresenterWindow*> GetViews() const;
  bool HasView(const TPresenterWindow* window) const;
  TInfoBox* GetInfoBox() const { return tInfo.get(); }
  QMenu* GetContextMenu() const { return contextMenu.get(); }
  bool IsTimerActive() const { return timer.isActive(); }

 public slots:
  // Reads the action's data and its "objectpointer" property: "deleteobject" sets the menu
  // choice 1, "deletepoint" 2; anything else leaves it.  Subclasses extend it.
  virtual void popupTriggered(QAction* action);
  // The 500 ms timer ran out: full quality for the 2D views and the 3D view, then a refresh.
  virtual void HighResTimeOut();
  // (Re)starts the 500 ms timer.
  void StartTimer();
  // The colour dialog's live colour.
  void OnDialogColorChanged(const QColor& colour);

 protected:
  // An action owned by this object that carries the data text and this object as its
  // "objectpointer" property, the way context-menu actions of planning objects are read.
  QAction* NewMenuAction(const QString& text, const QString& data);
  // The presenter window a widget belongs to (its parent pane), or null.
  static TPresenterWindow* WindowOf(TWidget2D* widget);

  QFont font;
  QColor color;
  QString name;
  int ownerLayout = 0;
  int type = 0;
  int subType = 0;
  int interactionMode = 0;
  double dragStart[2] = {0, 0};
  double mousePosition[2] = {0, 0};
  int enabled = 1;
  int selected = 0;
  int highlighted = 0;
  int tag = 0;
  int menuChoice = 0;
  int stayOnTop = 1;
  int visible = 1;
  int lowResolution = 0;
  int drawing = 0;
  int infoVisible = 1;
  int modified = 0;
  int loaded = 0;
  std::unique_ptr<QMenu> contextMenu;
  int pointCapacity = 0;
  QTimer timer;
  int savedVisibility = 0;
  int activePoint = -1;
  int pointCount = 0;
  // Allocated points; entries 0 .. pointCount - 1 are in use, entries above stay allocated.
  std::vector<std::array<double, 3>> points;
  std::unique_ptr<TInfoBox> tInfo;
  int auxValue = 0;
  std::vector<QPointer<TPresenterWindow>> views;

 private:
  struct PresenceSnapshot {
    bool saved = false;
    int deleted = 0;
    int visible = 0;
  };
  std::array<PresenceSnapshot, kUndoRingSize> presenceSnapshots{};
  // The base menu actions, made once and re-inserted every time the menu is built.
  QAction* deleteAction = nullptr;
  QAction* editNerveAction = nullptr;
  QAction* deletePointAction = nullptr;
};
