#pragma once
// ITK's ImageSeriesReader (GDCM) as the reference reader of a DICOM series: the files of every
// series ITK finds in a folder in its slice order, and what it reads from a file list (size, pixel
// size, origin, direction, each slice's position as GDCM read it, the voxels).

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>
#include <itkMetaDataObject.h>

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vltest::itkpeer {

using ItkVolume = itk::Image<int16_t, 3>;

inline std::vector<std::vector<std::string>> ItkSeries(const std::string& folder) {
  auto names = itk::GDCMSeriesFileNames::New();
  names->SetUseSeriesDetails(true);
  names->SetDirectory(folder);
  std::vector<std::vector<std::string>> series;
  for (const std::string& uid : names->GetSeriesUIDs()) series.push_back(names->GetFileNames(uid));
  return series;
}

struct ItkReading {
  bool ok = false;
  std::array<size_t, 3> size{};
  std::array<double, 3> spacing{};
  std::array<double, 3> origin{};
  std::array<double, 3> rowDirection{};
  std::array<double, 3> columnDirection{};
  std::vector<std::array<double, 3>> slicePositions;  // in ITK's slice order
  std::vector<int16_t> voxels;                         // x fastest, ITK's slice order
};

inline ItkReading ReadWithItk(const std::vector<std::string>& files) {
  ItkReading r;
  auto reader = itk::ImageSeriesReader<ItkVolume>::New();
  reader->SetImageIO(itk::GDCMImageIO::New());
  reader->SetFileNames(files);
  try {
    reader->Update();
  } catch (const itk::ExceptionObject&) {
    return r;
  }
  const ItkVolume* volume = reader->GetOutput();
  const auto size = volume->GetLargestPossibleRegion().GetSize();
  const auto direction = volume->GetDirection();
  for (size_t i = 0; i < 3; ++i) {
    r.size[i] = size[i];
    r.spacing[i] = volume->GetSpacing()[i];
    r.origin[i] = volume->GetOrigin()[i];
    r.rowDirection[i] = direction[i][0];
    r.columnDirection[i] = direction[i][1];
  }
  const auto* dictionaries = reader->GetMetaDataDictionaryArray();
  for (const auto* dictionary : *dictionaries) {
    std::string text;
    std::array<double, 3> p{};
    if (itk::ExposeMetaData<std::string>(*dictionary, "0020|0032", text)) {
      const QStringList values = QString::fromStdString(text).trimmed().split('\\');
      for (int i = 0; i < 3 && i < values.size(); ++i) p[size_t(i)] = values[i].toDouble();
    }
    r.slicePositions.push_back(p);
  }
  r.voxels.assign(volume->GetBufferPointer(), volume->GetBufferPointer() + size[0] * size[1] * size[2]);
  r.ok = true;
  return r;
}

}  // namespace vltest::itkpeer
