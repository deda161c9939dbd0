#pragma once
// Small host volumes for the TRawData tests: the host's voxels, geometry and slice positions,
// kept alive beside the volume built on them, as the planner's host keeps them.

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TRawData.h"
#include "TestSupport.h"

#include <QSettings>
#include <QStringList>

#include <memory>
#include <vector>

namespace vltest {

struct HostVolume {
  std::vector<short> voxels;
  int dims[3] = {0, 0, 0};
  double spacing[3] = {1, 1, 1};
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> positions;  // by component: all x, all y, all z

  // dx * dy * positions.size() voxels; slice k sits at (x0, y0, z[k]) and every voxel of it
  // holds value(i, j, k).
  template <class Value>
  static HostVolume Axial(int dx, int dy, const std::vector<double>& z, const double sp[3],
                          Value value, double x0 = 0, double y0 = 0) {
    HostVolume h;
    const int dz = static_cast<int>(z.size());
    h.dims[0] = dx;
    h.dims[1] = dy;
    h.dims[2] = dz;
    for (int i = 0; i < 3; ++i) h.spacing[i] = sp[i];
    h.voxels.resize(static_cast<size_t>(dx) * dy * dz);
    for (int k = 0; k < dz; ++k)
      for (int j = 0; j < dy; ++j)
        for (int i = 0; i < dx; ++i) h.voxels[i + dx * (j + dy * k)] = static_cast<short>(value(i, j, k));
    h.positions.assign(3 * dz, 0.0);
    for (int k = 0; k < dz; ++k) {
      h.positions[k] = x0;
      h.positions[dz + k] = y0;
      h.positions[2 * dz + k] = z[k];
    }
    return h;
  }

  void SetDirections(const double row[3], const double column[3], const double third[3]) {
    for (int i = 0; i < 3; ++i) {
      orientation[i] = row[i];
      orientation[3 + i] = column[i];
      orientation[6 + i] = third[i];
    }
  }

  std::unique_ptr<TRawData> Make(int level = 0, int width = 0) {
    return std::make_unique<TRawData>(voxels.data(), dims, spacing, orientation,
                                      positions.data(), level, width);
  }
};

// Opens the global settings in the test's data folder; the keys set here are removed again.
class ScopedSettings {
 public:
  ScopedSettings() {
    SetApplicationFolder(DataFolder());
    GlobalSettingsOpen();
  }
  ~ScopedSettings() {
    for (const QString& key : keys_) GlobalSettings()->remove(key);
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

  void Set(const QString& group, const QString& key, int value) {
    WriteSettingInt(group, key, value);
    keys_ << (group.isEmpty() ? key : group + "/" + key);
  }
  void Set(const QString& group, const QString& key, const QString& value) {
    WriteSettingString(group, key, value);
    keys_ << (group.isEmpty() ? key : group + "/" + key);
  }

 private:
  QStringList keys_;
};

// The texts of the recorded message boxes.
inline QStringList MessageTexts(const MessageRecorder& recorder) {
  QStringList texts;
  for (const auto& m : recorder.Messages()) texts << m.text;
  return texts;
}

}  // namespace vltest
