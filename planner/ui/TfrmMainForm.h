#pragma once
// The planner's main window, the single planning window of a planner run, reached through the
// global frmmainform.  It owns the run's volume (TRawData, published in xRawDataGlobal).
//
// Built so far: the volume set-up from the host's voxels (LoadRawData), the patient and study
// texts of the first show, and a first look at the volume: the middle axial slice, windowed by
// the volume's window and level.  Not built yet: the layouts and their 2D and 3D views, the
// toolbars, panels, planning objects and projects; the status line says so.
//
// The destructor closes the global settings (the create entry opened them), so the next planner
// start opens them again on its own folder.

#include "PlannerModuleTable.h"

#include <QImage>
#include <QMainWindow>
#include <QString>

#include <memory>

class QLabel;
class TRawData;

class TfrmMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmMainForm(QWidget* parent = nullptr);
  ~TfrmMainForm() override;

  // The create entry's text: the data folder, or with flag 0x20 the STL output path.
  void SetCreateText(const QString& text, int flags);
  QString DataFolderText() const { return createText_; }
  int StartFlags() const { return startFlags_; }

  // Builds the volume from the host's voxels (copied: the host's buffer is released through
  // `release` once the copy exists) and publishes it in xRawDataGlobal.  1 on success; 0 after
  // the reason was shown: "Series must contain more then one image!", "Position vector missing!",
  // "Strange voxel dimensions!", or a volume that could not be built.
  int LoadRawData(const void* volume, const int* dims, const double* spacing, const double* direction,
                  const double* positions, int windowLevel, int windowWidth, PlannerReleaseCallback release);

  // The texts of the first show: stored with the volume; the window title names the patient.
  void SetFirstShowTexts(const QString& patient, const QString& study, const QString& targetFolder,
                         const QString& patientRecord, const QString& projectPath);

  TRawData* RawData() const { return rawData_.get(); }
  QString TargetFolder() const { return targetFolder_; }
  QString ProjectPath() const { return projectPath_; }
  // The middle axial slice as shown, 8-bit grey.
  QImage SliceImage() const { return slice_; }
  QString StatusText() const;

 private:
  void BuildWindow();
  void ShowMiddleSlice();

  QString createText_;
  int startFlags_ = 0;
  QString targetFolder_;
  QString projectPath_;
  // The planner's own copy of the voxels and orientation, which the volume works on; the volume
  // goes before them.
  std::unique_ptr<short[]> voxels_;
  double orientation_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> rawData_;
  QImage slice_;
  QLabel* patientLabel_ = nullptr;
  QLabel* studyLabel_ = nullptr;
  QLabel* sliceLabel_ = nullptr;
  QLabel* status_ = nullptr;
};

// The single planner main window; null while no planner runs.
extern TfrmMainForm* frmmainform;
