#pragma once
// xCADDefaults: the CAD module's default colours and numeric parameters.  Ten RGBA palette rows
// (tool colours, progress-dialog colours, 3D and 2D view backgrounds), then the numbers the
// geometry tools read.  Created on first use and kept until the program exits; the module's
// start replaces rows 4 to 9 with colours of the planner's settings.
//
// @warning Filled once under a one-time initialisation and read from any thread afterwards; the
// setters run on the GUI thread.

#include <array>
#include <cstdint>

class xCADDefaults {
 public:
  using Rgba = std::array<float, 4>;
  static constexpr int kRows = 10;

  xCADDefaults();

  // 8-bit R, G, B: each component the float times 255, clamped and truncated.
  void GetToolColorA(std::uint8_t rgb[3]) const { ToBytes(0, rgb); }
  void GetToolColorB(std::uint8_t rgb[3]) const { ToBytes(1, rgb); }
  void GetToolColorC(std::uint8_t rgb[3]) const { ToBytes(2, rgb); }
  void GetProgressColor(std::uint8_t rgb[3]) const { ToBytes(4, rgb); }
  void GetProgressTextColor(std::uint8_t rgb[3]) const { ToBytes(5, rgb); }
  void GetViewBackground(float rgba[4]) const { Copy(6, rgba); }
  void GetViewBackground2(float rgba[4]) const { Copy(7, rgba); }
  void Get2DViewBackground(float rgba[4]) const { Copy(8, rgba); }
  void Get2DViewBackground2(float rgba[4]) const { Copy(9, rgba); }
  // From 8-bit R, G, B; alpha becomes 1.
  void SetProgressColor(const std::uint8_t rgb[3]) { FromBytes(4, rgb); }
  void SetProgressTextColor(const std::uint8_t rgb[3]) { FromBytes(5, rgb); }
  void SetViewBackground(const std::uint8_t rgb[3]) { FromBytes(6, rgb); }
  void SetViewBackground2(const std::uint8_t rgb[3]) { FromBytes(7, rgb); }
  void Set2DViewBackground(const std::uint8_t rgb[3]) { FromBytes(8, rgb); }
  void Set2DViewBackground2(const std::uint8_t rgb[3]) { FromBytes(9, rgb); }
  const Rgba& GetRow(int row) const { return rows[size_t(row)]; }

  // The numeric defaults, in the order the object stores them.
  double GetCurveSampleDistance() const { return curveSampleDistance; }
  double GetCurveTolerance() const { return curveTolerance; }
  double GetCutProtectionOffset() const { return cutProtectionOffset; }
  float GetResampleDistance() const { return resampleDistance; }
  float GetUndercutVolumeMargin() const { return undercutVolumeMargin; }
  float GetIntersectionOffset() const { return intersectionOffset; }
  float GetVolumeFromMeshesA() const { return volumeFromMeshes[0]; }
  float GetVolumeFromMeshesB() const { return volumeFromMeshes[1]; }
  float GetVolumeFromMeshesC() const { return volumeFromMeshes[2]; }
  float GetDistanceMapRange() const { return distanceMapRange; }
  float GetVolumeLabelParameterA() const { return volumeLabelParameters[0]; }
  float GetVolumeLabelParameterB() const { return volumeLabelParameters[1]; }
  float GetVolumeLabelParameterC() const { return volumeLabelParameters[2]; }
  int GetDefaultLayoutType() const { return defaultLayoutType; }
  // The spacing between stacked views of the layout, in pixels.
  int GetViewSpacing() const { return viewSpacing; }
  int GetVolumeFromMeshesSamplesA() const { return volumeFromMeshesSamples[0]; }
  int GetVolumeFromMeshesSamplesB() const { return volumeFromMeshesSamples[1]; }
  // The shell volume's samples along its longest side: the guide's (A) and the tray's (B).
  void SetVolumeFromMeshesSamples(int guide, int tray) {
    volumeFromMeshesSamples[0] = guide;
    volumeFromMeshesSamples[1] = tray;
  }
  int GetDentureBaseSamples() const { return dentureBaseSamples; }
  // The base volume's samples along its longest side, for a coarser or finer base.
  void SetDentureBaseSamples(int samples) { dentureBaseSamples = samples; }
  int GetDentureFinalisationSamples() const { return dentureFinalisationSamples; }
  int GetUndercutPreviewSamples() const { return undercutPreviewSamples; }
  int GetUndercutSamples() const { return undercutSamples; }
  // The undercut volume's samples along its longest side.
  void SetUndercutSamples(int samples) { undercutSamples = samples; }
  int GetDistanceVolumeMaxSamples() const { return distanceVolumeMaxSamples; }
  // The blockout surface's voxel size in millimetres, for a coarser or finer surface.
  double GetBlockoutVoxelSize() const { return blockoutVoxelSize; }
  void SetBlockoutVoxelSize(double size) { blockoutVoxelSize = size; }

 private:
  void ToBytes(int row, std::uint8_t rgb[3]) const;
  void FromBytes(int row, const std::uint8_t rgb[3]);
  void Copy(int row, float rgba[4]) const;

  std::array<Rgba, kRows> rows;
  double curveSampleDistance = 0.1;
  double curveTolerance = 0.025;
  double cutProtectionOffset = 0.08;
  float resampleDistance = 0.025f;
  float undercutVolumeMargin = 5.0f;
  float intersectionOffset = 1.0f;
  float volumeFromMeshes[3] = {15.0f, 40.0f, 10.0f};
  float distanceMapRange = 4.0f;
  float volumeLabelParameters[3] = {3.0f, 3.0f, 0.018f};
  int defaultLayoutType = 2;
  int volumeFromMeshesSamples[2] = {350, 450};
  int dentureBaseSamples = 350;
  int dentureFinalisationSamples = 100;
  int undercutPreviewSamples = 300;
  int undercutSamples = 350;
  int distanceVolumeMaxSamples = 500;
  int viewSpacing = 2;
  double blockoutVoxelSize = 0.08;
};

// The process-wide defaults, created on first use (thread-safe).
xCADDefaults* GetCADDefaults();
