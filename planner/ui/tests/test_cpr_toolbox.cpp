// The panoramic curve shape panel: its combo and slider act on the shape indicator and the
// current curve, the buttons make curves, and shape files go to disk and back exactly, while a
// damaged file is refused without touching the curve or the shape.

#include "../../scene/tests/Item2DTestSupport.h"
#include "CPRPanels.h"
#include "CXml.h"
#include "DataFolder.h"
#include "FileDialogFolder.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerHost.h"
#include "TCPRCurve.h"
#include "TCPRShapeFile.h"
#include "TCPRShapeIndicator.h"
#include "TCPRToolBox.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TSorbNavi.h"
#include "TfrmMainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using scenetest::MeasurePane;
using scenetest::SpacedVolume;
using scenetest::WithApp;
using Vec2 = std::array<double, 2>;

// Logs each layout request in order and never clears the log, so a test compares the whole
// sequence: three loads must leave exactly {4, 4, 4}.
class Services : public scenetest::FakePlannerServices {
 public:
  std::vector<int> layoutTypes;
  void SetLayoutType(int layout) override { layoutTypes.push_back(layout); }
};

// A file that cannot be opened gives an empty array, just as an empty file does. The tests
// therefore check that the write succeeded before they compare bytes.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncating matters because the damaged-file test reuses one path: a short case must not keep the
// tail of a longer one. A failed ASSERT leaves only this helper, not the calling test.
void PutFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A shape store with awkward numbers: they must come back bit for bit.
TCPRShapeFile AwkwardShape() {
  // 120.00000000000001 needs 17 significant digits; with 15 it would come back as 120. The other
  // values try endless fractions, a very small and a very large exponent, and the sign of -0.0.
  TCPRShapeFile shape;
  shape.width = 1.0 / 3.0;
  shape.height = 120.00000000000001;
  shape.scale = 0.9;
  shape.type = TCPRShapeIndicator::kMaxilla;
  shape.origin = Vec2{-123.45678901234567, 1e-300};
  shape.points = {{0.1, 0.2}, {0.5, 0.5}, {1.0 / 7.0, 2.0 / 3.0}, {-0.0, 1e17}};
  return shape;
}

class CPRToolBoxTest : public ::testing::Test {
 protected:
  // The pane is built from the volume, which works because volume is declared before pane. The
  // services get their window and 3D collection before the tool box exists, so both are there
  // whenever it asks.
  CPRToolBoxTest() : pane(volume.Get(), AXIAL, volume.Model({16, 14, 6})) {
    services.windows[AXIAL] = pane.window.get();
    services.item3DCollection = &items3D;
    toolBox = std::make_unique<TCPRToolBox>(&items3D, &items2D, nullptr);
  }

  // A file of an arch around image point (cx, cy) of the axial pane.
  QString WriteArch(const QString& name, int type, double scale, const Vec2& centre) {
    TCPRShapeFile shape;
    shape.width = 40;
    shape.height = 30;
    shape.scale = scale;
    shape.type = type;
    shape.origin = centre;
    // Points are fractions of the box, with (0.5, 0.5) on its centre. At scale 1 around (40, 30)
    // the first point lands at 40 - 0.4 * 40 = 24 and 30 + 0.4 * 30 = 42.
    shape.points = {{0.1, 0.9}, {0.3, 0.3}, {0.5, 0.1}, {0.7, 0.3}, {0.9, 0.9}};
    const QString path = dir.filePath(name);
    QString error;
    // EXPECT instead of ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(shape.Write(path, &error)) << error.toStdString();
    return path;
  }
  // Maps the curve's world points back to axial image coordinates, the units in which the tests
  // place the box. A null curve gives an empty list, which the callers' size checks then catch.
  std::vector<Vec2> CurveImages(TCPRCurve* curve) const {
    std::vector<Vec2> out;
    for (int i = 0; curve && i < curve->GetPointCount(); ++i) {
      Vec2 p{};
      pane.widget->GetPresenter()->WorldToImage(curve->GetPointData(i), p.data());
      out.push_back(p);
    }
    return out;
  }
  // Plays a drag: press, move, release. Moving the handle while it is down emits sliderMoved and
  // letting go emits sliderReleased, which a bare setValue on an untouched slider does not send.
  void MoveSlider(int value) {
    QSlider* slider = toolBox->GetScaleSlider();
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
  }

  // The order of the members matters. The application object comes first, and the tool box stands
  // after the two collections it points to, so it is destroyed before them.
  WithApp app;
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  Services services;
  MeasurePane pane;
  TItem3DCollection items3D;
  TItem2DCollection items2D;
  std::unique_ptr<TCPRToolBox> toolBox;
  vltest::MessageRecorder messages;
  QTemporaryDir dir;
};

TEST_F(CPRToolBoxTest, ComboAndSliderActOnTheShape) {
  // Without an indicator only the label follows the slider.
  MoveSlider(110);
  EXPECT_EQ(toolBox->GetScaleLabel()->text(), "110");

  ASSERT_TRUE(toolBox->LoadShapeFrom(WriteArch("arch.xml", 0, 1.0, {40, 30})));
  TCPRShapeIndicator* indicator = toolBox->GetShapeIndicator();
  ASSERT_NE(indicator, nullptr);
  TCPRCurve* curve = items3D.GetCurrentCPR();
  // The baseline is taken at scale 1.0, so every later position is a plain multiple of it. At
  // slider 90 the first point moves from x = 24 to 40 - 16 * 0.9 = 25.6.
  const std::vector<Vec2> full = CurveImages(curve);
  ASSERT_EQ(full.size(), 5u);

  struct ComboCase {
    const char* text;
    int type;
  };
  // The slot is called directly, as this is how a text that names neither jaw can reach it; such a
  // text selects type 2, the custom shape.
  for (const ComboCase& c : {ComboCase{"MAXILLA", 1}, ComboCase{"MANDIBLE", 0},
                             ComboCase{"anything else", 2}}) {
    SCOPED_TRACE(c.text);
    toolBox->cbShapeChanged(c.text);
    EXPECT_EQ(indicator->GetShapeType(), c.type);
  }
  // This time the change goes through the combo itself, which shows that it is connected to the
  // slot. The loop left type 2 behind, so type 1 can only come from here.
  toolBox->GetShapeCombo()->setCurrentIndex(1);
  EXPECT_EQ(indicator->GetShapeType(), 1);

  // The slider scales the shape about its centre and the curve follows at once.
  for (int value : {90, 120, 80, 100}) {
    SCOPED_TRACE(value);
    MoveSlider(value);
    EXPECT_EQ(toolBox->GetScaleLabel()->text(), QString::number(value));
    EXPECT_DOUBLE_EQ(indicator->GetScale(), value / 100.0);
    const std::vector<Vec2> scaled = CurveImages(items3D.GetCurrentCPR());
    ASSERT_EQ(scaled.size(), full.size());
    // Expected positions come from the baseline, not from the previous step, so scales that pile
    // up would show: 90 followed by 120 must give 1.2, not 1.08.
    for (size_t i = 0; i < full.size(); ++i) {
      EXPECT_NEAR(scaled[i][0] - 40, (full[i][0] - 40) * value / 100.0, 1e-6) << i;
      EXPECT_NEAR(scaled[i][1] - 30, (full[i][1] - 30) * value / 100.0, 1e-6) << i;
    }
  }
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(CPRToolBoxTest, LoadingBuildsANewCurveAndShowsTheShape) {
  struct Case {
    const char* name;
    int type;
    double scale;
    int comboIndex;  // a custom shape has no item
    int slider;
  };
  // The loads run one after another on the same tool box, so each must replace the shape, combo
  // item and slider position that the one before it left.
  const Case cases[] = {{"mandible.xml", 0, 1.1, 0, 110},
                        {"maxilla.xml", 1, 0.85, 1, 85},
                        {"custom.xml", 2, 0.29, -1, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteArch(c.name, c.type, c.scale, {50, 35});
    ASSERT_TRUE(toolBox->LoadShapeFrom(path));
    TCPRCurve* curve = items3D.GetCurrentCPR();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetName(), path);
    const std::vector<Vec2> points = CurveImages(curve);
    ASSERT_EQ(points.size(), 5u);
    // u = 0.5 lies on the centre; u = 0.1 lies 0.4 box widths to its left.
    EXPECT_NEAR(points[2][0], 50, 1e-6);
    // For the mandible this is 50 - 0.4 * 40 * 1.1 = 32.4. The scale in the file has to reach the
    // curve, not just the slider.
    EXPECT_NEAR(points[0][0], 50 - 0.4 * 40 * c.scale, 1e-6);
    EXPECT_NEAR(points[0][1], 35 + 0.4 * 30 * c.scale, 1e-6);
    EXPECT_EQ(toolBox->GetShapeCombo()->currentIndex(), c.comboIndex);
    // The slider stops at 80 and 120, but the shape does not: the custom file puts the slider at
    // 80 while its curve is still built with 0.29, its first point at x = 50 - 4.64 = 45.36.
    EXPECT_EQ(toolBox->GetScaleSlider()->value(), std::max(80, std::min(120, c.slider)));
    // One indicator: the one of the last load.
    int indicators = 0;
    for (int i = 0; i < items2D.GetCount(); ++i) {
      indicators += items2D.GetItem(i)->GetType() == _CPR_SHAPE_INDICATOR;
    }
    EXPECT_EQ(indicators, 1);
  }
  // Every load asks for layout 4 once, even when an earlier load has already asked for it.
  EXPECT_EQ(services.layoutTypes, std::vector<int>(3, 4));
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(CPRToolBoxTest, ShapeFilesRoundTripByteForByteInTheCLocale) {
  // German writes a decimal comma, so any number formatted through the default locale would end up
  // in the file as "0,1" and fail the checks below.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString first = dir.filePath("first.xml");
  const QString second = dir.filePath("second.xml");
  QString error;
  ASSERT_TRUE(AwkwardShape().Write(first, &error));

  // File -> shape -> file, and file -> shape -> indicator -> shape -> file.
  TCPRShapeFile read;
  ASSERT_TRUE(read.Read(first, &error)) << error.toStdString();
  ASSERT_TRUE(read.Write(second, &error));
  EXPECT_EQ(FileBytes(first), FileBytes(second));
  TCPRShapeIndicator indicator;
  read.ApplyTo(indicator);
  // Going through the indicator must not round anything either. Comparing ToBytes with the file
  // also shows that Write puts down exactly those bytes.
  EXPECT_EQ(TCPRShapeFile::FromIndicator(indicator).ToBytes(), FileBytes(first));

  const QByteArray bytes = FileBytes(first);
  // 0.1 and 0.2 written with 17 significant digits, enough to bring any double back exactly. A
  // space separates the two coordinates, so a comma anywhere in the file could only be a wrong
  // decimal sign.
  EXPECT_TRUE(bytes.contains("0.10000000000000001 0.20000000000000001"));
  EXPECT_TRUE(bytes.contains(">MAXILLA<"));
  EXPECT_FALSE(bytes.contains(','));
  // The default locale belongs to the whole process, so it is put back for the tests that run
  // after this one.
  QLocale::setDefault(QLocale::c());
}

TEST_F(CPRToolBoxTest, SavingStoresTheCurrentCurveNormalisedToTheBox) {
  ASSERT_TRUE(toolBox->LoadShapeFrom(WriteArch("arch.xml", 1, 1.0, {40, 30})));
  const QString saved = dir.filePath("saved.xml");
  ASSERT_TRUE(toolBox->SaveShapeTo(saved));
  TCPRShapeFile shape;
  QString error;
  ASSERT_TRUE(shape.Read(saved, &error)) << error.toStdString();
  ASSERT_EQ(shape.points.size(), 5u);
  // The point on the box origin is stored as 0.5 0.5 (up to the view's mapping).
  EXPECT_NEAR(shape.points[2][0], 0.5, 1e-9);
  // Saving undoes the placement: the first point lies at image (24, 42), and (24 - 40) / 40 + 0.5
  // = 0.1, (42 - 30) / 30 + 0.5 = 0.9.
  EXPECT_NEAR(shape.points[0][0], 0.1, 1e-9);
  EXPECT_NEAR(shape.points[0][1], 0.9, 1e-9);
  EXPECT_EQ(shape.type, 1);

  // An unwritable target leaves the file that is there as it was.
  const QByteArray before = FileBytes(saved);
  // The folders on this path do not exist, so the write fails; the failure must come back as false
  // and also be told to the user.
  EXPECT_FALSE(toolBox->SaveShapeTo(dir.filePath("missing/folder/x.xml")));
  EXPECT_FALSE(messages.Messages().empty());
  EXPECT_EQ(FileBytes(saved), before);
}

TEST_F(CPRToolBoxTest, SavingTakesOverTheShownIndicatorAndWritesNoEmptyShape) {
  // The indicator is put into the collection without the tool box. Saving has to adopt this one,
  // which the pointer comparison and the item count of 1 check below.
  TCPRShapeIndicator* shown = TCPRShapeIndicator::Switch(&items2D, true);
  ASSERT_NE(shown, nullptr);
  const QString saved = dir.filePath("no-curve.xml");
  // No curve and no shape yet: said once, and no file that could not be loaded again.
  EXPECT_FALSE(toolBox->SaveShapeTo(saved));
  EXPECT_EQ(toolBox->GetShapeIndicator(), shown);
  EXPECT_EQ(items2D.GetCount(), 1);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "TCPRShapeIndicator::Pano curve not found.");
  EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(CPRToolBoxTest, DamagedShapeFilesAreRefusedAndChangeNothing) {
  ASSERT_TRUE(toolBox->LoadShapeFrom(WriteArch("good.xml", 0, 1.0, {40, 30})));
  TCPRShapeIndicator* indicator = toolBox->GetShapeIndicator();
  const std::vector<Vec2> curveBefore = CurveImages(items3D.GetCurrentCPR());
  // Turning the indicator into file bytes lets one comparison cover its size, scale, type, origin
  // and points together.
  const QByteArray shapeBefore = TCPRShapeFile::FromIndicator(*indicator).ToBytes();
  const int itemsBefore = items3D.GetCount();

  // Builds a complete store of three points and runs the edit last, so a case differs from the
  // valid store only in what its edit overwrites.
  auto storeWith = [](const std::function<void(CXml&)>& edit) {
    CXml store;
    store.SetDoubleData("WIDTH", 40);
    store.SetDoubleData("HEIGHT", 30);
    store.SetDoubleData("SCALE", 1);
    store.SetStringData("TYPE", "MANDIBLE");
    const double origin[2] = {40, 30};
    store.SetDoubleArrayData("ORIGINAL", origin, 2);
    store.SetIntData("POINTNUM", 3);
    const double p[2] = {0.5, 0.5};
    for (int i = 0; i < 3; ++i) store.SetDoubleArrayData("POINT_" + QString::number(i), p, 2);
    edit(store);
    QByteArray bytes;
    store.SaveToData(bytes);
    return bytes;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const QByteArray good = storeWith([](CXml&) {});
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // The cases run from bytes that are no store to stores with one bad field. "huge" is one byte
  // over the limit, and "missing point" announces 4 points while only POINT_0 to POINT_2 exist.
  const Case cases[] = {
      {"empty", QByteArray()},
      {"not a store", QByteArray("this is no shape file <WIDTH len=99>")},
      {"cut short", good.left(good.size() / 2)},
      {"huge", QByteArray(static_cast<int>(TCPRShapeFile::kMaxFileBytes) + 1, ' ')},
      {"one point", storeWith([](CXml& s) { s.SetIntData("POINTNUM", 1); })},
      {"no point count", storeWith([](CXml& s) { s.SetStringData("POINTNUM", "many"); })},
      {"too many points", storeWith([](CXml& s) { s.SetIntData("POINTNUM", 501); })},
      {"missing point", storeWith([](CXml& s) { s.SetIntData("POINTNUM", 4); })},
      {"point not a number",
       storeWith([nan](CXml& s) {
         // NaN compares false with every bound, so a check that only looks for values below or
         // above a limit would let it through.
         const double p[2] = {nan, 0.5};
         s.SetDoubleArrayData("POINT_1", p, 2);
       })},
      {"half a point", storeWith([](CXml& s) { s.SetStringData("POINT_2", "0.5"); })},
      {"negative width", storeWith([](CXml& s) { s.SetDoubleData("WIDTH", -40); })},
      {"zero scale", storeWith([](CXml& s) { s.SetDoubleData("SCALE", 0); })},
      {"origin not a number", storeWith([](CXml& s) { s.SetStringData("ORIGINAL", "x y"); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath("damaged.xml");
    PutFile(path, c.bytes);
    // Cleared for each case, so the count below means one message per refused file, neither
    // silence nor a second box.
    messages.Clear();
    EXPECT_FALSE(toolBox->LoadShapeFrom(path));
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(toolBox->GetShapeIndicator(), indicator);
    EXPECT_EQ(TCPRShapeFile::FromIndicator(*indicator).ToBytes(), shapeBefore);
    EXPECT_EQ(items3D.GetCount(), itemsBefore);
    // Exact comparison is right here: an untouched curve maps to the very same doubles, so no
    // tolerance is needed.
    EXPECT_EQ(CurveImages(items3D.GetCurrentCPR()), curveBefore);
  }
  messages.Clear();
  EXPECT_FALSE(toolBox->LoadShapeFrom(dir.filePath("does-not-exist.xml")));
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(items3D.GetCount(), itemsBefore);
}

// A start with a folder keeps it in MainSettings/VL_FOLDER: the panel's file dialogs open there,
// otherwise in their own folders.
TEST_F(CPRToolBoxTest, FileDialogsStartInTheFolderOfAFolderStart) {
  SetApplicationFolder(vltest::DataFolder());
  GlobalSettingsOpen();
  struct Case {
    const char* name;
    void (TCPRToolBox::*open)();
  };
  // A folder of its own per dialog, so no dialog's memory of the last folder can pass for it.
  for (const Case c : {Case{"save", &TCPRToolBox::saveCPRShapeData}, Case{"load", &TCPRToolBox::loadCPRShapeData}}) {
    SCOPED_TRACE(c.name);
    const QString startFolder = QDir(dir.path()).absoluteFilePath(c.name);
    ASSERT_TRUE(QDir().mkpath(startFolder));
    WriteSettingString("MainSettings", "VL_FOLDER", startFolder);
    // The real dialog: a timer notes the folder it opened in and cancels it.
    QString shown;
    // The timer repeats because a tick may come before the dialog is visible. If no dialog ever
    // opens, shown stays empty and the comparison after the call fails.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible()) continue;
        shown = dialog->directory().absolutePath();
        dialog->reject();
      }
    });
    // Started before the slot is called, since the slot returns only once its dialog is closed;
    // the timer fires from the dialog's own event loop.
    answer.start(5);
    (toolBox.get()->*c.open)();
    EXPECT_EQ(shown, startFolder);
  }
  EXPECT_TRUE(messages.Messages().empty());  // cancelled: nothing written or read
  // Without a folder start every dialog keeps its own folder.
  WriteSettingString("MainSettings", "VL_FOLDER", QString());
  EXPECT_EQ(FileDialogStartFolder("/own/folder"), "/own/folder");
  // The settings are global, so the key is removed to keep this folder out of later tests.
  GlobalSettings()->remove("MainSettings/VL_FOLDER");
}

TEST_F(CPRToolBoxTest, ManualAndAutoMakeCurves) {
  toolBox->startManual();
  ASSERT_NE(items3D.GetCurrentCPR(), nullptr);
  EXPECT_EQ(items3D.GetCurrentCPR()->GetName(), "manual");
  EXPECT_EQ(items3D.GetMode(), TItem3DCollection::kModeCPRCurve);

  // Ends the drawing mode that startManual switched on, so autoCreate starts from an idle
  // collection.
  items3D.ClearMode();
  toolBox->autoCreate();
  bool autoCurve = false;
  // Looks through all items by name, so the check does not depend on which curve is the current
  // one afterwards.
  for (int i = 0; i < items3D.GetCount(); ++i) {
    autoCurve |= items3D.GetItem(i)->GetName() == "Auto-created";
  }
  EXPECT_TRUE(autoCurve);
  EXPECT_EQ(services.layoutTypes, (std::vector<int>{4, 4}));
}

// The window's side: the panels are made with the window, once, hidden, on the window's own
// collections, and open from its "Panorama" menu.
TEST(CPRPanelsOfTheMainWindow, AttachedOnceAndWorkingOnTheWindow) {
  vltest::App();
  vltest::MessageRecorder boxes;
  vltest::PlannerHost host(40, 40, 24, 0.5, [](int i, int j, int k) { return i + j + k; });
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  TfrmMainForm& window = *frmmainform;
  EXPECT_NE(FindCPRToolBox(window), nullptr);
  // Creating the window has already attached the panels, as the check above shows. This second
  // call must find them and add nothing, so both counts below stay at 1.
  AttachCPRPanels(window);
  EXPECT_EQ(window.findChildren<TCPRToolBox*>().size(), 1);
  EXPECT_EQ(window.findChildren<TSorbNavi*>().size(), 1);
  TCPRToolBox* toolBox = FindCPRToolBox(window);
  ASSERT_NE(toolBox, nullptr);
  ASSERT_NE(FindGuideMarkerPanel(window), nullptr);
  EXPECT_FALSE(toolBox->isVisible());
  int toggles = 0;
  for (QAction* entry : window.menuBar()->actions()) {
    // The search goes on after the first match, so a second "Panorama" menu or a doubled entry
    // would raise the count above 1.
    if (entry->text() != "Panorama" || !entry->menu()) continue;
    for (QAction* action : entry->menu()->actions())
      toggles += action == toolBox->toggleViewAction() ? 1 : 0;
  }
  EXPECT_EQ(toggles, 1);

  QTemporaryDir dir;
  TCPRShapeFile shape;
  shape.width = 30;
  shape.height = 20;
  shape.scale = 1.0;
  shape.type = TCPRShapeIndicator::kMandible;
  shape.origin = Vec2{20, 20};
  shape.points = {{0.1, 0.9}, {0.5, 0.1}, {0.9, 0.9}};
  const QString path = dir.filePath("mandible.xml");
  QString error;
  ASSERT_TRUE(shape.Write(path, &error));
  ASSERT_TRUE(toolBox->LoadShapeFrom(path));
  TCPRCurve* curve = window.GetItem3DCollection()->GetCurrentCPR();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetName(), path);
  EXPECT_EQ(curve->GetPointCount(), 3);
  // The same indicator on both sides proves that the tool box works on the window's own 2D
  // collection, not on one of its own.
  EXPECT_EQ(window.GetItem2DCollection()->FindItemOfType(_CPR_SHAPE_INDICATOR),
            toolBox->GetShapeIndicator());
  EXPECT_TRUE(boxes.Messages().empty());

  // The window goes while host and boxes still exist. window, toolBox and curve must not be used
  // after this line.
  delete frmmainform;
}

}  // namespace
