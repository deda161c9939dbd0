// TRawData: project header keys, the raw voxel file and the undo snapshots.

#include "CXml.h"
#include "ProjectHeader.h"
#include "VolumeTestData.h"
#include "VoxelFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <array>
#include <vector>

using vltest::HostVolume;
using vltest::MessageTexts;

namespace {

// A key that is absent and one without a value both give "<missing>", so a failed comparison
// prints that text and no null tag is dereferenced. The value is decoded as UTF-8 with its stored
// length.
QString StoredText(const CXml& store, const char* key) {
  const CXml* tag = store.FindTag(key);
  return tag && tag->HasValue() ? QString::fromUtf8(tag->Value(), tag->Length()) : QString("<missing>");
}

// What a loader reads back: a written header, and the damaged ones it must refuse (with the
// reason) instead of giving the planner a volume it cannot hold or place.
TEST(ProjectHeader, ReadBackGivesTheWrittenVolumeAndRefusesDamagedHeaders) {
  const int dims[3] = {512, 480, 400};
  const double sp[3] = {0.2, 0.25, 0.3};
  // Without a buffer, the header of a volume of 98 million voxels can be tested without allocating
  // any of them.
  TRawData v(nullptr, dims, sp, nullptr, nullptr, 0, 0);
  const double offset[3] = {-51.2, -60, 10};
  v.SetOffset(offset);
  v.SetWindow(2500, -300);
  CXml written;
  v.WriteProjectHeader(written);
  QString reason;
  const auto header = ReadProjectHeader(written, &reason);
  // An ASSERT, since the checks below dereference the optional.
  ASSERT_TRUE(header) << reason.toStdString();
  EXPECT_EQ(header->dims, (std::array<int, 3>{{512, 480, 400}}));
  // Compared exactly: writing the spacing as text and reading it back must not change a bit of
  // these doubles.
  EXPECT_EQ(header->spacing, (std::array<double, 3>{{0.2, 0.25, 0.3}}));
  EXPECT_EQ(header->offset, (std::array<double, 3>{{-51.2, -60, 10}}));
  EXPECT_EQ(header->windowWidth, 2500);
  EXPECT_EQ(header->windowLevel, -300);

  const QString invalid = "The volume header (DIM_0..2, MM_0..2) is missing or invalid.";
  const QString badPosition = "The volume header's position (OFFSET_0..2) is invalid.";
  struct Case {
    const char* name;
    const char* key;
    const char* text;  // null: the key removed
    QString reason;    // empty: read
  };
  // Two rows fail on a product and not on the value itself. 20000 * 480 * 400 is 3.84 billion
  // voxels, above the int limit of 2147483647. 400 slices of 1e307 reach 4e309, beyond the largest
  // double of about 1.8e308, although 1e307 is finite.
  const std::vector<Case> cases = {
      {"no offsets read 0", "OFFSET_1", nullptr, QString()},
      {"no window", "WW", nullptr, QString()},
      {"no dimension", "DIM_2", nullptr, invalid},
      {"zero dimension", "DIM_0", "0", invalid},
      {"text dimension", "DIM_1", "many", invalid},
      {"negative voxel size", "MM_0", "-0.2", invalid},
      {"voxel size not a number", "MM_2", "nan", invalid},
      {"more voxels than an int counts", "DIM_0", "20000", invalid},
      {"position not a number", "OFFSET_0", "nan", badPosition},
      {"position infinite", "OFFSET_2", "-inf", badPosition},
      {"far edge beyond the doubles", "MM_2", "1e307", badPosition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXml store;
    // Each case starts from a complete header, so the one key changed below is the only cause of a
    // refusal.
    v.WriteProjectHeader(store);
    if (c.text) {
      store.SetStringData(c.key, c.text);
    } else {
      CXml::DeleteNode(store.FindTag(c.key));
    }
    // A refusal must replace this text; a reason left unwritten would fail the comparison below.
    reason = "unset";
    const auto read = ReadProjectHeader(store, &reason);
    EXPECT_EQ(read.has_value(), c.reason.isEmpty());
    if (!c.reason.isEmpty()) {
      EXPECT_EQ(reason, c.reason);
    } else if (QString(c.key) == "OFFSET_1") {
      EXPECT_EQ(read->offset[1], 0);
    } else if (QString(c.key) == "WW") {
      // A missing window stays an empty optional, so the caller can tell it from a stored one,
      // whereas a missing offset is read as 0.
      EXPECT_FALSE(read->windowWidth.has_value());
    }
  }
}

TEST(ProjectHeader, KeysRoundTripThroughTheStore) {
  const int dims[3] = {512, 512, 400};
  const double sp[3] = {0.2, 0.2, 0.2};
  TRawData v(nullptr, dims, sp, nullptr, nullptr, 0, 0);  // a shell: no voxels needed
  const double offset[3] = {-51.2, -51.2, 10};
  v.SetOffset(offset);
  v.SetWindow(2500, -300);
  // The umlauts and the line break in the DICOM text must survive both the store and the file.
  v.SetText(TRawData::kPatientText, QString::fromUtf8("Müller^Jörg"));
  v.SetText(TRawData::kSeriesText, "CBCT 0.2 mm");
  v.SetText(TRawData::kDicomText, "(0010,0010) Müller\r\n(0008,0060) CT");

  CXml store;
  v.WriteProjectHeader(store);
  // The order of the keys is part of what is tested: size and spacing alternate by axis, then come
  // window, texts and offsets. A new key needs a place here and a higher count below.
  const char* order[] = {"DIM_0", "MM_0",         "DIM_1",       "MM_1",       "DIM_2",
                         "MM_2",  "WW",           "WL",          "PATIENT_DATA", "SERIES_DATA",
                         "DICOM_DATA", "OFFSET_0", "OFFSET_1",   "OFFSET_2"};
  int n = 0;
  for (const CXml* tag = store.FirstChild(); tag; tag = tag->NextSibling(), ++n) {
    // Stops before order[n] is read past its end if the store holds more than 14 tags. The count
    // after the loop catches fewer.
    ASSERT_LT(n, 14);
    EXPECT_EQ(tag->Name(), order[n]);
  }
  EXPECT_EQ(n, 14);

  QTemporaryDir dir;
  const QString file = dir.filePath("project.pr");
  // Success is 1 for SaveToFile but 0 for LoadFromFile and the Get calls below.
  ASSERT_EQ(store.SaveToFile(file), 1);
  CXml loaded;
  ASSERT_EQ(loaded.LoadFromFile(file), 0);
  EXPECT_EQ(StoredText(loaded, "DIM_0"), "512");
  // Doubles are written in their short form, 0.2 and not a long run of digits, and 10 without a
  // decimal point.
  EXPECT_EQ(StoredText(loaded, "MM_0"), "0.2");
  EXPECT_EQ(StoredText(loaded, "OFFSET_0"), "-51.2");
  EXPECT_EQ(StoredText(loaded, "OFFSET_2"), "10");
  EXPECT_EQ(StoredText(loaded, "WL"), "-300");
  int dim2 = 0;
  double mm1 = 0, offset1 = 0;
  QString patient, dicom;
  EXPECT_EQ(loaded.GetIntData("DIM_2", dim2), 0);
  EXPECT_EQ(loaded.GetDoubleData("MM_1", mm1), 0);
  EXPECT_EQ(loaded.GetDoubleData("OFFSET_1", offset1), 0);
  EXPECT_EQ(loaded.GetStringData(QString("PATIENT_DATA"), patient), 0);
  EXPECT_EQ(loaded.GetStringData(QString("DICOM_DATA"), dicom), 0);
  EXPECT_EQ(dim2, 400);
  EXPECT_EQ(mm1, 0.2);
  EXPECT_EQ(offset1, -51.2);
  EXPECT_EQ(patient, v.GetText(TRawData::kPatientText));
  EXPECT_EQ(dicom, v.GetText(TRawData::kDicomText));
}

TEST(VoxelFile, RawLittleEndianOwnerOnly) {
  const double sp[3] = {1, 1, 1};
  HostVolume h = HostVolume::Axial(3, 2, {0, 1}, sp, [](int i, int j, int k) {
    // The bracket is the linear index 0 to 11, so the values run from -30000 to 11 * 4099 - 30000
    // = 15089 and fit in a short.
    return (i + 3 * j + 6 * k) * 4099 - 30000;  // negative and positive, both bytes used
  });
  auto v = h.Make();
  QTemporaryDir dir;
  const QString file = dir.filePath("project.prinfo");
  ASSERT_TRUE(v->WriteVoxelFile(file));

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // 12 voxels of two bytes each and nothing else, so the file has no header.
  ASSERT_EQ(bytes.size(), 24);
  for (int n = 0; n < 12; ++n) {
    // Made unsigned so that the shift gives the plain high byte for negative values too: -30000
    // becomes 35536, or 0x8AD0, stored as 0xD0 and then 0x8A.
    const auto value = static_cast<unsigned short>(h.voxels[n]);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * n]), value & 0xff) << n;
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * n + 1]), value >> 8) << n;
  }
  EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());

  std::vector<short> back(12, 0);
  EXPECT_TRUE(ReadVoxelFile(file, back.data(), 12));
  EXPECT_EQ(back, h.voxels);
  // One voxel more than the file holds. The read must fail before it writes, so the fives have to
  // be still there.
  std::vector<short> wrongSize(13, 5);
  EXPECT_FALSE(ReadVoxelFile(file, wrongSize.data(), 13));
  EXPECT_EQ(wrongSize, std::vector<short>(13, 5));  // untouched
}

// 24 voxels of one value.
std::vector<short> Same(short value) { return std::vector<short>(24, value); }

// The volume works in the voxels of h, so h is declared first and destroyed last. The size 4 x 3 x
// 2 gives the 24 voxels that Same compares with.
struct UndoVolume {
  HostVolume h;
  std::unique_ptr<TRawData> v;
  UndoVolume() {
    const double sp[3] = {0.5, 0.5, 1.0};
    h = HostVolume::Axial(4, 3, {0, 1}, sp, [](int i, int j, int k) { return i + 10 * j + 100 * k; });
    v = h.Make();
  }
  // Writes to the host's vector, which changes the volume as well because both share the buffer.
  void Fill(short value) { std::fill(h.voxels.begin(), h.voxels.end(), value); }
};

TEST(UndoSnapshots, RingOfSnapshotsPlusTheOriginal) {
  constexpr int ring = TUndoObject::kUndoRingSize;
  UndoVolume u;
  std::vector<int> used;
  // One save more than the ring holds. Value s goes to slot s - 1, and the last save wraps round
  // to slot 0.
  for (short s = 1; s <= ring + 1; ++s) {
    u.Fill(s);
    used.push_back(u.v->SaveUndoState(0));
  }
  EXPECT_EQ(used.front(), 0);
  EXPECT_EQ(used[ring - 1], ring - 1);
  EXPECT_EQ(used.back(), 0);

  // The snapshots live in a private folder of this volume, not under fixed names in /tmp.
  const QString folder = u.v->UndoFolder();
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_NE(QDir(folder).absolutePath(), QDir(QDir::tempPath()).absolutePath());
  EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
  const QFileInfo slot0(folder + "/undokeldcvw0");
  ASSERT_TRUE(slot0.exists());
  EXPECT_EQ(slot0.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
  // Two bytes for each voxel, so the size of the file covers the voxels alone.
  EXPECT_EQ(slot0.size(), 48);  // 24 voxels

  // The spies are attached after the saves, so they count the restores only: one refresh and one
  // render for each.
  QSignalSpy refresh(u.v.get(), &TRawData::volumeViewsRefreshRequested);
  QSignalSpy render(u.v.get(), &TRawData::renderRequested);
  u.Fill(99);
  EXPECT_EQ(u.v->RestoreUndoState(5), 1);
  // Slot 5 was filled by the sixth save, hence the value 6.
  EXPECT_EQ(u.h.voxels, Same(6));
  EXPECT_EQ(u.v->RestoreUndoState(0), 1);
  EXPECT_EQ(u.h.voxels, Same(ring + 1));  // the save after a full ring overwrote the first
  EXPECT_EQ(refresh.count(), 2);
  EXPECT_EQ(render.count(), 2);

  // The original copy holds the voxels of the first snapshot; it is used once.
  u.v->LoadOriginalData();
  // Slot 0 has been overwritten by now, so the value 1 can only come from the separate original
  // copy.
  EXPECT_EQ(u.h.voxels, Same(1));
  EXPECT_FALSE(QFile::exists(folder + "/origdcvw"));
  u.Fill(42);
  // Loading the original removed its file, so this save stores a new one with 42. The 43 filled in
  // next must then give way to it.
  u.v->SaveUndoState(0);
  u.Fill(43);
  u.v->LoadOriginalData();
  EXPECT_EQ(u.h.voxels, Same(42));  // a new original with the next snapshot
}

TEST(UndoSnapshots, MissingSnapshotIsAFailure) {
  vltest::MessageRecorder recorder;
  UndoVolume u;
  u.Fill(1);
  const int slot = u.v->SaveUndoState(0);
  ASSERT_EQ(slot, 0);
  // Deletes the file without the volume knowing, so the restore finds the slot used but its file
  // gone.
  ASSERT_TRUE(QFile::remove(u.v->UndoFolder() + "/undokeldcvw0"));
  u.Fill(7);
  QSignalSpy refresh(u.v.get(), &TRawData::volumeViewsRefreshRequested);
  // The failure must show before any voxel is changed and without a refresh signal, since the
  // views have nothing new to draw.
  EXPECT_EQ(u.v->RestoreUndoState(slot), 0);
  EXPECT_EQ(u.h.voxels, Same(7));  // unchanged
  EXPECT_EQ(refresh.count(), 0);
  EXPECT_EQ(MessageTexts(recorder), QStringList{"Can not open undo file!"});
  EXPECT_EQ(recorder.Messages().front().title, "Error!");

  // Slots never written and indices outside the ring fail the same way.
  for (int index : {3, -1, 10}) {
    // Slot 3 lies inside the ring but was never saved in this volume, while -1 and 10 lie outside
    // it.
    SCOPED_TRACE(index);
    EXPECT_EQ(u.v->RestoreUndoState(index), 0);
  }
}

TEST(UndoSnapshots, RotationKeepsOlderSnapshotsUsable) {
  UndoVolume u;
  const std::vector<short> before = u.h.voxels;
  const int slot = u.v->SaveUndoState(0);
  u.v->SaveUndoState(0);  // the latest snapshot, dropped by the rotation
  u.v->RotateAboutZ(0);
  // The rotation deletes the file of the latest snapshot, slot 1, so restoring it fails. The width
  // of 3 checked next shows that the failed restore left the rotated layout alone.
  EXPECT_FALSE(QFile::exists(u.v->UndoFolder() + "/undokeldcvw1"));
  EXPECT_EQ(u.v->RestoreUndoState(1), 0);
  ASSERT_EQ(u.v->GetDims()[0], 3);
  // The older snapshot brings its own layout back with its voxels.
  EXPECT_EQ(u.v->RestoreUndoState(slot), 1);
  EXPECT_EQ(u.v->GetDims()[0], 4);
  EXPECT_EQ(u.v->GetDims()[1], 3);
  EXPECT_EQ(u.v->GetSpacing()[0], 0.5);
  // Size, spacing and voxels have to return together: the old voxels read with the rotated 3 x 4
  // layout would be scrambled.
  EXPECT_EQ(u.h.voxels, before);
}

TEST(UndoSnapshots, TwoVolumesKeepApartAndCleanUp) {
  UndoVolume a, b;
  a.Fill(1);
  b.Fill(2);
  a.v->SaveUndoState(0);
  b.v->SaveUndoState(0);
  // With a shared folder, b's save would have replaced a's slot 0, and the restore below would
  // bring back 2 instead of 1.
  ASSERT_NE(a.v->UndoFolder(), b.v->UndoFolder());
  a.Fill(0);
  EXPECT_EQ(a.v->RestoreUndoState(0), 1);
  EXPECT_EQ(a.h.voxels, Same(1));
  // Kept in a local, because the volume can no longer be asked once it has been reset.
  const QString folder = a.v->UndoFolder();
  a.v.reset();
  EXPECT_FALSE(QFileInfo::exists(folder));  // patient data does not outlive the volume
}

}  // namespace
