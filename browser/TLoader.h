#pragma once
// The browser's loader, the one road from the study browser into the planner: reads a DICOM
// series (single-frame files, or one multi-frame file) or a saved planning project into one
// buffer of signed 16-bit voxels with its dimensions, voxel size, per-slice positions,
// orientation, window and patient texts, and starts the planner on it through the planner-module
// function table (TDllLoader::StartViewer).  The browser is hidden while the planner runs.
//
// Callers fill the input fields, then call Run.  The series' files are read from the last entry
// of the list towards the first (slice 0 is the last file); with more files than maxSlices only
// every step-th file is read (step = count / maxSlices + 1).  Modes 2 and 3 (further volumes) are
// reduced in x and y by reductionFactor.
//
// Voxel memory: one buffer per load mode (volumeStreams), sized once before the first pixel is
// copied; voxels points into the current one.  The buffers come from vl::VolumeMemory, which keeps
// a released volume's memory for the next load (touched memory reads much faster than fresh).  The
// planner works on the buffer itself during its run; it releases it through
// TDllLoader::ReleaseVolumeBuffer only when its volume moves to memory of its own, else the host
// releases it after the run.
//
// TLoader: reads series (through vl::DicomSeriesReader), multi-frame files and projects and
// starts the planner.  Each volume slot keeps its VolumeStream, the loader's memory stream: sized
// once before it is filled, refused with the "Out of memory!" message when the memory cannot be had.
//

#include "VolumeMemory.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CXml;
class KelmoOpen;
class QWidget;
class TDllLoader;
class TProgressSplash;
class TSubseriesDialog;
struct ImageDicomData;

class TLoader : public QObject {
  Q_OBJECT
 public:
  // The voxel memory of one load: signed 16-bit voxels, x fastest, then row, then slice.
  struct VolumeStream {
    vl::VolumeMemory::Buffer memory;  // kept for the next volume when released
    std::size_t count = 0;  // voxels
  };

  explicit TLoader(KelmoOpen* browser);
  ~TLoader() override;

  // Loads the file list (or the project) and runs the planner on it until the planner closes.
  // 1 when the planner was started and has returned, 0 when the load failed or was aborted
  // (after its message; the file list is emptied, the tables enabled again).  While the buffer of
  // a load is in use (busy: a planner runs on it, or the load still reads) it refuses at once with
  // 0 and changes nothing.
  int Run();
  // Drops the current voxel buffer and the volume slot of the current mode, clears busy.
  void ReleaseVolumeBuffer();
  // Sends this loader's progress to the splash, and closes it once the planner's window shows.
  void ConnectProgress(TProgressSplash* splash);

  // Volume/MaxSlices, Volume/XYFusionReductionFactor, DefaultWindow and DefaultLevel of the
  // per-user options.ini; read once, when the loader is made.
  void ReadVolumeDefaults();
  // The record as the loader wants it before every OpenDicomFile.
  static void ResetDicomData(ImageDicomData& data);
  // The pixel size (times the reduction) and the texts of the series, from its first slice.
  void ReadSeriesInfo(const ImageDicomData& data, int sliceStep, int reduction);
  // Tube voltage, current, exposure time and dose-area product of the series as one text.
  static QString ExposureText(const ImageDicomData& data);

  // Lets the user pick one of the interleaved acquisitions of a series whose images repeat the
  // same slice positions.  Before the call slicePositions holds every file's position in list
  // order (count x values, then y, then z); `files` are the names (without folder) in `folder`.
  // True when the list may be loaded: one sub-series only (list unchanged), or the user picked
  // one (the list keeps only its files, in order; slicePositions starts with their coordinate and
  // dims[2] is their count).  False when the user cancelled.
  bool ChooseSubseries(int count, const QString& folder, QStringList& files);
  // `values` holds three blocks of dims[2] values (x, y, z): the first block whose neighbours are
  // not all equal is copied to the front.  False when all three are constant.
  bool PickVaryingCoordinate(std::vector<double>& values) const;

  // The flags handed to the planner: the start options of the studies table, bit 0 (the program
  // folder's settings and data) when the study database lies beside the program, and 0x10 added
  // when MainSettings/StartInDentalWizard is 1 (its default is 1 when bit 0 is set).
  int PlannerStartFlags() const;
  // The browser's data folder (ending in "/"): the program folder in portable mode.
  QString BrowserDataFolder() const;

  KelmoOpen* Browser() const { return browser_; }

  // --- input, set by the callers before Run ---
  QStringList fileList;   // the series' files, full paths
  QString projectPath;    // a planning project without ".pr" (".pr" is appended once read)
  QString targetFolder;   // where the planner saves its projects; ends with "/"
  int mode = 1;           // 1 the main volume, 2 and 3 further volumes
  int volumeKind = 1;     // 1 a volume, 2 a 3D object file without one
  QString objectFilePath; // volume kind 2
  int commandLine = 0;    // 1 for a start from the command line
  int abortRequested = 0; // set by Escape while files are read

  // --- settings (ReadVolumeDefaults) ---
  int maxSlices = 800;
  int reductionFactor = 2;
  bool windowFromSettings = false;

  // --- output, read by the planner start ---
  std::int16_t* voxels = nullptr;                           // into currentStream
  std::array<std::unique_ptr<VolumeStream>, 3> volumeStreams;  // one per mode 1..3
  VolumeStream* currentStream = nullptr;
  std::array<int, 3> dims{0, 0, 0};        // columns, rows, slices
  std::array<double, 3> spacing{1, 1, 1};  // mm
  // Row direction, column direction and the direction of the slice stack, 3 values each.
  std::array<double, 9> direction{1, 0, 0, 0, 1, 0, 0, 0, -1};
  std::vector<double> slicePositions;      // all x, then all y, then all z
  std::array<double, 3> objectPosition{0, 0, 0};  // the single position of a kind-2 start
  int windowWidth = 0;
  int windowLevel = 0;
  int busy = 0;                            // 1 from Run until the buffer is released
  std::unique_ptr<CXml> projectStore;      // the .pr store of the last opened project
  std::unique_ptr<TDllLoader> dllLoader;
  std::unique_ptr<TSubseriesDialog> subseriesDialog;  // the last sub-series choice shown

  QString patientName, patientId, dateOfBirth, referringPhysician, institution, studyUid;
  QString studyDescription, studyDate, seriesDescription, modality, exposure, studyKeyDate;

 signals:
  void updateProgress(QString text, double value);
  void updateDiskSpace(QString path);
  void updateProjectsTable();

 private:
  enum class LoadResult { Loaded, Failed };
  LoadResult LoadSingleFrameSeries(int count, int step, int reduction);
  LoadResult LoadMultiFrameFile(const QString& path, const ImageDicomData& probe, int reduction);
  LoadResult LoadProject();
  // A fresh, empty stream in the slot of the current mode; the old one is freed.
  void ReplaceCurrentStream();
  // Sizes the current stream to `count` voxels (zeroed when asked; the series reader writes
  // every voxel itself) and points voxels at it; null when the memory is not there.
  std::int16_t* SizeCurrentStream(std::size_t count, bool zeroed);
  int FailedEnding();
  void SetTablesEnabled(bool enabled);

  KelmoOpen* browser_;

  // ---- barchive ----
 public:
  // The series of one archive study into the series table (archive mode): a series query, then
  // an image query per series; "Error locating study!" when the archive gave no answer.
  // (archive/TLoaderArchive.cpp)
  void QueryArchiveSeries(const QString& studyUid, const QString& ownAeTitle, const QString& archiveAeTitle,
                          const QString& address, const QString& port);
  // Fills the studies table from qstudy.txt of the data folder (one row per answer).
  void ParseStudyQuery();
  // The value of `key` in query text: the rest of the line after the key and its separator, at
  // most 999 characters, without a final "\r"; empty when the key is not there.  The key counts
  // only at the start of a line and when no further digit follows it (so result 1 never reads
  // result 10's line).  The search starts at `position`; with `move` it becomes where the key
  // was found.
  static QString ReadQueryValue(const QString& text, const QString& key, int& position, bool move);
  // One cell (row counted from 1) of the studies or series table, sorting off during the change.
  void SetStudyCell(const QString& text, int row, int column);
  void SetSeriesCell(const QString& text, int row, int column);
};
