// Measuring in the planner window made by the real create entry: the three slice views show the
// volume, and the toolbar's "Distance" and "Spacer" tools draw measurements with the mouse whose
// millimetres follow the volume's anisotropic voxel spacing.

#include "DataFolder.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TDistance.h"
#include "TImageType.h"
#include "TInfoBox.h"
#include "TItem2DCollection.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TPolygon.h"
#include "TMeasurementPanel.h"
#include "TMeasurementToolbox.h"
#include "TAnnotations.h"
#include "TAnnotationsDlg.h"
#include "CXml.h"
#include "TTreeWidget.h"
#include "TVLButton.h"
#include "TSpacer.h"
#include "TWidget2D.h"
#include "PlannerHost.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Voxel = std::array<int, 3>;

// A host volume of 24 x 20 x 12 voxels of 0.2 x 0.2 x 0.3 mm (one model unit 0.2 mm, one slice
// 1.5 units) whose values span the window.
struct SpacedHost {
  static constexpr double kSpacing[3] = {0.2, 0.2, 0.3};
  int dims[3] = {24, 20, 12};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<short> voxels;
  std::vector<double> positions;

  SpacedHost() {
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i) voxels.push_back(short(-1000 + 37 * i + 53 * j + 101 * k));
    positions.assign(size_t(3 * dims[2]), 0.0);
    for (int k = 0; k < dims[2]; ++k) positions[size_t(2 * dims[2] + k)] = k * kSpacing[2];
  }
  int Create() {
    return xCreate(voxels.data(), dims, kSpacing, direction, positions.data(), 500, 2000,
                   AppDataFolder().toLocal8Bit().constData(), nullptr, 0, nullptr);
  }
  static std::array<double, 3> Model(const Voxel& v) {
    return {v[0] * kSpacing[0] / 0.2, v[1] * kSpacing[1] / 0.2, v[2] * kSpacing[2] / 0.2};
  }
  static double Mm(const Voxel& a, const Voxel& b) {
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) sum += std::pow((a[axis] - b[axis]) * kSpacing[axis], 2);
    return std::sqrt(sum);
  }
};

class MainFormMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    frmmainform->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmmainform));
    QApplication::processEvents();  // the views fit themselves once the window is laid out
    vltest::ArrangeAllViews();
    views = frmmainform->SliceViews();
    ASSERT_EQ(views.size(), 3u);
    axial = views[0];
  }
  void TearDown() override { delete frmmainform; }

  // The axial view through voxel (10, 10, 6) at 4 pixels per model unit, so that voxel centres
  // fall on whole pixels.
  void CentreAxialOnVoxel() {
    const std::array<double, 3> origin = SpacedHost::Model({10, 10, 6});
    axial->GetProvider()->SetOrigin(origin.data());
    axial->GetPresenter()->SetZoom(0.25);
    // The view's centre may fall between pixels: pan by that fraction.
    double image[2], offset[2];
    axial->GetPresenter()->WorldToImage(origin.data(), image);
    axial->GetPresenter()->GetScreenOffset(offset);
    axial->GetPresenter()->SetPan(image[0] + (offset[0] - std::floor(offset[0])) * 0.25,
                                  image[1] + (offset[1] - std::floor(offset[1])) * 0.25);
    axial->GetPresenter()->Render();
    axial->Draw(0);
  }
  QPoint At(const Voxel& voxel) const {
    const std::array<double, 3> world = SpacedHost::Model(voxel);
    double s[2];
    axial->WorldToScreen(world.data(), s);
    EXPECT_NEAR(s[0], std::round(s[0]), 1e-6);
    EXPECT_NEAR(s[1], std::round(s[1]), 1e-6);
    return QPoint(int(std::lround(s[0])), int(std::lround(s[1])));
  }
  void Click(const QPoint& p) {
    QTest::mousePress(axial, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(axial, Qt::LeftButton, Qt::NoModifier, p);
  }
  void Hover(const QPoint& p) {
    QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(axial, &move);
  }

  SpacedHost host;
  // The axial, coronal and sagittal views, each in its own window of the layout manager.
  std::vector<TWidget2D*> views;
  TWidget2D* axial = nullptr;
};

TEST_F(MainFormMeasure, ThePaneShowsTheThreeSlicesAndTheWindowServesThePlanningObjects) {
  EXPECT_EQ(&PlannerServices(), static_cast<TPlannerServices*>(frmmainform));
  const int types[] = {AXIAL, CORONAL, SAGITTAL};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TWidget2D* view = views[size_t(i)];
    EXPECT_EQ(view->GetImageType(), types[i]);
    EXPECT_TRUE(view->HasImage());
    EXPECT_EQ(frmmainform->GetPresenterWindow(types[i], 0), view->parentWidget());
    const QImage shot = view->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    int lit = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) lit += qGray(shot.pixel(x, y)) > 0;
    EXPECT_GT(lit, shot.width() * shot.height() / 10) << "the view shows no slice";
  }
  EXPECT_EQ(frmmainform->GetPresenterWindow(IMAGE_3D, 1), nullptr);

  // The services go with the window.
  delete frmmainform;
  EXPECT_EQ(frmmainform, nullptr);
  EXPECT_FALSE(PlannerServices().HasLayoutManager());
}

TEST_F(MainFormMeasure, DistanceToolMeasuresMillimetresInTheAxialView) {
  CentreAxialOnVoxel();
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  QAction* tool = frmmainform->GetMeasureAction("Distance");
  ASSERT_NE(tool, nullptr);
  tool->trigger();
  EXPECT_EQ(items->GetMode(), TItem2DCollection::kModeDistance);

  const Voxel a{6, 4, 6}, b{15, 13, 6};
  Click(At(a));
  Hover(At(b));
  Click(At(b));

  ASSERT_EQ(items->GetCount(), 1);
  auto* distance = qobject_cast<TDistance*>(items->GetItem(0));
  ASSERT_NE(distance, nullptr);
  const double mm = SpacedHost::Mm(a, b);  // 9 voxels of 0.2 mm each way
  EXPECT_NEAR(distance->GetLengthMm(), mm, 1e-9);
  EXPECT_EQ(distance->GetInfoBox()->GetLine(0), QString::number(mm, 'f', 1) + " mm");
  // The pressed view owns the item (not the pane's middle view), so it shows there only.
  EXPECT_EQ(distance->GetOwnerWidget(), axial);
  EXPECT_EQ(distance->IsShownIn(axial), 1);
  EXPECT_EQ(distance->IsShownIn(views[1]), 0);
  // Finished: the tool is done and the window lists the item.
  EXPECT_EQ(items->GetMode(), 0);
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(frmmainform->ItemNames(), QStringList{"Distance 1"});
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), frmmainform->ClosedUndoSteps());
}

// The "Spacer" tool opens the ruler panel, whose point buttons say which point the next press
// sets; the result labels show the spacer's millimetres and the view it was drawn in.
TEST_F(MainFormMeasure, SpacerToolOpensTheRulerWhichPlacesStartAndEndWithTwoPresses) {
  CentreAxialOnVoxel();
  QAction* tool = frmmainform->GetMeasureAction("Spacer");
  ASSERT_NE(tool, nullptr);
  tool->trigger();
  TMeasurementToolbox* ruler = frmmainform->GetMeasurementToolbox();
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(ruler->GetTitle(), QString("RULER"));
  EXPECT_TRUE(tool->isChecked());
  TSpacer* spacer = frmmainform->GetItem2DCollection()->GetSpacer();
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->GetSubType(), 2);
  EXPECT_EQ(ruler->GetActivePoint(), 0);
  EXPECT_TRUE(ruler->AnglePointButton()->isHidden());

  const Voxel a{4, 12, 6}, b{13, 7, 6};
  Click(At(a));
  EXPECT_EQ(ruler->GetActivePoint(), 1);  // the end point is next
  Hover(At(b));
  Click(At(b));

  const QString text = QString::number(SpacedHost::Mm(a, b), 'f', 1) + " mm";
  EXPECT_EQ(spacer->GetDistanceBox()->GetLine(0), text);
  EXPECT_EQ(ruler->GetActivePoint(), -1);
  EXPECT_EQ(ruler->DistanceLabel()->text(), text);
  EXPECT_EQ(ruler->StartLabel()->text(), QString("AXIAL"));
  EXPECT_EQ(ruler->EndLabel()->text(), QString("AXIAL"));

  // A distance after the spacer: the spacer no longer takes the presses.
  frmmainform->GetMeasureAction("Distance")->trigger();
  Click(At({2, 2, 6}));
  Hover(At({2, 8, 6}));
  Click(At({2, 8, 6}));
  auto* distance = qobject_cast<TDistance*>(frmmainform->GetItem2DCollection()->FindItemByName("Distance 1"));
  ASSERT_NE(distance, nullptr);
  EXPECT_NEAR(distance->GetLengthMm(), 6 * 0.2, 1e-9);
  EXPECT_EQ(spacer->GetDistanceBox()->GetLine(0), text);

  // Resetting and then closing the ruler remove its own item only: the distance stays.
  ruler->ResetPointsButton()->click();
  EXPECT_EQ(ruler->DistanceLabel()->text(), QString());
  EXPECT_EQ(ruler->GetActivePoint(), 0);
  ASSERT_NE(frmmainform->GetItem2DCollection()->GetSpacer(), nullptr);
  EXPECT_EQ(frmmainform->GetItem2DCollection()->GetSpacer()->GetPlacedCount(), 0);
  tool->trigger();
  EXPECT_EQ(frmmainform->GetMeasurementToolbox(), nullptr);
  EXPECT_EQ(frmmainform->GetMeasurementPanel(), nullptr);
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(frmmainform->GetItem2DCollection()->GetSpacer(), nullptr);
  EXPECT_NE(frmmainform->GetItem2DCollection()->FindItemByName("Distance 1"), nullptr);
}

// The angle mode of the ruler: start, end, then the vertex, each with one press; the panel's
// labels show the distance of start and end and the angle at the vertex.
TEST_F(MainFormMeasure, SpacerAngleToolPlacesStartEndAndVertex) {
  CentreAxialOnVoxel();
  QAction* tool = frmmainform->GetMeasureAction("Spacer Angle");
  ASSERT_NE(tool, nullptr);
  tool->trigger();
  TMeasurementToolbox* ruler = frmmainform->GetMeasurementToolbox();
  ASSERT_NE(ruler, nullptr);
  TSpacer* spacer = frmmainform->GetItem2DCollection()->GetSpacer();
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->GetSubType(), 3);
  EXPECT_EQ(ruler->getActiveMode(), 0);
  EXPECT_FALSE(ruler->AnglePointButton()->isHidden());

  // Start and end 8 voxels (1.6 mm) from the vertex along x and y: a right angle.
  const Voxel a{4, 12, 6}, b{12, 4, 6}, vertex{4, 4, 6};
  Click(At(a));
  EXPECT_EQ(ruler->GetActivePoint(), 1);
  Hover(At(b));
  Click(At(b));
  EXPECT_EQ(ruler->GetActivePoint(), 2);  // then the vertex
  Hover(At(vertex));
  Click(At(vertex));
  EXPECT_EQ(ruler->GetActivePoint(), -1);
  EXPECT_EQ(spacer->GetPlacedCount(), 3);

  const QString distance = QString::number(SpacedHost::Mm(a, b), 'f', 1) + " mm";
  EXPECT_EQ(spacer->GetDistanceBox()->GetLine(0), distance);
  EXPECT_EQ(ruler->DistanceLabel()->text(), distance);
  EXPECT_EQ(ruler->AngleLabel()->text().trimmed(), QString("90.0") + QChar(0x00B0));

  // The checked point button clicked again leaves no point active; a press then sets nothing.
  ruler->StartPointButton()->click();
  EXPECT_EQ(ruler->GetActivePoint(), 0);
  ruler->StartPointButton()->click();
  EXPECT_EQ(ruler->GetActivePoint(), -1);

  // "Distance" replaces the ruler item with a fresh distance one.
  ruler->DistanceButton()->click();
  spacer = frmmainform->GetItem2DCollection()->GetSpacer();
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->GetSubType(), 2);
  EXPECT_EQ(spacer->GetPlacedCount(), 0);
  EXPECT_EQ(ruler->getActiveMode(), 1);
  EXPECT_TRUE(ruler->AnglePointButton()->isHidden());
}

// "Implant D." without two implants: the message, the button up again, and nothing else changes
// (the auto-exclusive mode buttons are all up, so the mode reads 2 while the ruler item stays).
TEST_F(MainFormMeasure, ImplantDistanceWithoutTwoImplantsOnlyTellsTheUser) {
  vltest::MessageRecorder boxes;
  frmmainform->showMeasurementWidget();
  TMeasurementToolbox* ruler = frmmainform->GetMeasurementToolbox();
  ASSERT_NE(ruler, nullptr);
  TSpacer* spacer = frmmainform->GetItem2DCollection()->GetSpacer();
  ASSERT_NE(spacer, nullptr);
  ruler->ImplantDistanceButton()->click();
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, QString("Information"));
  EXPECT_EQ(boxes.Messages()[0].text, QString("You need at least 2 implants for this functionality."));
  EXPECT_FALSE(ruler->ImplantDistanceButton()->isChecked());
  EXPECT_EQ(ruler->getActiveMode(), 2);
  EXPECT_FALSE(ruler->StartPointButton()->isHidden());
  EXPECT_EQ(frmmainform->GetItem2DCollection()->GetSpacer(), spacer);
  // The Ruler button's toggle closes the panel again.
  frmmainform->showMeasurementWidget();
  EXPECT_EQ(frmmainform->GetMeasurementToolbox(), nullptr);
}

TEST_F(MainFormMeasure, AreaToolMeasuresAPolygonAndAMiddleClickFinishesIt) {
  CentreAxialOnVoxel();
  QAction* tool = frmmainform->GetMeasureAction("Area");
  ASSERT_NE(tool, nullptr);
  tool->trigger();
  EXPECT_EQ(frmmainform->GetItem2DCollection()->GetMode(), TItem2DCollection::kModePolygon);

  // A rectangle of 10 x 6 voxels of 0.2 mm: 2.0 x 1.2 mm.
  for (const Voxel& corner : {Voxel{4, 6, 6}, Voxel{14, 6, 6}, Voxel{14, 12, 6}, Voxel{4, 12, 6}}) {
    Hover(At(corner));
    Click(At(corner));
  }
  QTest::mousePress(axial, Qt::MiddleButton, Qt::NoModifier, At({4, 12, 6}));
  QTest::mouseRelease(axial, Qt::MiddleButton, Qt::NoModifier, At({4, 12, 6}));

  auto* polygon = qobject_cast<TPolygon*>(frmmainform->GetItem2DCollection()->FindItemOfType(_POLYGON));
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->GetPointCount(), 4);
  EXPECT_NEAR(polygon->GetArea(), 2.0 * 1.2, 1e-6);
  EXPECT_GT(polygon->GetPixelCount(), 0);
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(frmmainform->GetItem2DCollection()->GetMode(), 0);
}

}  // namespace

namespace {

// The dialog as the user would answer it: the text typed, then "OK".
class AnsweredDialog {
 public:
  explicit AnsweredDialog(const QString& text) : saved(TAnnotations::RunDialog()) {
    TAnnotations::RunDialog() = [text](TAnnotationsDlg& dialog) {
      dialog.GetTextEdit()->setPlainText(text);
      dialog.GetOkButton()->click();
    };
  }
  ~AnsweredDialog() { TAnnotations::RunDialog() = saved; }

 private:
  TAnnotations::DialogRunner saved;
};

void ExpectPoint(const TObject3D* item, int index, const std::array<double, 3>& expected) {
  const double* point = item->GetPointData(index);
  ASSERT_NE(point, nullptr);
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(point[axis], expected[size_t(axis)], 1e-9) << index << axis;
}

}  // namespace

// The "Annotation" tool: two presses place the arrow, the dialog gives the text; the ruler's
// closing leaves it, and a project keeps its text (not plain ASCII) and its points.
TEST_F(MainFormMeasure, AnAnnotationIsPlacedWithTwoClicksAndKeepsItsTextThroughAProject) {
  QTemporaryDir data;
  vltest::DataFolderOverride folder(data.path() + "/");
  const QString text = QString::fromUtf8("Wurzelspitze \xe2\x80\x93 Zahn 36, \xc3\xb8 4,1 mm \xe6\xa0\xb9\xe5\xb0\x96");
  AnsweredDialog answer(text);
  CentreAxialOnVoxel();
  QAction* tool = frmmainform->GetMeasureAction("Annotation");
  ASSERT_NE(tool, nullptr);
  tool->trigger();
  const Voxel a{4, 12, 6}, b{13, 7, 6};
  Click(At(a));
  Hover(At(b));
  Click(At(b));
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  auto* annotation = qobject_cast<TAnnotations*>(items->FindItemByName("Annotation 1"));
  ASSERT_NE(annotation, nullptr);
  EXPECT_EQ(annotation->GetText(), text);
  ExpectPoint(annotation, 0, SpacedHost::Model(a));
  ExpectPoint(annotation, 1, SpacedHost::Model(b));
  EXPECT_FALSE(tool->isChecked());
  EXPECT_EQ(items->GetMode(), 0);

  // The ruler opened, reset and closed: the annotation stays.
  frmmainform->showMeasurementWidget();
  ASSERT_NE(frmmainform->GetMeasurementToolbox(), nullptr);
  frmmainform->GetMeasurementToolbox()->ResetPointsButton()->click();
  frmmainform->showMeasurementWidget();
  ASSERT_EQ(items->FindItemByName("Annotation 1"), annotation);

  // Through the project's bytes and back.
  CXml store;
  items->SaveToXML(&store, "COLLECTION_2D::");
  QByteArray bytes;
  ASSERT_EQ(store.SaveToData(bytes), 1);
  CXml read;
  ASSERT_EQ(read.LoadFromData(bytes), 0);
  items->DeleteAllItems();
  items->LoadFromXML(&read, "COLLECTION_2D::");
  annotation = qobject_cast<TAnnotations*>(items->FindItemByName("Annotation 1"));
  ASSERT_NE(annotation, nullptr);
  EXPECT_EQ(annotation->GetText(), text);
  ExpectPoint(annotation, 0, SpacedHost::Model(a));
  ExpectPoint(annotation, 1, SpacedHost::Model(b));
}

// The dialog's templates: saved one a line in the data folder and listed again by the next
// dialog; a text over several lines is refused, a deletion of several rows asks once and
// rewrites the file; a template file that cannot be read is reported.
TEST(AnnotationsDialog, TemplatesComeBackDeletionsAskOnceAndAnUnreadableFileIsReported) {
  vltest::App();
  QTemporaryDir data;
  vltest::DataFolderOverride folder(data.path() + "/");
  vltest::MessageRecorder boxes(QMessageBox::Yes);
  const QString file = TAnnotationsDlg::TemplateFile();
  EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(data.path()).absolutePath());
  {
    TAnnotationsDlg first;
    EXPECT_EQ(first.GetTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(boxes.Messages().empty()) << "a missing file is no error";
    for (const char* text : {"Apex", "Kanal \xc3\xa4"}) {
      first.GetTextEdit()->setPlainText(QString::fromUtf8(text));
      first.GetSaveButton()->click();
    }
    first.GetTextEdit()->setPlainText("two\nlines");
    first.GetSaveButton()->click();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(first.GetTree()->topLevelItemCount(), 2);
  }
  boxes.Clear();
  {
    TAnnotationsDlg second;
    ASSERT_EQ(second.GetTree()->topLevelItemCount(), 2);
    EXPECT_EQ(second.GetTree()->topLevelItem(1)->text(0), QString::fromUtf8("Kanal \xc3\xa4"));
    // Clicking a template makes it the text.
    second.updateCurrent(second.GetTree()->topLevelItem(0), 0);
    EXPECT_EQ(second.GetTextEdit()->toPlainText(), QString("Apex"));
    second.GetTree()->selectAll();
    second.GetDeleteButton()->click();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, QString("Do you want to delete selected template?"));
    EXPECT_EQ(second.GetTree()->topLevelItemCount(), 0);
  }
  {
    TAnnotationsDlg third;
    EXPECT_EQ(third.GetTree()->topLevelItemCount(), 0) << "the file was rewritten without them";
  }
  boxes.Clear();
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QDir().mkdir(file));  // a folder where the file should be: it cannot be read
  TAnnotationsDlg unreadable;
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_TRUE(boxes.Messages()[0].text.contains(QDir::toNativeSeparators(file)));
  EXPECT_EQ(unreadable.GetTree()->topLevelItemCount(), 0);
}
