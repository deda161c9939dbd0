/*
 * Lets the user pick two voxels with the 3D cursor and searches for a path between them through
 * voxels of the chosen value window. The base class supplies the window's spin boxes, the grid
 * layout and the host; this class adds the quality choice and the point buttons. The start has to
 * be set first, and setting the end runs the whole search before the slot returns. The engine is
 * built anew for each run, and a path that is found goes to the host before the engine is
 * destroyed.
 */
#include "TPathTrackerToolBox.h"

#include "BusyCursor.h"
#include "ErrorReporting.h"
#include "GlobalSettings.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "TVesselSegmentator.h"
#include "TVolumeToolHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include <exception>
#include <new>

namespace {

// The macro marks the text for translation but leaves it in English; tr() looks it up at each use.
const char* const kTitle = QT_TRANSLATE_NOOP("TPathTrackerToolBox", "Path Tracker");
const char* const kMemoryText = QT_TRANSLATE_NOOP(
    "TPathTrackerToolBox", "Not enough memory! Please save your work because program may become unstable.");

// Grid factors handed to the engine. A larger factor gives a coarser grid, which at factor 2
// leaves out the last voxel of an odd dimension.
struct TrackerQuality {
  int fxy;
  int fz;
};
// Indexed by the combo box row, and the same index is stored as the Quality setting. Reordering
// these rows means reordering the items in the constructor too, and changes what a saved setting
// selects.
constexpr TrackerQuality kQualities[3] = {{1, 1}, {1, 2}, {2, 1}};

}  // namespace

TPathTrackerToolBox::TPathTrackerToolBox(std::unique_ptr<TVolumeToolHost> host, QWidget* parent)
    : TValueWindowToolBox(tr(kTitle), QStringLiteral("Path_Tracker"), std::move(host), parent) {
  content->setObjectName("TPathTrackerToolBoxClass");
  content->resize(422, 115);
  cmbQuality = new QComboBox(content);
  cmbQuality->setObjectName("cmbQuality");
  cmbQuality->addItems({tr("High Quality"), tr("Normal Quality"), tr("Performance Quality")});
  chkCenterline = new QCheckBox(tr("Calculate Centerline"), content);
  chkCenterline->setObjectName("chkCenterline");
  btnSetStartPoint = new QPushButton(tr("Set Start Point"), content);
  btnSetStartPoint->setObjectName("btnSetStartPoint");
  btnSetEndPoint = new QPushButton(tr("Set End Point"), content);
  btnSetEndPoint->setObjectName("btnSetEndPoint");
  btnHelp = new QPushButton(tr("Help"), content);
  btnHelp->setObjectName("btnHelp");
  gridLayout->addWidget(cmbQuality, 0, 0);
  gridLayout->addWidget(chkCenterline, 0, 1);
  gridLayout->addWidget(btnSetStartPoint, 1, 0);
  gridLayout->addWidget(btnSetEndPoint, 1, 1);
  gridLayout->addWidget(btnHelp, 1, 2);
  // Stays disabled until a start voxel has been read, so a click on it cannot start a run without
  // a start point.
  btnSetEndPoint->setEnabled(false);

  const int quality = ReadSettingInt(settingsGroup, "Quality", 1);
  // A stored value outside the list falls back to Normal: 7 or -3 selects row 1.
  cmbQuality->setCurrentIndex((quality >= 0 && quality < cmbQuality->count()) ? quality : 1);
  connect(btnSetStartPoint, &QPushButton::clicked, this, &TPathTrackerToolBox::SetStartPoint);
  connect(btnSetEndPoint, &QPushButton::clicked, this, &TPathTrackerToolBox::SetEndPoint);
  connect(btnHelp, &QPushButton::clicked, this, &TPathTrackerToolBox::Help);
}

TPathTrackerToolBox::~TPathTrackerToolBox() = default;

void TPathTrackerToolBox::SetStartPoint() {
  // When the cursor gives no voxel the button keeps its state, so after an earlier success the end
  // point can still be set.
  if (!Host().GetCursorVoxel(startPoint)) return;
  btnSetEndPoint->setEnabled(true);
}

void TPathTrackerToolBox::SetEndPoint() {
  TVolumeToolHost& host = Host();
  TRawData* volume = host.GetVolume();
  if (!volume) return;
  GlobalLog("Start Path Tracker");
  if (!host.GetCursorVoxel(endPoint)) return;
  BusyCursor wait(Qt::BusyCursor);
  try {
    // Frees the engine kept from a failed run before the next one is built; the assignment below
    // would otherwise hold both in memory while the new one is constructed.
    engine.reset();
    const int index = cmbQuality->currentIndex();
    const TrackerQuality quality = kQualities[(index >= 0 && index < 3) ? index : 1];
    GlobalLog("new TVesselSegmentator");
    engine = std::make_unique<TVesselSegmentator>(volume, quality.fxy, quality.fz, edtLeft->value(), edtRight->value());
    if (!engine->HasMainGrid()) {
      engine.reset();
      // The normal cursor comes back before the message opens, since the user has to answer it.
      wait.Restore();
      CatchException(tr(kMemoryText));
      return;
    }
    // A point whose cell lies outside the grid (the last voxel of an odd dimension at factor 2)
    // cannot be marched from or to.
    const bool seeded = engine->SetSeed(static_cast<int>(startPoint[0]), static_cast<int>(startPoint[1]),
                                        static_cast<int>(startPoint[2]));
    const bool targeted = engine->SetTarget(endPoint);
    GlobalLog("segmentator->ExecuteMarch(2)");
    // Both points are tried before this test. If either is refused the march is skipped, and 0
    // leads to the same message as a march that misses the target.
    const int result = (seeded && targeted) ? engine->ExecuteMarch(2) : 0;
    if (result != 1) {
      // The engine outlives this branch and can be reached through GetEngine, so it is marked as
      // holding no path.
      engine->marched = false;
      engine->pathCount = 0;
      wait.Restore();
      vl::ShowOkMessage(vl::MessageKind::Information, tr(kTitle), tr("Path Not Found"));
    } else {
      engine->ComputeMarchedBox();
      GlobalLog("segmentator->CalculateVesselCenterline()");
      if (chkCenterline->isChecked()) engine->CalculateVesselCenterline();
      GlobalLog("tLayoutManager->StartVClayoutFromPoints");
      // The same arrays are passed with or without the centreline step. They belong to the engine
      // and dangle after the reset below, so the host must be done with them, or have copied them,
      // when this call returns.
      host.ShowTracedPath(engine->pathX.data(), engine->pathY.data(), engine->pathZ.data(), engine->pathCount);
      engine.reset();
      GlobalLog("delete segmentator");
    }
    // Reached whether or not a path was found; the early returns and the exception handler leave
    // the stored settings as they were.
    WriteWindowSettings();
    WriteSettingInt(settingsGroup, "Quality", cmbQuality->currentIndex());
  } catch (const std::exception& error) {
    // The engine's memory is released before the message is built and shown. The log gets the
    // exception's own text, while the user sees the memory message whatever the exception was.
    engine.reset();
    wait.Restore();
    GlobalLog(QStringLiteral("Path tracker: ") + QString::fromLocal8Bit(error.what()));
    CatchException(tr(kMemoryText) + "\n" + tr("Try using lower quality setting for path tracking."));
  }
}

void TPathTrackerToolBox::Help() {
  vl::ShowOkMessage(vl::MessageKind::Information, tr(kTitle),
                    tr("Select Start and End point of your path/object of interest.") + "\n" +
                        tr("PathTracker will find the shortest path inside the tissue that is defined by Left/Right "
                           "values and marked with red color.") +
                        "\n" + tr("Quality setting can be used to improve the performance of tracking."));
}
