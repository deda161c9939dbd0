/*
 * Divides a series with repeated slice positions into stacks. The positions read from the files
 * are reduced to one coordinate per image, and these coordinates are dealt out to groups. Each
 * group is then described by its middle image and can be turned back into file names. Images are
 * known throughout by their index in the file list, so every step needs the same list in the same
 * order. A file opened by OpenRecord has to be closed before the next one is opened.
 */
#include "SubseriesSplit.h"

#include "DicomFile.h"
#include "ImageDicomData.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Opens one file; true with the record filled (the caller closes it), false with the reason.
bool OpenRecord(const QString& path, ImageDicomData& record, QString& error) {
  // The callers reuse one record for many files, so it is cleared to keep values of the previous
  // file from showing through.
  ClearImageDicomData(record);
  char text[kDicomErrorTextSize] = {};
  // A return of 0 means the file is open; any other value leaves the reason in text.
  if (OpenDicomFile(QFile::encodeName(path).constData(), record, text, sizeof text) != 0) return true;
  error = QString::fromLocal8Bit(text);
  return false;
}

}  // namespace

bool ReadImagePositions(const QStringList& paths, std::vector<ImagePosition>& positions, QString& failedPath,
                        QString& error) {
  positions.clear();
  positions.reserve(static_cast<size_t>(paths.size()));
  // The record holds thousands of frame positions: on the heap, once.
  auto record = std::make_unique<ImageDicomData>();
  for (const QString& path : paths) {
    if (!OpenRecord(path, *record, error)) {
      failedPath = path;
      return false;
    }
    // The three values are copied out before the file is closed and the record is used again.
    positions.push_back({record->imagePosition[0], record->imagePosition[1], record->imagePosition[2]});
    CloseDicomFile();
  }
  return true;
}

std::optional<std::vector<double>> PickSlicePositions(const std::vector<ImagePosition>& positions) {
  // For (0,0,5) and (0,0,7), x and y do not change and z differs by 2, so the result is {5, 7}. A
  // single image has no neighbour to differ from and gives nothing.
  for (size_t axis = 0; axis < 3; ++axis) {
    for (size_t i = 1; i < positions.size(); ++i) {
      if (std::fabs(positions[i][axis] - positions[i - 1][axis]) >= SubseriesInfo::kSamePositionTolerance) {
        std::vector<double> slice(positions.size());
        std::transform(positions.begin(), positions.end(), slice.begin(),
                       [axis](const ImagePosition& p) { return p[axis]; });
        return slice;
      }
    }
  }
  return std::nullopt;
}

std::vector<SubseriesInfo> GroupIntoSubseries(const std::vector<double>& slicePositions) {
  const int count = static_cast<int>(slicePositions.size());
  std::vector<SubseriesInfo> groups;
  // Positions 1, 2, 1, 2, 1 give three groups, holding images {0, 1}, {2, 3} and {4}.
  for (int i = 0; i < count; ++i) {
    const double position = slicePositions[static_cast<size_t>(i)];
    // The test itself places the image: AddSlice stores it when it returns true, and any_of stops
    // there, so an image lands in one group only.
    const bool placed = std::any_of(groups.begin(), groups.end(),
                                    [&](SubseriesInfo& group) { return group.AddSlice(i, position); });
    if (!placed) {
      groups.emplace_back(count);
      groups.back().AddSlice(i, position);
    }
  }
  return groups;
}

QStringList DescribeSubseries(const QString& folder, const QStringList& fileNames,
                              std::vector<SubseriesInfo>& subseries) {
  QStringList failures;
  auto record = std::make_unique<ImageDicomData>();
  for (SubseriesInfo& group : subseries) {
    if (group.SliceCount() == 0) continue;
    // Of four slices this is the one at index 2, in the order they were added. Empty groups were
    // skipped above, so the index is valid.
    const int image = group.SliceImage(group.MiddleSlice());
    if (image < 0 || image >= fileNames.size()) continue;
    group.middleFile = fileNames.at(image);
    const QString path = QDir(folder).filePath(group.middleFile);
    QString error;
    if (!OpenRecord(path, *record, error)) {
      failures << path + ": " + error;
      // No close is needed here, because OpenRecord failed; the remaining groups are still
      // described.
      continue;
    }
    group.thicknessText = QString::fromLocal8Bit(record->sliceThicknessText);
    group.commentText = QString::fromLocal8Bit(record->imageComments);
    CloseDicomFile();
  }
  return failures;
}

QStringList FilesOfSubseries(const SubseriesInfo& subseries, const QStringList& fileNames) {
  std::vector<int> images;
  for (int i = 0; i < subseries.SliceCount(); ++i) images.push_back(subseries.SliceImage(i));
  // Restores file-list order whatever the order in which the slices were added.
  std::sort(images.begin(), images.end());
  QStringList files;
  for (int image : images) {
    // Indices outside the list are left out, so the result can be shorter than the slice count.
    if (image >= 0 && image < fileNames.size()) files << fileNames.at(image);
  }
  return files;
}
