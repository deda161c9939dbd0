#pragma once
// The browser's loader: gathers one series (or a planning project) into a volume buffer with its
// geometry and patient texts and starts the planner on it through the planner-module function
// table.
//
// Built so far: the loader's record and the command-line entry points that fill it
// (RunForBrowser, RunBatchPasses) and the progress signal.  The planner is not built yet: Run logs
// that and returns without loading anything.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class KelmoOpen;
class TProgressSplash;

class TLoader : public QObject {
  Q_OBJECT
 public:
  // Signed 16-bit voxels, slice after slice.
  using VoxelBuffer = std::vector<std::int16_t>;

  explicit TLoader(KelmoOpen* browser);
  ~TLoader() override;

  // Takes the browser's target-folder text as the target folder, marks a command-line run and
  // runs the browser's first file list (or the project path when the list is empty) in mode 1.
  void RunForBrowser();
  // The browser's first file list in mode 2, then its second file list in mode 3.
  void RunBatchPasses();
  // Loads the file list (or the project) and runs the planner on it until the planner closes.
  void Run();
  // Drops the volume buffer and clears the busy flag.
  void ReleaseVolumeBuffer();
  // Sends this loader's progress to the splash.
  void ConnectProgress(TProgressSplash* splash);

  // The flags handed to the planner: the start options of the studies table, with 0x10 added when
  // MainSettings/StartInDentalWizard is 1.
  int PlannerStartFlags() const;

  // --- the loader's record, read by the planner start ---
  std::shared_ptr<VoxelBuffer> voxels;           // the buffer's holder
  std::array<std::shared_ptr<VoxelBuffer>, 3> modeVolumes;  // one volume per mode 1..3
  std::array<int, 3> dims{0, 0, 0};              // the third is the slice count
  std::array<double, 3> spacing{1, 1, 1};        // mm
  std::array<double, 9> direction{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> slicePositions;            // all x, then all y, then all z
  int windowWidth = 0;
  int windowLevel = 0;
  int volumeKind = 1;                            // 1 a volume, 2 a 3D object file without one
  QString objectFilePath;                        // volume kind 2
  int mode = 1;                                  // 1, 2 or 3
  int busy = 0;                                  // 1 from Run until the buffer is released
  int commandLine = 0;                           // 1 after RunForBrowser
  QString projectPath;                           // without extension
  QString targetFolder;
  QStringList fileList;                          // the series being loaded

  QString patientName, patientId, dateOfBirth, referringPhysician, institution;
  QString studyDescription, studyDate, seriesDescription, modality, exposure, studyKeyDate;

 signals:
  void updateProgress(QString text, double value);

 private:
  KelmoOpen* browser_;
};
