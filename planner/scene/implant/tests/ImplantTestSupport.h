#pragma once
// Shared pieces of the implant tests: a volume of 0.5 mm voxels (one model unit is 0.5 mm), the
// scene test main window, a message recorder, parametric implants placed by origin and axis,
// cylinder STL files, and colour and point comparisons.

#include "../../tests/FakePlannerServices.h"
#include "../../tests/SceneTestSupport.h"
#include "GlobalSettings.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TestSupport.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkSTLWriter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace implanttest {

using Vec = std::array<double, 3>;

// Settings open for a test; the groups the implant reads are removed afterwards.
class OpenSettings {
 public:
  OpenSettings() { GlobalSettingsOpen(); }
  ~OpenSettings() {
    for (const char* group : {"Implant", "Sleeves", "Guides", "ModelTools", "Nerve"}) {
      GlobalSettings()->remove(group);
    }
    CloseGlobalSettings();
  }
  OpenSettings(const OpenSettings&) = delete;
  OpenSettings& operator=(const OpenSettings&) = delete;
};

// The fixture's members: application, volume (0.5 mm voxels), main window stand-in and message
// recorder, in that order.
class ImplantTest : public ::testing::Test {
 protected:
  scenetest::WithApp app;
  scenetest::TestVolume volume;
  scenetest::FakePlannerServices services;
  vltest::MessageRecorder messages;

  // A parametric implant (4 mm wide) whose body centre is `origin`, axis along `axis` (apex to
  // platform), `length` model units long.
  static std::unique_ptr<TImplant> Place(const Vec& origin, const Vec& axis, double length = 20,
                                         const Vec& up = {1, 0, 0}) {
    auto implant = std::make_unique<TImplant>();
    implant->SetName("Implant");
    implant->SetImplantOrientation(origin.data(), axis.data(), up.data(), length);
    return implant;
  }

  int CountMessages(const QString& text) const {
    int count = 0;
    for (const vl::MessageRequest& m : messages.Messages()) count += m.text == text ? 1 : 0;
    return count;
  }
};

inline Vec Origin(TImplant& implant) {
  Vec out{};
  implant.GetOrigin(out.data());
  return out;
}

inline Vec Axis(TImplant& implant) {
  Vec out{};
  implant.GetAxisDirection(out.data());
  return out;
}

inline Vec Position(const TPolyObjectVTK* mesh) {
  Vec out{};
  mesh->GetPosition(out.data());
  return out;
}

inline void ExpectNear(const Vec& actual, const Vec& expected, double tolerance = 1e-6) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
  }
}

// Mesh colours pass through doubles; a component may come back one lower.
inline bool SameColour(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
         std::abs(a.blue() - b.blue()) <= 1;
}

// A closed cylinder STL file along z (millimetres), `length` long and `radius` wide.
inline void WriteCylinderSTL(const QString& fileName, double radius, double length) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(radius);
  cylinder->SetHeight(length);
  cylinder->SetResolution(48);
  vtkNew<vtkTransform> standUp;
  standUp->RotateX(90);
  vtkNew<vtkTransformPolyDataFilter> turned;
  turned->SetInputConnection(cylinder->GetOutputPort());
  turned->SetTransform(standUp);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(turned->GetOutputPort());
  vtkNew<vtkSTLWriter> writer;
  writer->SetInputConnection(triangles->GetOutputPort());
  const QByteArray path = fileName.toLocal8Bit();
  writer->SetFileName(path.constData());
  writer->SetFileTypeToBinary();
  writer->Write();
}

}  // namespace implanttest
