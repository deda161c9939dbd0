#pragma once
// TItem2DCollection: the main window's collection of 2D items (annotations, distances, angles,
// polygons, the sculpting polygon, the spacer, the panoramic shape indicator).
//
// It creates the items by kind (numbering their names "Distance 1", "Angle 2", ... with one
// counter per kind, stored in the project), hands the mouse of the 2D views to them, asks before
// deleting one from its context menu, and turns the finish signals of the items into one signal
// per kind for the measurement tool box.
//
// It is a client of the 2D views (TWidget2DClient): registered with a view it takes the presses,
// moves and releases the items want and draws the items of the view's pane in the overlay pass.
//
// Creation by mouse: with a creation mode set (1 annotation, 2 distance, 3 angle, 4 polygon, 10
// sculpting polygon and 12 sculpting brush, the last two only in the 3D view) a press creates the
// item, which takes the view as owner, registers with its pane, starts drawing and takes the
// press; the item then gets the view's mouse until it is finished, and the mode ends with it.
//
// Project section (under the prefix, usually "COLLECTION_2D::"): the collection's objects
// (TObject3DCollection) and the counters iAnnotAdded, iDistanceAdded, iAngleAdded, iPolyAdded.
// Loading tells the user once about what it could not read (objects of an unknown kind, invalid
// counters, unreadable points) and reads everything else.  Items drawn in the 3D view are written
// like the others but come back without an owner view, so a warning says so when saving.
//
// Capacity: at most kMaxItems items (TObject3DCollection); an item beyond is refused with a
// message and uses up no name number.
//
// @sa TItem2D, TObject3DCollection, TWidget2DClient

#include "TObject3DCollection.h"
#include "TWidget2DClient.h"

#include <functional>
#include <memory>

class TItem2D;
class TSpacer;

class TItem2DCollection : public TObject3DCollection, public TWidget2DClient {
  Q_OBJECT

 public:
  // Creation modes.
  static constexpr int kModeAnnotation = 1;
  static constexpr int kModeDistance = 2;
  static constexpr int kModeAngle = 3;
  static constexpr int kModePolygon = 4;

  TItem2DCollection();
  ~TItem2DCollection() override;

  // The maker of annotations (kind 1): their class lives with the measuring tools, above this
  // library, so the main window installs it; the maker connects the item's finish signal to the
  // collection's ItemFinish.  Without a maker annotations are not made (nor read from projects).
  using ItemMaker = std::function<std::unique_ptr<TItem2D>(TItem2DCollection&)>;
  static void SetAnnotationMaker(ItemMaker maker);

  // ---- collection operations -----------------------------------------------------------------
  // The mode; annotation, distance and polygon modes open the measurement toolbar on the 3D
  // window; then the visible windows refresh.
  void SetMode(int mode) override;
  // Warns when items are registered with the 3D window, then the objects and the counters.
  void SaveToXML(CXml* store, QString prefix) override;
  // The objects, then the counters (a missing key leaves a counter unchanged).
  void LoadFromXML(CXml* store, QString prefix) override;
  // Creates, names and appends an item of the kind; null for a kind this collection does not make
  // or when the collection is full.  The spacer (39) replaces any item named "Spacer", takes the
  // sub kind, starts drawing and becomes the active item.
  TObject3D* AddObject(TObjectType type, int subType) override;
  // A new panoramic shape indicator (kind 18), shown on top of every view: the user lays the arch
  // shape over whatever slice the axial view shows.  Null when the collection is full.
  class TCPRShapeIndicator* AddCPRShapeIndicator();
  // The base dispatch; else, in a creation mode, the mode's hint in the status line.
  TObject3DCollection* ItemMouseMove(QMouseEvent* event, TWidget2D* widget) override;
  // Picks, offers the right-click deletion, hands the press to the active item or creates one in
  // a creation mode.  The collection when it took the press, else null.
  TObject3DCollection* ItemMousePress(QMouseEvent* event, TWidget2D* widget, int flag) override;
  // The active item's MouseUp; an item that lets go stops being active.  Null.
  TObject3DCollection* ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int flag) override;
  // Draws the items registered with the widget's pane.
  void DrawAll(TWidget2D* widget) override;

  // ---- spacer ----------------------------------------------------------------------------------
  // The spacer's panel updates (TSpacer::UpdatePanel, UpdatePanelPoints); false without a spacer.
  bool UpdateSpacerPanel();
  bool UpdateSpacerPanelPoints();
  TSpacer* GetSpacer();

  // ---- counters ---------------------------------------------------------------------------------
  int GetAnnotationsAdded() const { return annotationsAdded; }
  int GetDistancesAdded() const { return distancesAdded; }
  int GetAnglesAdded() const { return anglesAdded; }
  int GetPolygonsAdded() const { return polygonsAdded; }

  // ---- view client ------------------------------------------------------------------------------
  bool MousePress(TWidget2D* widget, QMouseEvent* event) override;
  // The view asks its clients in turn and stops at the first taker, so the mouse-handled flag is
  // cleared here before the move is dispatched.
  bool MouseMove(TWidget2D* widget, QMouseEvent* event) override;
  bool MouseRelease(TWidget2D* widget, QMouseEvent* event) override;
  void DrawOverlays(TWidget2D* widget) override;

 signals:
  void finishAnnotation();
  void finishDistance();
  void finishAngle();
  void finishPoly();
  void finishSculpting();

 public slots:
  // 1 annotation, 2 distance, 3 angle, 4 polygon, 19 sculpting: the matching signal.
  void ItemFinish(TObjectType type) override;

 protected:
  void AdoptOwnerWidget(TObject3D* item, TWidget2D* widget) override;

 private:
  // The counter and the translated word of a named kind; null for other kinds.
  int* CounterOf(int type);
  QString WordOf(int type) const;
  // After loading: every counter at least the highest number of the loaded names of its kind, so
  // that a new item never repeats a loaded name.
  void RaiseCountersToNames(int firstLoaded);

  int annotationsAdded = 0;
  int distancesAdded = 0;
  int anglesAdded = 0;
  int polygonsAdded = 0;
  // While a project section is read: new items get their names from the store.
  bool loading = false;
  int unknownKinds = 0;
};
