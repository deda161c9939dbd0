// The groups panel over a shown planner: the viewer toolbar's groups button opens "GROUPS"; the
// 3D view's pixels over a hidden abutment change while its row is hovered and come back when the
// mouse leaves the tree; Hide all leaves the volume drawn.  The frames are kept as PNG files in
// the build tree (test-artifacts/) for a look.
#include "../../../tests/CylinderStlFile.h"
#include "../../../tests/gl/Planner3DViewTest.h"

#include "TGroupWidget.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TObjectType.h"
#include "TRenderWindow.h"
#include "TVLButton.h"
#include "TVLTreeWidget.h"
#include "TVLViewerToolbar.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>


namespace {

void WriteCylinder(const QString& file, double radius, double height) { vltest::WriteCylinderStl(file, radius, height, 24); }

// Pixels of the square around the centre (half size r) that differ by more than a grey step.
int ChangedPixels(const QImage& a, const QImage& b, const QPoint& centre, int r) {
  int changed = 0;
  for (int y = centre.y() - r; y <= centre.y() + r; ++y)
    for (int x = centre.x() - r; x <= centre.x() + r; ++x) {
      if (!a.rect().contains(x, y) || !b.rect().contains(x, y)) continue;
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24) ++changed;
    }
  return changed;
}

void Keep(const QImage& image, const QString& name) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-artifacts");
  QDir().mkpath(folder);
  image.save(folder + QLatin1Char('/') + name);
}

class GroupWidgetScreen : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1400, 1000);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(folder.isValid());
    WriteCylinder(folder.filePath("abutment.stl"), 3, 8);
  }
  void TearDown() override { delete frmmainform; }

  QImage Shot() const {
    presenter->RenderHighQuality(true);
    QApplication::processEvents();
    return view->grabFramebuffer();
  }

  void SendMove(QWidget* target, const QPoint& at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  vltest::PlannerHost host = vltest::BoneBlockHost();
  QTemporaryDir folder;
};

}  // namespace

TEST_F(GroupWidgetScreen, HoveringAHiddenAbutmentShowsItAndHideAllKeepsTheVolume) {
  // An implant in the air beside the bone block, its abutment hidden; a deleted nerve, a face
  // scan and a tooth beside it.
  const double point[3] = {30, 20, 20};
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(point, up);
  ASSERT_NE(implant, nullptr);
  implant->SetName(QStringLiteral("11"));
  implant->SetAbutmentSTLFile(folder.filePath("abutment.stl"));
  implant->SetSleeveName(QStringLiteral("S1"));
  implant->SetAbutmentVisible(0);
  auto* nerve = dynamic_cast<TNerve*>(items->AddObject(_NERVE, _LEFT_NERVE));
  ASSERT_TRUE(nerve && nerve->AllocatePoint() && nerve->AllocatePoint());
  nerve->MarkDeleted();
  TImplant* tooth = items->CreateImplant(1, false);
  ASSERT_NE(tooth, nullptr);
  tooth->SetType(_TOOTH);
  tooth->SetToothPosition(QStringLiteral("46"));
  TImplant* face = items->CreateImplant(1, false);
  ASSERT_NE(face, nullptr);
  face->SetType(_MESH_OBJECT);
  face->SetName(QStringLiteral("Face Scan"));
  // The probe sphere is no planning object of any group; out of the way it leaves the frames to
  // the objects the panel shows and hides.
  if (TObject3D* probe = items->FindItemOfType(_SPHERE_INDICATOR)) probe->SetVisible(0);
  frmmainform->OnChangeItemCount(1);
  LookDownZ(20, 20, 20, 25);

  // The viewer toolbar's groups button opens the panel.
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  bar->btnGroups->click();
  QApplication::processEvents();
  TGroupWidget* group = frmmainform->GetGroupWidget();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetTitle(), QStringLiteral("GROUPS"));
  ASSERT_TRUE(group->GetFrame() && group->GetFrame()->isVisible());
  ASSERT_EQ(group->TreeCount(), 2);
  TVLTreeWidget* tree = group->Tree(0);
  QTreeWidgetItem* abutments = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (tree->topLevelItem(i)->data(0, TVLTreeWidget::kKeyRole).toString() == QLatin1String("abutment"))
      abutments = tree->topLevelItem(i);
    // The deleted nerve gives no group.
    EXPECT_NE(tree->topLevelItem(i)->data(0, TVLTreeWidget::kKeyRole).toString(), QStringLiteral("nerve"));
  }
  ASSERT_NE(abutments, nullptr);
  abutments->setExpanded(true);
  QApplication::processEvents();
  QTreeWidgetItem* row = abutments->child(0);
  ASSERT_EQ(row->checkState(0), Qt::Unchecked);

  Keep(group->GetFrame()->grab().toImage(), QStringLiteral("group_panel.png"));
  const QImage before = Shot();
  const QPoint over = At(point);
  Keep(before, QStringLiteral("group_hover_before.png"));
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(tree, &enter);
  SendMove(tree->viewport(), tree->visualItemRect(row).center());
  ASSERT_EQ(implant->IsAbutmentVisible(), 1);
  const QImage hovered = Shot();
  Keep(hovered, QStringLiteral("group_hover_on.png"));
  EXPECT_GT(ChangedPixels(before, hovered, over, 40), 100);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(tree, &leave);
  EXPECT_EQ(implant->IsAbutmentVisible(), 0);
  const QImage after = Shot();
  Keep(after, QStringLiteral("group_hover_after.png"));
  EXPECT_LT(ChangedPixels(before, after, over, 40), 10);

  // Hide all: the implant goes, the volume stays drawn.
  TRenderWindow* window = frmmainform->GetRenderWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsVolumeVisible());
  group->HideAllButton()->click();
  EXPECT_EQ(implant->IsVisible(), 0);
  EXPECT_TRUE(window->IsVolumeVisible());
  // The camera stays where it is: the next frame alone must drop the hidden meshes.
  const QImage hidden = Shot();
  Keep(hidden, QStringLiteral("group_hide_all.png"));
  EXPECT_GT(ChangedPixels(before, hidden, over, 40), 100);
  // The bone block (x 4..15 in model units, left of the implant) still shows brighter than the
  // background at the view's edge on its row.
  const QPoint bone = At(10, 20, 20);
  EXPECT_GT(qGray(hidden.pixel(bone)), qGray(hidden.pixel(0, bone.y())) + 60);
  // Hiding a sleeve that was never built builds none.
  EXPECT_EQ(implant->GetSleeveObject(), nullptr);

  // The groups button closes the panel again.
  bar->btnGroups->click();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->GetGroupWidget(), nullptr);
}
