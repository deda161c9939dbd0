// A polyline interpolation's curve actor shown in the document's views leaves all of them when
// the interpolation goes, through the removal the document installs; without a document the
// removal is skipped and nothing else is touched.
#include "TestSupport.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xPolyLineInterpolation.h"
#include "xViewLayout.h"
#include "xViewPropRemoval.h"
#include "xViewWidget.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<xPolyLineInterpolation> RenderedCurve() {
  vtkNew<vtkPoints> points;
  for (int i = 0; i < 4; ++i) points->InsertNextPoint(i, i % 2, 0);
  const float axis[3] = {0, 0, 1};
  return std::make_unique<xPolyLineInterpolation>(points, false, axis, nullptr, true);
}

TEST(ViewPropRemoval, ACurvesActorLeavesEveryViewWithItsInterpolation) {
  vltest::App();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  xDocument document(folder.path());
  xViewLayout* layout = document.Create(nullptr, 0);
  ASSERT_NE(layout, nullptr);

  std::unique_ptr<xPolyLineInterpolation> curve = RenderedCurve();
  vtkActor* actor = curve->GetActor();
  ASSERT_NE(actor, nullptr);
  vtkSmartPointer<vtkActor> held = actor;  // the views' hold on it is what is checked
  std::vector<xViewWidget*> views;
  for (int id : {0, 1, 2, 3, 5})
    if (xViewWidget* view = layout->GetView(id)) views.push_back(view);
  ASSERT_GE(views.size(), 2u);
  for (xViewWidget* view : views) ASSERT_TRUE(view->AddPropPlain(actor, 0));
  for (xViewWidget* view : views) ASSERT_NE(view->FindRendererOfProp(actor), nullptr);

  curve.reset();
  for (xViewWidget* view : views) EXPECT_EQ(view->FindRendererOfProp(actor), nullptr);
  EXPECT_EQ(layout->FindRendererOfProp(actor), nullptr);
  EXPECT_FALSE(RemovePropFromDocumentViews(held));  // nothing left to remove

  // After the document's views are gone a curve still goes quietly.
  document.Destroy();
  ASSERT_EQ(GetViewLayout(), nullptr);
  curve = RenderedCurve();
  ASSERT_NE(curve->GetActor(), nullptr);
  EXPECT_FALSE(RemovePropFromDocumentViews(curve->GetActor()));
  curve.reset();
}

}  // namespace
