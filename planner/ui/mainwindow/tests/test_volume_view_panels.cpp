// The planner window's volume-rendering panels: the "3D OPTIONS" panel made hidden with its
// compact controls in the 3D view panel and shown from the Volume menu, the anatomy editor in the
// volume options bar, the user template buttons in the 3D view panel, and the "BACKGROUND COLOR"
// panel's presets, own colour, Apply and Cancel.
#include "../../tests/PlannerHost.h"

#include "ColourChooser.h"
#include "GlobalSettings.h"
#include "HoverPoints.h"
#include "ShadeWidget.h"
#include "TBackColorPickerToolbox.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TPresenter3D.h"
#include "TRenderWindow.h"
#include "TThreeDWidget.h"
#include "TVLButton.h"
#include "TVolumeOptionsToolBox.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>

#include <vtkRenderer.h>

namespace {

// Replaces the colour dialog function for the whole program and puts the earlier one back on
// destruction, so an assertion that leaves the test early can't pass the replacement on to later
// tests.
struct ChooserGuard {
  explicit ChooserGuard(vl::kit::ColourChooserFn chooser) : previous(vl::kit::SetColourChooser(std::move(chooser))) {}
  ~ChooserGuard() { vl::kit::SetColourChooser(previous); }
  vl::kit::ColourChooserFn previous;
};

// Each test works on its own window. SetUp itself doesn't touch the stored background colours, so
// a test that depends on them sets or forgets them first.
class VolumeViewPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
    ui = frmmainform->ui;
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    delete frmmainform;
    QApplication::processEvents();
  }
  // A stored colour is three keys, one per channel, so both colours are gone only once the keys of
  // all their channels are removed.
  static void ForgetBackground() {
    GlobalSettings()->remove("Volume/Background_Color_red");
    for (const char* key : {"Background_Color", "Background_Color_2"})
      for (const char* channel : {"_red", "_green", "_blue"})
        GlobalSettings()->remove(QStringLiteral("Volume/%1%2").arg(key, channel));
  }
  // The fallback (1, 2, 3) is a colour that no test here sets, so a key that was never written
  // shows up as a mismatch.
  static QColor Stored(const char* key) { return ReadSettingColor("Volume", key, QColor(1, 2, 3)); }
  // The render window's two background colours (bottom first).
  std::pair<QColor, QColor> Shown() const {
    TRenderWindow* view = frmmainform->GetRenderWindow();
    double one[3], two[3];
    view->GetRenderer()->GetBackground(one);
    view->GetRenderer()->GetBackground2(two);
    // VTK's channels run from 0 to 1. The way back is exact: a channel of 50 kept as 50/255
    // becomes 12850 in QColor's 16 bits, just what #323232 gives, so the tests can compare for
    // equality.
    return {QColor::fromRgbF(one[0], one[1], one[2]), QColor::fromRgbF(two[0], two[1], two[2])};
  }
  // The window's call is a toggle: with a panel already open it closes that one and this returns
  // null, so call it only when none is open.
  TBackColorPickerToolbox* OpenPicker() {
    frmmainform->showBackColorPickingWidget();
    return frmmainform->GetBackColorPicker();
  }

  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  Ui_TfrmMainFormClass* ui = nullptr;
  TLayoutManager* manager = nullptr;
};

}  // namespace

TEST_F(VolumeViewPanels, OptionsPanelWaitsHiddenWithItsCompactControlsOverThe3DView) {
  QPointer<TVolumeOptionsToolBox> panel = frmmainform->volumeOptionsToolBox;
  ASSERT_FALSE(panel.isNull());
  EXPECT_FALSE(panel->GetFrame()->isVisible());
  QGridLayout* grid = manager->threeDWidget->GetContrastLayout();
  ASSERT_NE(grid->itemAtPosition(0, 0), nullptr);
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), panel->WindowEditor());
  EXPECT_EQ(grid->itemAtPosition(1, 0)->widget(), panel->Form().shadeBtnPnl);
  // The Volume menu shows it centred, 300 x 280; asking again while it shows changes nothing.
  QAction* entry = frmmainform->findChild<QAction*>("volumeOptionsAction");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  ASSERT_TRUE(panel->GetFrame()->isVisible());
  EXPECT_EQ(panel->GetFrame()->size(), QSize(300, 280));
  // Moved off centre first, so that a second request that centred the panel again would be
  // noticed.
  panel->GetFrame()->move(5, 5);
  frmmainform->ShowVolumeOptions(true);
  EXPECT_EQ(panel->GetFrame()->pos(), QPoint(5, 5));
  // The panel mirrors the 3D view's function.
  TRenderWindow* view = frmmainform->GetRenderWindow();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(static_cast<size_t>(panel->FullEditor()->pointCount()), view->GetTransferPoints().size());
  // Its close event forgets it; the next request builds a new one in the same cells.
  panel->close();
  // The window's pointer is cleared at once while the old object lives on, so old and new exist
  // side by side and their addresses can be compared. After the old one is deleted, the cell must
  // still hold the new panel's editor.
  EXPECT_EQ(frmmainform->volumeOptionsToolBox, nullptr);
  frmmainform->ShowVolumeOptions(true);
  ASSERT_NE(frmmainform->volumeOptionsToolBox, nullptr);
  EXPECT_NE(frmmainform->volumeOptionsToolBox.data(), panel.data());
  EXPECT_FALSE(panel.isNull());  // kept in its hidden frame until the window goes
  delete panel.data();
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), frmmainform->volumeOptionsToolBox->WindowEditor());
}

TEST_F(VolumeViewPanels, AnatomyEditorFollowsTheCaptionOfTheVolumeOptionsBar) {
  ShadeWidget* editor = frmmainform->GetAnatomyEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isWindowMode());
  auto* row = qobject_cast<QHBoxLayout*>(ui->widgetVolumeOptions->layout()->itemAt(0)->layout());
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->count(), 2);
  EXPECT_EQ(row->itemAt(0)->widget(), ui->label_13);
  EXPECT_EQ(row->itemAt(1)->widget(), editor);
  // A new function in the 3D view reaches it.
  TRenderWindow* view = frmmainform->GetRenderWindow();
  std::vector<TTransferPoint> function = view->GetTransferPoints();
  ASSERT_GE(function.size(), 4u);
  function[1].intensity = 333;
  view->SetTransferFunction(function);
  // In window mode the numbering is shifted by one: the editor's point 0 is point 1 of the
  // function, the one set to 333 above.
  EXPECT_EQ(editor->pointValue(0), 333);
  // Its handles move the window of the 3D view: point 1 lands near the first handle's value.
  editor->resize(4095, editor->height());
  editor->setTransferFunction(view->GetTransferPoints());
  HoverPoints* handles = editor->hoverPoints();
  // At a width of 4095 a pixel is taken as one intensity step, with 0 at x = 1024, so x = 1124 has
  // to give about 100.
  handles->movePoint(0, QPointF(1024 + 100, 10), true);
  EXPECT_NEAR(view->GetTransferPoints()[1].intensity, 100, 2);
  EXPECT_EQ(view->GetTransferPoints().size(), function.size());
}

// The wizard's curve editor is made hidden and placed nowhere; a change of it renders the 3D
// view and is kept in the wizard's current template, except in the surface step, which only
// previews.
TEST_F(VolumeViewPanels, WizardEditorRendersTheViewAndKeepsItInTheWizardTemplate) {
  ShadeWidget* editor = frmmainform->GetWizardVolumeEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->isWindowMode());
  EXPECT_FALSE(editor->isVisible());
  TRenderWindow* view = frmmainform->GetRenderWindow();
  ASSERT_NE(view, nullptr);
  const QString folder =
      QDir::tempPath() + QStringLiteral("/vl_wizard_editor_%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(QDir().mkpath(folder));
  editor->resize(4095, 200);
  const struct {
    int layout;
    bool kept;
  } cases[] = {{_WIZARD_DENTAL_VOLUME, true}, {_WIZARD_GENERATE_SURFACE, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    frmmainform->wizardTemplatePath = folder + QStringLiteral("/Wizard_%1.3dv").arg(c.layout);
    // Removed beforehand, so that a file found at the end of the case was written by this change.
    QFile::remove(frmmainform->wizardTemplatePath);
    // Only the number is set, without SetLayoutType, so no layout switch is run. The number alone
    // has to tell the volume step, which keeps the template, from the surface step, which doesn't.
    manager->currentLayoutType = c.layout;
    editor->setTransferFunction(view->GetTransferPoints());
    // With at least four points, point 1 is an inner one. Unlike in the anatomy editor, handle and
    // point numbers agree here.
    ASSERT_GE(editor->pointCount(), 4);
    HoverPoints* handles = editor->hoverPoints();
    const QPointF inner = handles->points().at(1);
    handles->movePoint(1, QPointF(inner.x() + 200, inner.y()), true);
    const std::vector<TTransferPoint> edited = editor->transferFunction();
    ASSERT_EQ(view->GetTransferPoints().size(), edited.size());
    EXPECT_EQ(view->GetTransferPoints()[1].intensity, edited[1].intensity);
    EXPECT_EQ(QFile::exists(frmmainform->wizardTemplatePath), c.kept);
  }
  QDir(folder).removeRecursively();
}

TEST_F(VolumeViewPanels, UserTemplatesGetButtonsInTheGridBelowTheCompactControls) {
  const QString folder = frmmainform->GetPlannerDataFolder() + "3D_Templates";
  TPresenter3D* presenter = frmmainform->Get3DPresenter();
  ASSERT_NE(presenter, nullptr);
  QDir().mkpath(folder);
  // The template is saved beside the one in use, or in the planner's data folder when none is set,
  // so that the toolbar's refresh finds it.
  const QString path = (presenter->GetTemplatePath().isEmpty() ? folder : QFileInfo(presenter->GetTemplatePath()).absolutePath()) +
                       "/My Jaw.3dv";
  ASSERT_EQ(presenter->SaveVolumeTemplate(path), 1);
  frmmainform->mainToolbar->RefreshVolumeTemplates();
  TThreeDWidget* panel = manager->threeDWidget;
  QAbstractButton* mine = nullptr;
  for (QWidget* widget : panel->AddedWidgets())
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->text() == "My Jaw") mine = button;
  ASSERT_NE(mine, nullptr);
  int row = -1, column = -1, rows = 0, columns = 0;
  QGridLayout* grid = panel->GetContrastLayout();
  grid->getItemPosition(grid->indexOf(mine), &row, &column, &rows, &columns);
  // Rows 0 and 1 belong to the compact controls, so a template button can stand in row 2 at the
  // earliest.
  EXPECT_GE(row, 2);
  // With the file gone the refresh must drop the button too. The pointer mine may dangle from then
  // on and isn't used again.
  QFile::remove(path);
  frmmainform->mainToolbar->RefreshVolumeTemplates();
  for (QWidget* widget : panel->AddedWidgets())
    EXPECT_NE(qobject_cast<QAbstractButton*>(widget)->text(), "My Jaw");
}

TEST_F(VolumeViewPanels, ApplyRightAfterOpeningKeepsTheStoredColours) {
  frmmainform->setBackgroundColor(QColor(10, 20, 30), QColor(40, 50, 60));
  TBackColorPickerToolbox* picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->GetTitle(), "BACKGROUND COLOR");
  // Nothing is chosen before Apply, so it writes back the pair the panel took over on opening. A
  // panel that started from defaults would overwrite the stored colours.
  picker->ApplyButton()->click();
  EXPECT_EQ(Stored("Background_Color"), QColor(10, 20, 30));
  EXPECT_EQ(Stored("Background_Color_2"), QColor(40, 50, 60));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmmainform->GetBackColorPicker(), nullptr);
}

TEST_F(VolumeViewPanels, PresetsShowAtOnceAndApplyStoresBottomAndTop) {
  frmmainform->setBackgroundColor(Qt::black, Qt::black);
  TBackColorPickerToolbox* picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  // Mind the order: this table has the top colour first, Shown() has the bottom first. Preset 0
  // runs from #f0f0f0 at the top to #323232 at the bottom, preset 2 is its reverse and preset 3 is
  // plain.
  struct Case {
    int button;
    QColor top, bottom;
  } cases[] = {{0, QColor("#f0f0f0"), QColor("#323232")}, {2, QColor("#323232"), QColor("#f0f0f0")},
               {3, QColor("#464646"), QColor("#464646")}};
  for (const Case& c : cases) {
    picker->PresetButton(c.button)->click();
    EXPECT_EQ(Shown().first, c.bottom) << c.button;
    EXPECT_EQ(Shown().second, c.top) << c.button;
    // Shown, not stored.
    EXPECT_EQ(Stored("Background_Color"), QColor(Qt::black));
  }
  picker->PresetButton(0)->click();
  picker->ApplyButton()->click();
  EXPECT_EQ(Stored("Background_Color"), QColor("#323232"));
  EXPECT_EQ(Stored("Background_Color_2"), QColor("#f0f0f0"));
}

TEST_F(VolumeViewPanels, PresetButtonsShowTheirOwnBackground) {
  TBackColorPickerToolbox* picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  picker->GetFrame()->resize(240, 450);
  vltest::Settle();
  for (int i = 0; i < 6; ++i) {
    TVLButton* button = picker->PresetButton(i);
    ASSERT_GT(button->height(), 10);
    const QImage image = button->grab().toImage();
    // Sampled in the middle column, three rows in from either end, which keeps clear of the
    // outermost rows: in a button 30 high these are rows 3 and 26.
    const QColor top(image.pixel(image.width() / 2, 3));
    const QColor bottom(image.pixel(image.width() / 2, image.height() - 4));
    const QColor wantTop(TBackColorPickerToolbox::kPresets[i].top);
    const QColor wantBottom(TBackColorPickerToolbox::kPresets[i].bottom);
    // A gradient is near its end colours at the ends; a plain one is its colour everywhere.
    EXPECT_LE(std::abs(qGray(top.rgb()) - qGray(wantTop.rgb())), 20) << i;
    EXPECT_LE(std::abs(qGray(bottom.rgb()) - qGray(wantBottom.rgb())), 20) << i;
  }
}

TEST_F(VolumeViewPanels, CancelRestoresTheStoredOrDefaultColours) {
  ForgetBackground();
  TBackColorPickerToolbox* picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  // Nothing was stored before the panel opened, so Cancel has to bring back the defaults, black
  // below and (160, 160, 164) above. The keys must hold them by then too, or Stored() would give
  // its fallback.
  picker->PresetButton(4)->click();
  EXPECT_EQ(Shown().first, QColor(Qt::white));
  picker->CancelButton()->click();
  EXPECT_EQ(Shown().first, QColor(Qt::black));
  EXPECT_EQ(Shown().second, QColor(160, 160, 164));
  EXPECT_EQ(Stored("Background_Color"), QColor(Qt::black));
  EXPECT_EQ(Stored("Background_Color_2"), QColor(160, 160, 164));
}

TEST_F(VolumeViewPanels, OwnColourBecomesThePendingPairAndACancelledDialogChangesNothing) {
  frmmainform->setBackgroundColor(QColor(10, 20, 30), QColor(40, 50, 60));
  TBackColorPickerToolbox* picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  // An invalid QColor stands for a cancelled dialog. The variable is declared before the guard and
  // captured by reference, so it outlives the replaced chooser, and the later assignment changes
  // what that returns.
  QColor answer;  // cancelled
  const ChooserGuard guard([&](const QColor&) { return answer; });
  picker->PresetButton(1)->click();
  picker->CreateButton()->click();
  EXPECT_EQ(Shown().first, QColor("#808080"));
  EXPECT_EQ(picker->PendingTop(), "#808080");
  answer = QColor(0, 100, 200);
  picker->CreateButton()->click();
  EXPECT_EQ(Shown().first, answer);
  EXPECT_EQ(Shown().second, answer);
  picker->ApplyButton()->click();
  EXPECT_EQ(Stored("Background_Color"), answer);
  EXPECT_EQ(Stored("Background_Color_2"), answer);
  // The main window's control closes an open panel.
  picker = OpenPicker();
  // A panel opens here only because Apply closed the last one; otherwise the toggle would have
  // closed it and given null.
  ASSERT_NE(picker, nullptr);
  QPointer<TBackColorPickerToolbox> open = picker;
  frmmainform->showBackColorPickingWidget();
  // The window forgets the panel at once; the object itself goes with the deferred deletions sent
  // next.
  EXPECT_EQ(frmmainform->GetBackColorPicker(), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(open.isNull());
}
