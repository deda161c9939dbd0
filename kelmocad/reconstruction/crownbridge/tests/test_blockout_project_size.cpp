// A project holding a blockout surface: what its data file holds, record by record, and that the
// surface's voxels come back from it byte for byte.
#include "BlockoutHost.h"
#include "MeshFixtures.h"
#include "xDocument.h"
#include "xLoadProject.h"
#include "xSceneProjectRecords.h"
#include "xSerialize.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using blockout_test::BlockoutHost;

namespace {

// One offset key of a visual object in the project file, and the length of the data it opens
// (up to the next record's start).
struct Record {
  std::string owner, key;
  std::int64_t offset = 0, length = 0;
};

// Works in two passes: the first gathers the offset keys in document order, the second measures
// each record against the sorted starts. With starts 0 and 100 in a file of 250 bytes, a key at 0
// gets length 100, and two keys that both point at 100 each get 150.
std::vector<Record> ListRecords(const QByteArray& xml, std::int64_t dataSize) {
  // Only these tags are taken as offsets into the data file. Bytes written under another tag would
  // be counted into the record before them.
  static const std::set<QString> keys{"Mesh",  "RestoreMesh", "Colors",    "ProtectionMask",
                                      "RestoreProtection", "Volume", "VolumeMask"};
  QDomDocument doc;
  doc.setContent(xml);
  std::vector<Record> records;
  const QDomElement objects = doc.documentElement().firstChildElement("VisualObjects");
  for (QDomElement object = objects.firstChildElement(); !object.isNull(); object = object.nextSiblingElement()) {
    std::int32_t kind = -1;
    xSerialize::ReadValues(object.firstChildElement("Type"), &kind, 1, 4);
    // The kind goes into the owner's text because a tag alone does not tell two objects of one
    // class apart; the test looks its surface up by this string.
    const std::string owner = object.tagName().toStdString() + " kind " + std::to_string(kind);
    for (QDomElement key = object.firstChildElement(); !key.isNull(); key = key.nextSiblingElement()) {
      if (!keys.count(key.tagName())) continue;
      Record record{owner, key.tagName().toStdString()};
      xLoadProject::ReadOffset(key, record.offset);
      records.push_back(record);
    }
  }
  // The file's size is the sentinel that ends the last record. Being a set, it folds keys with a
  // shared offset into one start, so neither gets length zero.
  std::set<std::int64_t> starts{dataSize};
  for (const Record& record : records) starts.insert(record.offset);
  for (Record& record : records) record.length = *starts.upper_bound(record.offset) - record.offset;
  return records;
}

std::string Describe(const std::vector<Record>& records, std::int64_t dataSize) {
  std::string text = "data file " + std::to_string(dataSize) + " bytes:\n";
  for (const Record& r : records)
    text += "  " + r.owner + " " + r.key + " at " + std::to_string(r.offset) + ", " + std::to_string(r.length) + " bytes\n";
  return text;
}

// Copies the scalars out as raw bytes, so the result stays valid after the image changes or goes
// away. An image without scalars gives an empty array, which is why the test checks the size
// before it compares volume and mask.
QByteArray ScalarBytes(vtkImageData* image) {
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  if (!scalars) return {};
  return QByteArray(static_cast<const char*>(scalars->GetVoidPointer(0)),
                    int(scalars->GetNumberOfValues() * scalars->GetDataTypeSize()));
}

}  // namespace

// ResetVolumeMask(0) leaves the blockout surface's mask equal to its volume: the data file holds
// those voxels once, both keys opening the one record, and the project opens to the same voxels.
TEST(BlockoutProject, TheSurfacesVoxelsAreStoredOnceAndComeBackWhole) {
  RegisterSceneProjectRecords();
  BlockoutHost host(vltest::SphereMesh(24, 16, 2.0));
  xDocument& document = *host.runtime.document;
  document.SetMode(3);
  xBlockoutParameters params;
  params.ApplyTool = false;
  const std::shared_ptr<xVolumeLabel> surface = host.record.CreateBlockoutSurface(params, nullptr, nullptr);
  ASSERT_NE(surface, nullptr);
  document.GetObjects().push_back(surface);
  const std::shared_ptr<xMeshLabel> model = host.record.CreateBlockoutModel(host.model.get());
  ASSERT_NE(model, nullptr);
  document.GetObjects().push_back(model);
  const QByteArray volume = ScalarBytes(surface->GetVolume()), mask = ScalarBytes(surface->GetVolumeMask());
  ASSERT_GT(volume.size(), 0);
  ASSERT_EQ(volume, mask) << "the surface's mask is its volume";

  QTemporaryDir dir;
  ASSERT_TRUE(document.SaveProject(dir.path(), "case"));
  // Used here only for the two file paths; directory, name and mode must match those the document
  // was saved with.
  const xLoadProject files(dir.path(), "case", 3);
  const QByteArray xml = vltest::ReadFileBytes(files.ProjectFilePath());
  const QByteArray data = vltest::ReadFileBytes(files.DataFilePath());
  const std::vector<Record> records = ListRecords(xml, data.size());
  const std::string listing = Describe(records, data.size());

  const auto find = [&](const std::string& key) {
    return std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.owner == "VolumeLabel kind 58" && r.key == key; });
  };
  const auto volumeRecord = find("Volume"), maskRecord = find("VolumeMask");
  // Both lookups must stop the test on failure, as the iterators are dereferenced right after.
  ASSERT_NE(volumeRecord, records.end()) << listing;
  ASSERT_NE(maskRecord, records.end()) << listing;
  EXPECT_EQ(maskRecord->offset, volumeRecord->offset) << listing;
  // The length runs to the next listed start, so extra data written behind the voxels would show
  // up here too: 1000 voxel bytes must give 1076.
  EXPECT_EQ(volumeRecord->length, 76 + volume.size()) << listing;
  // Searching the raw bytes also finds a second copy that no key points to, which the offsets
  // alone would not reveal.
  EXPECT_EQ(data.count(volume), 1) << "the voxels lie in the data file once\n" << listing;

  // A fresh runtime, so that the voxels compared below can only come from the files.
  CADRuntimeFixture reopened;
  reopened.document->SetMode(3);
  ASSERT_TRUE(reopened.document->LoadProject(dir.path(), "case"));
  xVolumeLabel* read = reopened.document->FindVolumeLabelById(surface->GetId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(ScalarBytes(read->GetVolume()), volume);
  EXPECT_EQ(ScalarBytes(read->GetVolumeMask()), mask);
  // Equal bytes would also pass if both pointed at one buffer; then an edit of the mask would
  // change the volume as well.
  EXPECT_NE(read->GetVolume()->GetScalarPointer(), read->GetVolumeMask()->GetScalarPointer())
      << "the mask read from the shared record is a volume of its own";
}
