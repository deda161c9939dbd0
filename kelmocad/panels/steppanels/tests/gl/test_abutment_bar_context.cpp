// The bar-on-abutments "Bar Construction" panel in a CAD view: in Bar mode the three abutments
// are drawn half transparent beside the bar tool; "Abutment" takes them out of the view and draws
// the bar so instead.  With VL_LAYOUT_SHOTS set to a folder the view is saved there as
// abutment_bar_context.png for a person to look at.
#include "../../../../tools/tests/gl/CADViewScene.h"

#include "BarAbutmentSites.h"
#include "TAbutmentBarConstructionWidget.h"
#include "x3DMeshRepresentation.h"
#include "xInputMode.h"
#include "xToolFactory.h"
#include "xViewWidget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace {

// The actors of the representations the running tool shows.
std::vector<vtkSmartPointer<vtkActor>> ContextActors(const xInputMode& mode) {
  std::vector<vtkSmartPointer<vtkActor>> actors;
  for (const auto& object : mode.GetToolObjects())
    if (auto* shown = dynamic_cast<x3DMeshRepresentation*>(object.get())) actors.emplace_back(shown->GetActor());
  return actors;
}

}  // namespace

TEST(AbutmentBarContext, TheOtherPartIsDrawnHalfTransparent) {
  CADViewScene scene;
  // The record's own runtime holds the document and the input mode from here on; the scene
  // gives the view.
  barsites::Sites sites;
  xInputMode& mode = *sites.runtime.mode;
  InstallToolFactory(&mode);
  sites.record.EnsureBar(true);
  {
    TAbutmentBarConstructionWidget panel(&sites.record);
    panel.show();
    ASSERT_EQ(mode.GetToolId(), 66);
    scene.Frame();
    const std::vector<vtkSmartPointer<vtkActor>> abutments = ContextActors(mode);
    ASSERT_EQ(abutments.size(), 3u);
    for (const auto& actor : abutments) {
      EXPECT_EQ(scene.view->GetRenderer()->HasViewProp(actor), 1) << "drawn";
      EXPECT_DOUBLE_EQ(actor->GetProperty()->GetOpacity(), 0.5);
      EXPECT_FALSE(actor->GetPickable()) << "context, not something to pick";
    }
    const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
    if (!folder.isEmpty()) {
      QDir().mkpath(QString::fromLocal8Bit(folder));
      scene.host.grab().toImage().save(QDir(QString::fromLocal8Bit(folder)).filePath("abutment_bar_context.png"));
    }

    panel.findChild<QAbstractButton*>(QStringLiteral("btnAbutment"))->click();
    ASSERT_EQ(mode.GetToolId(), 75);
    scene.Frame();
    for (const auto& actor : abutments)
      EXPECT_EQ(scene.view->GetRenderer()->HasViewProp(actor), 0) << "the abutments' context left with its tool";
    const std::vector<vtkSmartPointer<vtkActor>> bar = ContextActors(mode);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(scene.view->GetRenderer()->HasViewProp(bar.front()), 1) << "the bar is drawn";
    EXPECT_DOUBLE_EQ(bar.front()->GetProperty()->GetOpacity(), 0.5);
  }
  mode.ReleaseTools();
}
