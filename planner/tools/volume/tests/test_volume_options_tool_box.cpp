// The "3D OPTIONS" panel on a presenter without a window: it mirrors the render window, applies
// the full editor, the window editor, the window boxes, shading and MIP to it, keeps the default
// layout's template in step, and saves templates by name.

#include "CXml.h"
#include "GlobalSettings.h"
#include "HoverPoints.h"
#include "ShadeWidget.h"
#include "TVLButton.h"
#include "TVolumeTemplate.h"
#include "VolumeOptionsTestHost.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSpinBox>

namespace {

using vltest::BoneRamp;
using vltest::TfPoint;

class VolumeOptionsTest : public ::testing::Test {
 protected:
  VolumeOptionsTest() {
    GlobalSettingsOpen();
    QDir(host.templateFolder).removeRecursively();
    QDir().mkpath(host.templateFolder);
    panel = host.MakePanel();
    panel->FullEditor()->resize(4095, 400);
    panel->WindowEditor()->resize(4095, 27);
    panel->UpdateFromRenderWindow();
  }
  ~VolumeOptionsTest() override {
    TVolumeOptionsToolBox::SetNameAsker({});
    WriteSettingInt(QString(), "CPRDEBUG", 0);
  }
  std::vector<int> Intensities() const {
    std::vector<int> out;
    for (const TTransferPoint& p : host.presenter->GetTransferPoints()) out.push_back(p.intensity);
    return out;
  }

  vltest::VolumeOptionsTestHost host;
  vltest::MessageRecorder messages;
  TVolumeOptionsToolBox* panel = nullptr;
};

}  // namespace

TEST_F(VolumeOptionsTest, BuildsFromTheRenderWindowAndHandsItsCompactControlsOn) {
  EXPECT_EQ(panel->GetTitle(), "3D OPTIONS");
  EXPECT_EQ(host.placed, 2);
  EXPECT_EQ(panel->WindowEditor()->parentWidget(), host.bar.get());
  EXPECT_EQ(panel->Form().shadeBtnPnl->parentWidget(), host.bar.get());
  EXPECT_EQ(panel->FullEditor()->pointCount(), 4);
  ASSERT_EQ(panel->WindowEditor()->pointCount(), 2);
  EXPECT_EQ(panel->WindowEditor()->pointValue(0), 200);
  EXPECT_EQ(panel->WindowEditor()->pointValue(1), 1200);
  EXPECT_EQ(panel->Form().edtWidth->value(), 1000);
  EXPECT_EQ(panel->Form().edtLevel->value(), 700);
  EXPECT_EQ(panel->Form().edtWidth->minimum(), 1);
  EXPECT_TRUE(panel->Form().btnNoShade->isChecked());
  EXPECT_FALSE(panel->Form().chkMIP->isChecked());
}

TEST_F(VolumeOptionsTest, ShadingAndMipFollowTheRenderWindowBothWays) {
  panel->Form().btnDarkShade->click();
  EXPECT_EQ(host.presenter->GetShadingMode(), 2);
  panel->Form().chkMIP->click();
  EXPECT_EQ(host.presenter->GetMIP(), 1);
  EXPECT_EQ(host.presenter->GetOpacityAt(-500), 1.0);
  // A custom mode (a template may carry one) leaves the buttons as they were.
  const double custom[4] = {0.2, 0.7, 0.3, 10};
  host.presenter->SetShadingMode(4, custom);
  host.presenter->SetMIP(0);
  panel->UpdateFromRenderWindow();
  EXPECT_TRUE(panel->Form().btnDarkShade->isChecked());
  EXPECT_FALSE(panel->Form().chkMIP->isChecked());
  host.presenter->SetShadingMode(3, nullptr);
  panel->UpdateFromRenderWindow();
  EXPECT_TRUE(panel->Form().btnShinyShade->isChecked());
}

TEST_F(VolumeOptionsTest, WindowBoxesStretchTheMainFunctionAndTheEditorsFollow) {
  panel->Form().edtWidth->setValue(2000);
  EXPECT_EQ(Intensities(), (std::vector<int>{-1024, -300, 1700, 3071}));
  EXPECT_EQ(panel->WindowEditor()->pointValue(0), -300);
  EXPECT_EQ(panel->FullEditor()->pointValue(2), 1700);
  // The reload writes the boxes with their signals blocked: no second stretch.
  EXPECT_EQ(panel->Form().edtWidth->value(), 2000);
  EXPECT_EQ(panel->Form().edtLevel->value(), 700);
}

TEST_F(VolumeOptionsTest, FullEditorEditsReachTheRenderWindow) {
  HoverPoints* handles = panel->FullEditor()->hoverPoints();
  handles->movePoint(2, QPointF(2224 + 200, handles->points().at(2).y()), true);
  EXPECT_EQ(Intensities(), (std::vector<int>{-1024, 200, 1200 + 200, 3071}));
  // A colour and the release reach it too.
  handles->setPointColor(1, QColor(0, 0, 255));
  handles->emitPointsChanged(true);
  EXPECT_DOUBLE_EQ(host.presenter->GetTransferPoints()[1].blue, 1.0);
}

TEST_F(VolumeOptionsTest, WindowEditorReleaseRewritesTheTemplateOnlyInTheDefaultLayout) {
  const QString file = host.templateFolder + "/Current.3dv";
  ASSERT_EQ(host.presenter->SaveVolumeTemplate(file), 1);
  ASSERT_TRUE(host.presenter->LoadVolumeTemplate(file));
  host.saved.clear();
  panel->UpdateFromRenderWindow();
  HoverPoints* handles = panel->WindowEditor()->hoverPoints();
  const struct {
    int layout;
    bool released;
    int saves;
  } cases[] = {{14, false, 0}, {14, true, 1}, {9, true, 0}};
  for (const auto& c : cases) {
    host.saved.clear();
    host.layoutType = c.layout;
    handles->movePoint(1, QPointF(handles->points().at(1).x() + 100, 10), false);
    handles->emitPointsChanged(c.released);
    EXPECT_EQ(host.saved.size(), c.saves) << c.layout << c.released;
  }
  // The window moved the inner points; the outer ones stay.
  EXPECT_EQ(Intensities().front(), -1024);
  EXPECT_EQ(Intensities().back(), 3071);
  EXPECT_GT(Intensities()[2], 1200);
  TVolumeTemplate stored;
  CXml store;
  ASSERT_EQ(store.LoadFromFile(file), 0);
  ASSERT_TRUE(stored.Read(store));
  EXPECT_GT(stored.points[2].intensity, 1200);
}

TEST_F(VolumeOptionsTest, SavingATemplateByNameAsksBeforeOverwriting) {
  int asked = 0;
  QString name = "Mine";
  TVolumeOptionsToolBox::SetNameAsker([&] {
    ++asked;
    return name;
  });
  host.presenter->SetShadingMode(2, nullptr);
  panel->Form().btnSave->click();
  const QString path = host.templateFolder + "/Mine.3dv";
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(host.templateRefreshes, 1);
  // The saved template loads back into a fresh presenter as it was.
  {
    TPresenter3D fresh(host.volume->Get());
    fresh.InitVolume();
    ASSERT_TRUE(fresh.LoadVolumeTemplate(path));
    EXPECT_EQ(fresh.GetShadingMode(), 2);
    ASSERT_EQ(fresh.GetTransferPoints().size(), 4u);
    EXPECT_EQ(fresh.GetTransferPoints()[1].intensity, 200);
  }
  // An existing name asks; No keeps the file, but the buttons are rebuilt anyway.
  const qint64 size = QFileInfo(path).size();
  host.presenter->SetShadingMode(1, nullptr);
  messages.SetAnswer(QMessageBox::No);
  panel->saveTemplate();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Overwrite");
  EXPECT_EQ(messages.Messages()[0].text, "Do you want to overwrite the existing template?");
  EXPECT_EQ(host.saved.size(), 1);
  EXPECT_EQ(QFileInfo(path).size(), size);
  EXPECT_EQ(host.templateRefreshes, 2);
  // A cancelled question, and a name with folder parts, save nothing.
  messages.Clear();
  for (const QString& bad : {QString(), QString("../Escaped"), QString("a/b")}) {
    name = bad;
    panel->saveTemplate();
  }
  EXPECT_EQ(host.saved.size(), 1);
  EXPECT_FALSE(QFile::exists(host.templateFolder + "/../Escaped.3dv"));
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(host.templateRefreshes, 5);
  // With CPRDEBUG the panoramic template is written without a question.
  WriteSettingInt(QString(), "CPRDEBUG", 1);
  QDir().mkpath(host.templateFolder + "/CPR");
  const int before = asked;
  panel->saveTemplate();
  EXPECT_EQ(asked, before);
  EXPECT_TRUE(QFile::exists(host.templateFolder + "/CPR/Bones.3dv"));
}

TEST_F(VolumeOptionsTest, CloseEventForgetsThePanel) {
  QPointer<TVolumeOptionsToolBox> kept = panel;
  panel->close();
  EXPECT_TRUE(host.panel.isNull());
  EXPECT_FALSE(kept.isNull());  // the frame only hides
  QWidget* frame = kept->GetFrame();
  delete kept.data();
  delete frame;
}
