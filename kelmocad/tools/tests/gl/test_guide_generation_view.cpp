// A generated guide and tray as the 3D view shows them: the shell appears over the undercut's cap
// where the contour ran (screenshots guide_generation_27.png and guide_generation_28.png in the
// folder the test runs from).
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../GuideContourFixture.h"

#include "TestSupport.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

namespace {

// The share of pixels that differ between two shots of the same size.
double ChangedShare(const QImage& a, const QImage& b) {
  // Shots that can't be compared count as unchanged, so a failed grab fails the EXPECT_GT below
  // rather than passing as a large change.
  if (a.size() != b.size() || a.isNull()) return 0;
  long changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
  // One factor is widened first, so the pixel count is formed in double. At 600 x 450 there are
  // 270000 pixels, and the 0.01 asked for below means more than 2700 of them changed.
  return double(changed) / (double(a.width()) * a.height());
}

TEST(GuideGenerationView, TheGuideAndTheTrayShowOverTheCap) {
  vltest::App();
  vltest::MessageRecorder messages;
  xViewWidget::SetDefaultDepthPeeling(false);
  CADRuntimeFixture runtime;
  QWidget host;
  host.resize(600, 450);
  xViewLayout layout(0, &host);
  *GetViewLayoutSlot() = &layout;
  layout.SetLayoutType(0, false, nullptr);
  layout.SetViewport(0, 0, 600, 450);
  host.show();
  vltest::Settle();
  xViewWidget* view = layout.GetView(0);
  ASSERT_NE(view, nullptr);

  auto target = guidetest::MakeBall(runtime.document->NextObjectId());
  runtime.document->GetObjects().push_back(target);
  target->OnViewEvent(view, 0);
  view->SetOrientationPreset(4);
  view->GetRenderer()->ResetCamera();
  const auto shot = [&](const QString& name) {
    view->GetRenderWindow()->Render();
    QImage image = view->grabFramebuffer();
    if (!name.isEmpty()) image.save(QDir::current().filePath(name));
    return image;
  };
  // Taken while the ball is the only object and compared with both bodies, so the guide's round
  // has to leave the view as it found it.
  const QImage bare = shot(QString());

  xDrawSurgicalGuideParams params;
  params.MainOffset.Set(0.1f);
  params.OcclusionThickness.Set(3.0f);
  params.PerimeterThickness.Set(2.0f);
  for (const int kind : {27, 28}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(
        xDrawSurgicalGuideWidget::GenerateGuideFrom(target.get(), guidetest::Ring(6), &params, kind, kind == 28));
    // The generated body is taken from the end of the document's list, so the test relies on it
    // being appended after the ball.
    auto* body = dynamic_cast<xVolumeLabel*>(runtime.document->GetObjects().back().get());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetName(), kind == 27 ? "Temp - Surgical Guide" : "Temp - Tray");
    body->OnViewEvent(view, 0);
    const QImage withBody = shot(QStringLiteral("guide_generation_%1.png").arg(kind));
    EXPECT_GT(ChangedShare(bare, withBody), 0.01) << "the shell shows over the ball";
    // The guide is hidden before the tray's round. Were it still drawn, the difference from the
    // bare shot could come from the guide alone and the tray's check would prove nothing.
    body->SetVisible(false);
    body->OnViewEvent(view, 2);
  }
  EXPECT_TRUE(messages.Messages().empty());
  *GetViewLayoutSlot() = nullptr;
}

}  // namespace
