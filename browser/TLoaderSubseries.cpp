// The loader's choice of one sub-series: a series whose images repeat the same slice positions
// holds several interleaved acquisitions; the user picks one before it is loaded.
#include "TLoader.h"

#include "MessageSink.h"
#include "SubseriesInfo.h"
#include "SubseriesSplit.h"
#include "TSimpleLogger.h"
#include "TSubseriesDialog.h"

#include <QCoreApplication>
#include <QDialog>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TLoader", text); }

}  // namespace

// The current dims[2] is the block length, so it must match the layout of values before the call.
// With n = 3, x = 5,5,5, y = 0,0,0 and z = 10,20,30, the first two blocks are skipped and z is
// copied over x.
bool TLoader::PickVaryingCoordinate(std::vector<double>& values) const {
  const size_t n = size_t(std::max(dims[2], 0));
  if (values.size() < 3 * n) return false;
  if (n <= 1) return n == 1;  // a single slice lies along x
  for (size_t block = 0; block < 3; ++block) {
    const double* v = values.data() + block * n;
    size_t equal = 0;
    for (size_t i = 1; i < n; ++i) {
      if (std::fabs(v[i] - v[i - 1]) < SubseriesInfo::kSamePositionTolerance) ++equal;
    }
    // n values have n - 1 neighbour pairs; a single pair that differs is enough to accept the
    // block.
    if (equal == n - 1) continue;
    std::copy(v, v + n, values.begin());
    return true;
  }
  return false;
}

bool TLoader::ChooseSubseries(int count, const QString& folder, QStringList& files) {
  // Set before PickVaryingCoordinate, which takes its block length from dims[2].
  dims[2] = count;
  if (count <= 0 || files.size() != count || slicePositions.size() < 3 * size_t(count)) return true;
  // Works on a copy, because slicePositions must keep all three blocks when the list is loaded
  // unchanged.
  std::vector<double> values = slicePositions;
  if (!PickVaryingCoordinate(values)) return true;
  values.resize(size_t(count));

  std::vector<SubseriesInfo> groups = GroupIntoSubseries(values);
  for (const QString& line : DescribeSubseries(folder, files, groups)) {
    GlobalLog("TLoader::ChooseSubseries: " + line);
    vl::ShowOkMessage(vl::MessageKind::Warning, Tr("Open File Error"), line);
  }
  if (groups.size() < 2) return true;

  subseriesDialog = std::make_unique<TSubseriesDialog>(nullptr);
  subseriesDialog->imageFolder = folder;
  subseriesDialog->SetSubseries(groups);
  subseriesDialog->SelectFirst();
  if (subseriesDialog->exec() != QDialog::Accepted) {
    subseriesDialog.reset();
    return false;
  }
  // An out-of-range row is pulled to the nearest valid one, so -1 becomes 0.
  const int row = std::clamp(subseriesDialog->selectedRow, 0, int(groups.size()) - 1);
  const SubseriesInfo& chosen = groups[size_t(row)];
  // Overwrites only the front of slicePositions; its size stays, so dims[2] tells how many entries
  // count.
  chosen.CopyPositions(slicePositions.data());
  dims[2] = chosen.SliceCount();
  files = FilesOfSubseries(chosen, files);
  return true;
}
