#pragma once
// The steps of dividing a series into sub-series that do not need the loader or a window: read
// each image's position, pick the coordinate along which the slices lie, group the images into
// sub-series and describe each sub-series by its middle image.  The browser's "open with
// sub-series selection" runs them in this order before it asks the user in TSubseriesDialog.
//
// @sa SubseriesInfo, TSubseriesDialog

#include "SubseriesInfo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

using ImagePosition = std::array<double, 3>;

// Reads ImagePositionPatient of every file (full paths, in list order) with OpenDicomFile.  On the
// first file that does not open: false, with that path and the reader's text in failedPath and
// error; positions then holds the files read before it.
bool ReadImagePositions(const QStringList& paths, std::vector<ImagePosition>& positions, QString& failedPath,
                        QString& error);

// The slice position of each image: the first of x, y and z whose neighbouring values (in list
// order) are not all equal within SubseriesInfo::kSamePositionTolerance.  Nothing when all three
// are constant (or there are no images): the series has no slice direction to split along.
std::optional<std::vector<double>> PickSlicePositions(const std::vector<ImagePosition>& positions);

// Images in list order: image i joins the first sub-series that accepts its position and starts
// a new one (capacity: the number of images) when none does.
std::vector<SubseriesInfo> GroupIntoSubseries(const std::vector<double>& slicePositions);

// Fills thicknessText, commentText and middleFile of each sub-series from its middle image
// (fileNames: the series' files in list order, without folder; folder: where they lie).  Returns
// one "<path>: <reader's text>" line per middle image that did not open (its texts stay empty,
// its middleFile is still set, so the dialog simply shows no preview for it).
QStringList DescribeSubseries(const QString& folder, const QStringList& fileNames,
                              std::vector<SubseriesInfo>& subseries);

// The file names of one sub-series, in their file-list order.
QStringList FilesOfSubseries(const SubseriesInfo& subseries, const QStringList& fileNames);
