#pragma once
// Shared pieces of the 3D item collection's mouse, placement and check tests: a main window
// stand-in that answers and records what the collection asks of it, a collection that can take
// test items, implants made at a point, tilted directions and mouse events.

#include "SceneTestSupport.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "VectorFunctions.h"

#include <QMouseEvent>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace item3dtest {

class Services : public scenetest::FakePlannerServices {
 public:
  TItem3DCollection* collection = nullptr;
  bool libraryGivesImplant = true;
  bool lowerJawButton = false;
  bool hasCamera = false;
  double cameraDirection[3] = {0, 1, 0};

  std::vector<int> inCheck;
  std::vector<int> layoutTypes;
  QStringList libraryNames;
  QStringList undoTexts;
  std::vector<int> modifyImplantsWhich;
  std::vector<TObject3D*> notified;
  std::vector<int> toolModes;
  int implantCounterIncreases = 0;
  int markerHidden = 0;
  int nerveResets = 0;
  int shapeIndicatorHidden = 0;
  int toolStateResets = 0;

  // Redraws of every window (Draw with no window).
  int FullRedraws() const {
    int n = 0;
    for (TPresenterWindow* window : draws) n += window == nullptr ? 1 : 0;
    return n;
  }

  TItem3DCollection* GetItem3DCollection() override { return collection; }
  int StartUndoOperation(TUndoObject*, const QString& text, int) override {
    undoTexts << text;
    return undoTexts.size() - 1;
  }
  void SetInCheck(int flag) override { inCheck.push_back(flag); }
  void SetLayoutType(int layout) override { layoutTypes.push_back(layout); }
  bool IsLowerJawButtonOn() override { return lowerJawButton; }
  void HidePanoramicShapeIndicator() override { ++shapeIndicatorHidden; }
  void ResetNerve(bool) override { ++nerveResets; }
  TImplant* SetImplantFromLibrary(const QString& name) override {
    libraryNames << name;
    if (!libraryGivesImplant || !collection) return nullptr;
    return collection->CreateImplant(0, false);
  }
  void ModifyImplants(bool, bool, int which) override { modifyImplantsWhich.push_back(which); }
  void IncreaseImplantCounter() override { ++implantCounterIncreases; }
  void ResetToolState() override { ++toolStateResets; }
  void Notify3DView(TObject3D* object) override { notified.push_back(object); }
  void Set3DToolMode(int mode) override { toolModes.push_back(mode); }
  void Hide3DMarker() override { ++markerHidden; }
  bool GetCameraDirection(double out[3]) override {
    if (!hasCamera) return false;
    for (int i = 0; i < 3; ++i) out[i] = cameraDirection[i];
    return true;
  }
};

// The 3D collection with a door for test items.
class Collection : public TItem3DCollection {
 public:
  TObject3D* Append(std::unique_ptr<TObject3D> item) { return AppendItem(std::move(item)); }
};

// A parametric implant of 4 mm diameter and 10 mm length with its origin at p and its axis
// along the direction.
inline TImplant* MakeImplant(TItem3DCollection& collection, const double p[3],
                             const double* direction, int implantType = 0) {
  TImplant* implant = collection.CreateImplant(implantType, false);
  if (!implant) return nullptr;
  implant->SetGenericMesh(4.0, 10.0);
  implant->PlaceAlong(p, direction);
  return implant;
}

// +z turned by the angle (degrees) towards +x.
inline std::array<double, 3> Tilted(double degrees) {
  const double a = degrees * 3.14159265358979323846 / 180.0;
  return {std::sin(a), 0.0, std::cos(a)};
}

inline QMouseEvent Mouse(QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                         Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return QMouseEvent(type, at, button, buttons, modifiers);
}

inline QMouseEvent Press(const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return Mouse(QEvent::MouseButtonPress, at, button, buttons, modifiers);
}

inline QMouseEvent Release(const QPointF& at, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

}  // namespace item3dtest
