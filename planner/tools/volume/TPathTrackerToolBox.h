#pragma once
// TPathTrackerToolBox: the "Path Tracker" dock with which the user traces a nerve canal or a
// vessel: the tissue window [Left, Right] (highlighted in the slice views), Set Start Point and
// Set End Point at the 3D cursor.  The second press runs TVesselSegmentator and hands the path
// (or, with "Calculate Centerline", its centreline) to the main window, which shows it as the
// custom panoramic curve.  A missed target says "Path Not Found" and keeps the engine until the
// next run.
//
// Settings: `Path_Tracker`/`Left`, `Right`, `Quality` (1).
//
// GUI thread only; a run blocks the event loop under a busy cursor.
//
// @sa TVesselSegmentator

#include "TValueWindowToolBox.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TVesselSegmentator;

class TPathTrackerToolBox : public TValueWindowToolBox {
  Q_OBJECT

 public:
  explicit TPathTrackerToolBox(std::unique_ptr<TVolumeToolHost> host, QWidget* parent = nullptr);
  ~TPathTrackerToolBox() override;

  TVesselSegmentator* GetEngine() const { return engine.get(); }
  const double* GetStartPoint() const { return startPoint; }

  QComboBox* cmbQuality = nullptr;
  QCheckBox* chkCenterline = nullptr;
  QPushButton* btnSetStartPoint = nullptr;
  QPushButton* btnSetEndPoint = nullptr;
  QPushButton* btnHelp = nullptr;

 public Q_SLOTS:
  void SetStartPoint();
  void SetEndPoint();
  void Help();

 private:
  std::unique_ptr<TVesselSegmentator> engine;
  double startPoint[3] = {0, 0, 0};
  double endPoint[3] = {0, 0, 0};
};
