#pragma once
// Shared pieces of the scene tests: a small generated volume, a real view pane with one 2D view,
// a planning object and a collection that behave like the real items in the ways the base code
// relies on, a view client that hands the view's mouse events to a collection, and a runner that
// answers context menus.

#include "CXml.h"
#include "FakePlannerServices.h"
#include "PlannerGlobals.h"
#include "TInfoBox.h"
#include "TMPRProvider.h"
#include "TModalRunner.h"
#include "TObject3D.h"
#include "TObject3DCollection.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scenetest {

// Makes the QApplication; a fixture's first member, so the members after it find one.
struct WithApp {
  WithApp() { vltest::App(); }
};

// 40 x 30 x 10 voxels of 0.5 x 0.5 x 1.0 mm: one model unit is 0.5 mm, one slice 2 units.
class TestVolume {
 public:
  static constexpr int kDims[3] = {40, 30, 10};
  static constexpr double kSpacing[3] = {0.5, 0.5, 1.0};

  TestVolume() : voxels(static_cast<size_t>(kDims[0]) * kDims[1] * kDims[2]) {
    for (size_t i = 0; i < voxels.size(); ++i) voxels[i] = static_cast<short>(i % 2000 - 1000);
    positions.assign(3 * kDims[2], 0.0);
    for (int k = 0; k < kDims[2]; ++k) positions[2 * kDims[2] + k] = k * kSpacing[2];
    volume = std::make_unique<TRawData>(voxels.data(), kDims, kSpacing, orientation,
                                        positions.data(), 500, 2000);
    xRawDataGlobal = volume.get();
  }
  ~TestVolume() { xRawDataGlobal = nullptr; }
  TestVolume(const TestVolume&) = delete;
  TestVolume& operator=(const TestVolume&) = delete;

  TRawData* Get() const { return volume.get(); }

 private:
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> volume;
};

// A shown pane with one 2D view of the image type: 4 pixels per model unit, the slice through
// model z = 4 (voxel 2).
class ViewPane {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 160;

  explicit ViewPane(TRawData* volume, int imageType = 0) {
    vltest::App();
    window = std::make_unique<TPresenterWindow>();
    window->resize(kWidth, kHeight);
    widget = window->AddWidget2D(
        std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(volume, imageType)));
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const double origin[3] = {10, 10, 4};
    widget->GetProvider()->SetOrigin(origin);
    widget->GetPresenter()->SetZoom(0.25);
    widget->GetPresenter()->SetPan(20, 15);
    widget->GetPresenter()->Render();
    widget->Draw(0);
  }

  // Pixel position of a world point.
  std::array<double, 2> Screen(const double world[3]) const {
    std::array<double, 2> s{};
    widget->WorldToScreen(world, s.data());
    return s;
  }

  std::unique_ptr<TPresenterWindow> window;
  TWidget2D* widget = nullptr;
};

// A planning object with a point list and the drag handling of the measurement items: a press
// on a point starts dragging it, moves drag it, the release ends the drag.  Its points are
// stored as POINT_<i>:: like the 2D items do, and it has an info box like they do.  FindPoint also
// answers hits on the line between its points, as curves do: point count + the index of the sample
// hit.
class TestItem : public TObject3D {
 public:
  explicit TestItem(int capacity = 4, int kind = _DISTANCE) {
    Reset();
    pointCapacity = capacity;
    type = kind;
    // An info box far away from every point, unless a test moves it.
    tInfo = std::make_unique<TInfoBox>();
    tInfo->SetLineCount(1);
    tInfo->SetLine("(empty)", 0);
    const double away[3] = {-1000, -1000, 0};
    tInfo->SetAnchor(away);
  }

  void SaveToXML(CXml* store, const QString& prefix) override {
    if (throwOnSave) {
      store->SetIntData(prefix + "PARTIAL", 1);
      throw std::runtime_error("disk full");
    }
    TObject3D::SaveToXML(store, prefix);
    for (int i = 0; i < pointCount; ++i) {
      store->SetDoubleArrayData(
          prefix + "POINT_" + QString::number(i) + "::", points[static_cast<size_t>(i)].data(), 3);
    }
  }
  void LoadFromXML(CXml* store, const QString& prefix) override {
    TObject3D::LoadFromXML(store, prefix);
    int count = 0;
    store->GetIntData(prefix + "SHAPE_POINTS", count);
    for (int i = 0; i < count && AllocatePoint(); ++i) {
      store->GetDoubleArrayData(
          prefix + "POINT_" + QString::number(i) + "::", points[static_cast<size_t>(i)].data(), 3);
    }
    if (GetName() == "throws on load") throw std::runtime_error("bad object");
  }

  int FindPoint(const double pos[2], TWidget2D* widget) override {
    const int hit = TObject3D::FindPoint(pos, widget);
    if (hit != kNoHit || pointCount < 2) return hit;
    // Samples every model unit along the segment between the first two points.
    std::vector<std::array<double, 3>> samples;
    const double* a = points[0].data();
    const double* b = points[1].data();
    const int steps = 20;
    for (int s = 0; s <= steps; ++s) {
      const double t = double(s) / steps;
      samples.push_back(
          {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
    }
    const int sample =
        FindListPoint(pos, widget, reinterpret_cast<const double(*)[3]>(samples.data()),
                      static_cast<int>(samples.size()), 0);
    return sample == kNoHit ? kNoHit : pointCount + sample;
  }

  int MousePress(QMouseEvent* event, TWidget2D* widget) override {
    ++presses;
    const double pos[2] = {event->localPos().x(), event->localPos().y()};
    const int hit = TObject3D::FindPoint(pos, widget);
    if (hit < 0) return 0;
    activePoint = hit;
    interactionMode = kModeMovePoint;
    mousePosition[0] = pos[0];
    mousePosition[1] = pos[1];
    return 1;
  }
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override {
    ++moves;
    if (interactionMode != kModeMovePoint) return takesHover;
    const double pos[2] = {event->localPos().x(), event->localPos().y()};
    const double delta[2] = {pos[0] - mousePosition[0], pos[1] - mousePosition[1]};
    MovePoint(delta, activePoint, widget);
    mousePosition[0] = pos[0];
    mousePosition[1] = pos[1];
    return 1;
  }
  int MouseUp(QMouseEvent*, TWidget2D*) override {
    ++releases;
    const int wasDragging = interactionMode == kModeMovePoint;
    interactionMode = kModeIdle;
    activePoint = -1;
    return wasDragging;
  }

  // Sets point i (allocating up to it) to the world coordinates.
  void Put(int index, double x, double y, double z) {
    while (pointCount <= index && AllocatePoint()) {
    }
    points[static_cast<size_t>(index)] = {x, y, z};
  }

  bool throwOnSave = false;
  int takesHover = 0;
  int presses = 0;
  int moves = 0;
  int releases = 0;
};

// A collection that creates TestItems of any kind but 0, numbering their names, and takes
// presses the way the 2D collection does: picks an item, offers a right-click for deletion,
// hands the press to the active item.
class TestCollection : public TObject3DCollection {
 public:
  TObject3D* AddObject(TObjectType kind, int subKind) override {
    if (kind == _NO_OBJECT) return nullptr;
    auto item = std::make_unique<TestItem>(4, kind);
    item->SetSubType(subKind);
    item->SetName("Item " + QString::number(++added));
    return AppendItem(std::move(item));
  }

  TObject3DCollection* ItemMousePress(QMouseEvent* event, TWidget2D* widget, int) override {
    if (!activeItem && mode == 0) activeItem = FindItemAt(event, widget);
    if (!activeItem) return nullptr;
    if (event->button() == Qt::RightButton) {
      if (activeItem->ContextMenuEvent(event, widget) != 0) AskDeleteItem(activeItem, widget);
      return this;
    }
    if (!activeItem->MousePress(event, widget)) ClearMode();
    return this;
  }

  TObject3DCollection* ItemMouseUp(QMouseEvent* event, TWidget2D* widget, int flag) override {
    TObject3DCollection::ItemMouseUp(event, widget, flag);
    activeItem = nullptr;
    return nullptr;
  }

  TObject3D* Append(std::unique_ptr<TObject3D> item) { return AppendItem(std::move(item)); }
  TestItem* Item(int index) const { return static_cast<TestItem*>(GetItem(index)); }

  int added = 0;
};

// Hands a view's mouse events and overlay pass to one collection, the way the main window offers
// them to its collections: the mouse-handled flag is cleared before each move.
class CollectionClient : public TWidget2DClient {
 public:
  CollectionClient(TObject3DCollection* collection, FakePlannerServices* services)
      : collection(collection), services(services) {}

  bool MousePress(TWidget2D* w, QMouseEvent* e) override {
    return collection->ItemMousePress(e, w, 0) != nullptr;
  }
  bool MouseMove(TWidget2D* w, QMouseEvent* e) override {
    services->mouseHandled = 0;
    return collection->ItemMouseMove(e, w) != nullptr;
  }
  bool MouseRelease(TWidget2D* w, QMouseEvent* e) override {
    collection->ItemMouseUp(e, w, 0);
    return false;
  }
  void DrawOverlays(TWidget2D* w) override { collection->DrawAll(w); }

 private:
  TObject3DCollection* collection;
  FakePlannerServices* services;
};

// Answers every context menu by triggering the action with the given data ("" chooses nothing)
// and records the texts offered.
class MenuAnswer {
 public:
  explicit MenuAnswer(QString data) : data(std::move(data)) {
    previous = TModalRunner::SetMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
      ++shown;
      offered.clear();
      QAction* chosen = nullptr;
      for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        offered << action->text();
        if (!chosen && !this->data.isEmpty() && action->data().toString() == this->data) {
          chosen = action;
        }
      }
      if (chosen) chosen->trigger();
      return chosen;
    });
  }
  ~MenuAnswer() { TModalRunner::SetMenuRunner(std::move(previous)); }
  MenuAnswer(const MenuAnswer&) = delete;
  MenuAnswer& operator=(const MenuAnswer&) = delete;

  QString data;
  int shown = 0;
  QStringList offered;

 private:
  TModalRunner::MenuRunner previous;
};

// A mouse move with the buttons held, sent straight to the widget (offscreen, QTest's moves do
// not reach it).
inline void SendMove(QWidget* widget, QPointF to, Qt::MouseButtons buttons) {
  QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

inline QPoint Pixel(const std::array<double, 2>& p) { return QPoint(qRound(p[0]), qRound(p[1])); }

}  // namespace scenetest
