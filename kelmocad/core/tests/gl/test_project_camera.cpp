// A project of an empty document with a 3D view: the camera's six values go out under "View3D"
// and come back on loading, the CAD views repaint again after the save, and a camera element
// without a 3D view fails the load.

#include "../CADRuntimeFixture.h"

#include "TestSupport.h"
#include "x3DViewWidget.h"
#include "xViewLayout.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

namespace {

TEST(ProjectCamera, TheCameraGoesOutAndComesBack) {
  vltest::App();
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  QWidget host;
  host.resize(600, 400);
  xViewLayout layout(0, &host);
  *GetViewLayoutSlot() = &layout;
  struct Unset {
    ~Unset() { *GetViewLayoutSlot() = nullptr; }
  } unset;
  host.show();
  layout.SetLayoutType(0, false, nullptr);
  layout.SetViewport(0, 0, 600, 400);
  vltest::Settle();
  ASSERT_NE(layout.Get3DView(), nullptr);
  vtkCamera* camera = layout.Get3DView()->GetRenderer()->GetActiveCamera();
  camera->SetPosition(10, -200, 30);
  camera->SetFocalPoint(1, 2, 3);
  camera->SetViewUp(0, 0, 1);
  camera->SetViewAngle(25);
  camera->SetParallelScale(42);

  QTemporaryDir folder;
  runtime.document->SetMode(4);
  ASSERT_TRUE(runtime.document->SaveProject(folder.path(), "bone"));
  EXPECT_TRUE(layout.Get3DView()->updatesEnabled()) << "repainting comes back after the save";

  QFile file(folder.filePath("bone.bspr"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(&file));
  QStringList top;
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    top << e.tagName();
  EXPECT_EQ(top, QStringList({"Mode", "View3D", "InputMode"})) << "an empty document";
  QStringList view;
  for (QDomElement e = doc.documentElement().firstChildElement("View3D").firstChildElement(); !e.isNull();
       e = e.nextSiblingElement())
    view << e.tagName();
  EXPECT_EQ(view, QStringList({"FocalPoint", "Position", "ViewUp", "ViewAngle", "Distance", "ParallelScale"}));

  camera->SetPosition(0, 0, 500);
  camera->SetFocalPoint(0, 0, 0);
  camera->SetViewUp(0, 1, 0);
  camera->SetViewAngle(30);
  camera->SetParallelScale(1);
  runtime.document->SetMode(4);
  ASSERT_TRUE(runtime.document->LoadProject(folder.path(), "bone"));
  EXPECT_EQ(runtime.document->GetMode(), 4);
  EXPECT_TRUE(runtime.document->GetObjects().empty());
  double p[3];
  camera->GetPosition(p);
  EXPECT_DOUBLE_EQ(p[1], -200);
  camera->GetFocalPoint(p);
  EXPECT_DOUBLE_EQ(p[2], 3);
  EXPECT_DOUBLE_EQ(camera->GetViewAngle(), 25);
  EXPECT_DOUBLE_EQ(camera->GetParallelScale(), 42);

  // Without a 3D view the camera has nowhere to go: the load fails.
  *GetViewLayoutSlot() = nullptr;
  EXPECT_FALSE(runtime.document->LoadProject(folder.path(), "bone"));
}

}  // namespace
