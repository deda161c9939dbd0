#pragma once
// The CAD module running over a plain window, as the project set-up page and its dialogs see it,
// with the messages recorded and a folder for the test's files; and the helpers that answer the
// modal dialogs the page runs.

#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xStlFiles.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SetupDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 800, 600);
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 35), nullptr);
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override {
    xKelmoCAD::Instance().StopModule();
    window.reset();
  }
  static xDocument& document() { return *GetDocument(); }

  static vtkSmartPointer<vtkPolyData> Cube(double x, double y = 0, double z = 0) { return vltest::CubeMesh(x, y, z); }
  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(vltest::WriteFileBytes(path, bytes)) << path.toStdString();
    return path;
  }
  QString WriteStl(const QString& name, vtkPolyData* mesh) const {
    QByteArray bytes;
    WriteBinaryStl(mesh, bytes);
    return Write(name, bytes);
  }

  // Runs `act` on the next modal dialog of type D once it is up.
  template <typename D>
  static void WhenModal(std::function<void(D*)> act, int tries = 200) {
    QTimer::singleShot(10, [act, tries] {
      if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) return act(dialog);
      if (tries > 0) WhenModal<D>(act, tries - 1);
    });
  }

  std::unique_ptr<QWidget> window;
  QTemporaryDir folder;
  vltest::MessageRecorder messages;
};
