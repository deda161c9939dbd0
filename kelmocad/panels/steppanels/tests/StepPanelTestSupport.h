#pragma once
// What the step panel tests run on and look at: the CAD module started on a page with a scanned
// dome (radius 5 about the origin) in its document, points on that dome, a panel's child by
// name, a tooth list's row texts and the state picture a row shows.

#include "MeshFixtures.h"
#include "StepTeethList.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cmath>
#include <memory>

namespace steptest {

constexpr double kDomeRadius = 5.0;

// The point of the dome at the angle round its axis and the height.
inline std::array<double, 3> OnDome(double degrees, double z) {
  const double a = degrees * M_PI / 180.0, rho = std::sqrt(kDomeRadius * kDomeRadius - z * z);
  return {rho * std::cos(a), rho * std::sin(a), z};
}

// The module started on the page; its document holds the dome as the model (kind 0), whose id
// the records take.
struct RunningModule {
  explicit RunningModule(int page) {
    // An earlier test's runtime may have left the document slot empty; the module's own
    // document goes back into it.
    module.StopModule();
    *GetDocumentSlot() = module.GetDocument();
    module.StartModule(nullptr, &window, page);
    document = GetDocument();
    domeId = document->NextObjectId();
    document->AddObject(std::make_shared<xMeshLabel>("model", 0, domeId, vltest::DomeMesh(48, 24, kDomeRadius), false),
                        false);
  }
  ~RunningModule() {
    module.SetWizardNextHandler(nullptr);
    module.StopModule();
  }
  RunningModule(const RunningModule&) = delete;
  RunningModule& operator=(const RunningModule&) = delete;

  struct Application {
    Application() { vltest::App(); }
  } application;  // before the first widget
  xKelmoCAD& module = xKelmoCAD::Instance();
  QWidget window;
  xDocument* document = nullptr;
  int domeId = -1;
};

template <class T>
T* Child(const QWidget& panel, const char* name) {
  T* child = panel.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

inline QStringList Names(const QListWidget& list) {
  QStringList names;
  for (int row = 0; row < list.count(); ++row) names << list.item(row)->text();
  return names;
}

// The list item shows the picture of that file.
inline bool ShowsPicture(const QListWidgetItem* item, const char* file) {
  const QImage expected = vl::cad::LoadStepListIcon(file).toImage().convertToFormat(QImage::Format_ARGB32);
  return !expected.isNull() &&
         item->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32) == expected;
}

}  // namespace steptest
