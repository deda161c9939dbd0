// The implant's project keys across kinds of objects: written, reopened and written again give
// the same keys and byte-equal embedded files; the voxel volume of a guide with damaged blocks;
// stored names that try to leave the extraction folder; the undo snapshots; a surface's
// registration from a project older than reading files in patient millimetres.

#include "CXml.h"
#include "DataFolder.h"
#include "ImplantMath.h"
#include "ImplantTestSupport.h"
#include "TObjectType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using implanttest::ExpectNear;
using implanttest::ImplantTest;
using implanttest::Origin;
using implanttest::Vec;

const QString kPrefix = "OBJECT_2::";

// Every leaf of the store, as path -> value bytes.
void CollectLeaves(const CXml* node, const std::string& path, std::map<std::string, std::string>& out) {
  for (const CXml* child = node->FirstChild(); child; child = child->NextSibling()) {
    const std::string childPath = path.empty() ? child->Name() : path + "::" + child->Name();
    if (child->HasValue()) out[childPath] = std::string(child->Value(), child->Length());
    CollectLeaves(child, childPath, out);
  }
}

std::map<std::string, std::string> Leaves(const CXml& store) {
  std::map<std::string, std::string> out;
  CollectLeaves(&store, "", out);
  return out;
}

// Equal bytes, or lists of the same numbers up to the round-off of re-deriving directions from
// a placed mesh (-0 equals 0).
bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const QStringList x = QString::fromStdString(a).split(' ', Qt::SkipEmptyParts);
  const QStringList y = QString::fromStdString(b).split(' ', Qt::SkipEmptyParts);
  if (x.isEmpty() || x.size() != y.size()) return false;
  for (int i = 0; i < x.size(); ++i) {
    bool okX = false, okY = false;
    const double u = x[i].toDouble(&okX), v = y[i].toDouble(&okY);
    if (!okX || !okY || std::fabs(u - v) > 1e-12 * std::max(1.0, std::fabs(v))) return false;
  }
  return true;
}

QByteArray Bytes(const QString& path) {
  if (path.isEmpty()) return QByteArray();
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 4 x 3 x 2 volume of doubles, voxel i holding i + 0.25.
vtkSmartPointer<vtkImageData> SmallVolume() {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(4, 3, 2);
  image->SetSpacing(0.5, 0.25, 1.5);
  image->SetOrigin(-3, 2, 7);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* values = static_cast<double*>(image->GetScalarPointer());
  for (int i = 0; i < 24; ++i) values[i] = i + 0.25;
  return image;
}

class ImplantProjectKeysTest : public ImplantTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    implanttest::WriteCylinderSTL(folder.filePath("implant source.stl"), 2.0, 10.0);
    implanttest::WriteCylinderSTL(folder.filePath("abut.stl"), 1.5, 4.0);
    implanttest::WriteCylinderSTL(folder.filePath("analog.stl"), 2.0, 8.0);
    implanttest::WriteCylinderSTL(folder.filePath("my fixation_pin 2.stl"), 0.8, 20.0);
    QImage texture(8, 8, QImage::Format_RGB32);
    texture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(texture.save(folder.filePath("implant source.stl.jpg"), "JPG"));
  }

  // A file implant placed at (10, 10, 6) along +z.
  std::unique_ptr<TImplant> FileImplant(const QString& file) {
    auto implant = std::make_unique<TImplant>();
    implant->SetName("Implant 1");
    implant->SetOriginalName("4.1 x 10mm");
    implant->SetToothPosition("36");
    EXPECT_EQ(implant->SetSTLFileName(folder.filePath(file)), 1);
    const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
    implant->SetImplantOrientation(origin.data(), axis.data(), up.data());
    return implant;
  }

  QTemporaryDir folder;
  // The extracted files go into a data folder of the test's own.
  QTemporaryDir dataFolder;
  vltest::DataFolderOverride useDataFolder{dataFolder.path()};
};

// Saved, reopened into a fresh object and saved again: the same leaves, apart from the source
// path each embedded file record notes; every extracted file equals the file it came from.
TEST_F(ImplantProjectKeysTest, EveryKindComesBackWithTheSameKeysAndFiles) {
  struct Kind {
    const char* what;
    std::function<std::unique_ptr<TImplant>()> make;
    std::vector<const char*> presentKeys;
    std::vector<const char*> absentKeys;
  };
  const std::vector<Kind> kinds = {
      {"parametric implant with a parametric abutment",
       [&] {
         auto implant = Place({10, 12, 6}, {0, 0.6, 0.8}, 24, {1, 0, 0});
         implant->SetGenericDiameter(3.5);
         implant->SetAbutmentHeight(2);
         implant->SetAbutmentConeHeight(3);
         implant->SetAbutmentAngle(15);
         implant->SetAbutmentRotation(20);
         implant->SetImplantConnectionHeight(0.5);
         implant->SetAbutmentConnectionHeight(1.25);
         implant->SetScanAbutmentConnectionHeight(0.75);
         implant->SetModelAnalogConnectionHeight(1.5);
         implant->SetUseForCoordinateSystemReference(1);
         implant->SetAbutmentManufacturerName("Abutment maker");
         implant->SetAbutmentModelName("Straight");
         implant->SetAbutmentName("A 2");
         implant->SetScanAbutmentName("Scan 1");
         implant->SetSecondaryAbutmentName("Second 1");
         implant->SetSecondaryScanAbutmentName("Cap 1");
         implant->SetSleeveName("S1");
         implant->SetGuideName("G1");
         implant->SetModelToolName("M1");
         implant->SetSameManufacturerImplants({"3.5 x 10mm|a.stl", "3.5 x 12mm|b.stl"});
         vtkNew<vtkMatrix4x4> matrix;
         matrix->SetElement(0, 3, 4.5);
         matrix->SetElement(1, 2, -0.5);
         vtkNew<vtkMatrix4x4> inverse;
         vtkMatrix4x4::Invert(matrix, inverse);
         implant->SetRegistrationMatrices(matrix, inverse);
         return implant;
       },
       {"DIAMETER2", "ABUTMENT_HEIGHT", "REGISTRATION_MATRIX", "IMPLANT_GUIDE_NAME",
        "IMPLANT_MODEL_NAME"},
       {"STLFileName", "VOLUME_DATA"}},
      {"library implant with texture, abutment and model analogue",
       [&] {
         auto implant = FileImplant("implant source.stl");
         implant->SetAbutmentSTLFile(folder.filePath("abut.stl"));
         implant->SetModelAnalogNames("Analog maker", "Analog 4");
         implant->SetPartSTLFile(TImplant::kAnalog, folder.filePath("analog.stl"));
         return implant;
       },
       {"STLFileName", "TextureFileName", "TextureFile::FileStream", "AbutmentSTLFile::FileStream",
        "ModelAnalogCompanyName", "ModelAnalogVisibility"},
       {"SCALE_X"}},
      {"fixation pin",
       [&] {
         auto implant = FileImplant("my fixation_pin 2.stl");
         implant->SetSubType(_FIXATION_PIN);
         return implant;
       },
       {"STLFileName"},
       {"TextureFileName"}},
      {"scaled tooth",
       [&] {
         auto implant = FileImplant("implant source.stl");
         implant->SetType(_TOOTH);
         const double scale[3] = {1.25, 0.75, 1.5};
         implant->SetScale(scale);
         return implant;
       },
       {"SCALE_X", "SCALE_Y", "SCALE_Z"},
       {}},
      {"guide carrying voxels and a protection mask",
       [&] {
         auto implant = FileImplant("analog.stl");
         implant->SetName("Guide");
         implant->GetImplantMesh()->SetShellVolume(SmallVolume());
         implant->GetImplantMesh()->innerOffset = 0.2;
         implant->GetImplantMesh()->outerOffset = 1.7;
         implant->GetImplantMesh()->capDistance = 3;
         implant->GetImplantMesh()->normalsFlipped = true;
         TImplant::TVolumeExtras& extras = implant->GetVolumeExtras();
         extras.smoothingDistance = 0.4;
         extras.smoothingOn = 1;
         extras.protectionMask.assign(24, 0.0);
         extras.protectionMask[5] = 1;
         extras.protectionMask[23] = 2;
         extras.volumeTransform = vtkSmartPointer<vtkMatrix4x4>::New();
         extras.volumeTransform->SetElement(2, 3, 9);
         return implant;
       },
       {"VOLUME_DATA::DATA", "offfset1_protection_mask", "volume_transform_to_3D"},
       {"blockout_retention", "blockout_maxilla", "blockout_undercut_direction"}},
      {"guide carrying the block-out settings the CAD module handed back",
       [&] {
         auto implant = FileImplant("analog.stl");
         implant->SetName("Undercut");
         implant->GetImplantMesh()->SetShellVolume(SmallVolume());
         TImplant::TVolumeExtras& extras = implant->GetVolumeExtras();
         extras.hasBlockOut = true;
         extras.blockOutMaxilla = true;
         extras.retention = 0.35;
         extras.undercutDirection = {{0.0, -0.6, 0.8}};
         return implant;
       },
       {"blockout_retention", "blockout_maxilla", "blockout_undercut_direction"},
       {"offfset1_protection_mask", "tray_offset", "tray_thickness", "tray_individual_offset"}},
      {"tray carrying the shell values it was made with",
       [&] {
         auto implant = FileImplant("analog.stl");
         implant->SetName("Tray");
         implant->GetImplantMesh()->SetShellVolume(SmallVolume());
         TImplant::TVolumeExtras& extras = implant->GetVolumeExtras();
         extras.hasTrayValues = true;
         extras.trayValues = {{1.5, 2.5, 2.25}};
         return implant;
       },
       {"tray_offset", "tray_thickness", "tray_individual_offset"},
       {"blockout_retention", "outline_points"}},
      {"block-out carrying the outline drawn on it",
       [&] {
         auto implant = FileImplant("analog.stl");
         implant->SetName("Tray Undercut");
         implant->GetImplantMesh()->SetShellVolume(SmallVolume());
         TImplant::TVolumeExtras& extras = implant->GetVolumeExtras();
         extras.outline = {1.25, -2, 3.5, 4, 5, 6.75, -7, 8, 9};
         extras.outlineClosed = true;
         return implant;
       },
       {"outline_points", "outline_closed"},
       {"tray_offset"}},
  };

  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    std::unique_ptr<TImplant> implant = kind.make();
    ASSERT_NE(implant->GetImplantMesh(), nullptr);
    CXml first;
    implant->SaveToXML(&first, kPrefix);
    for (const char* key : kind.presentKeys) EXPECT_TRUE(first.HasTag(kPrefix + key)) << key;
    for (const char* key : kind.absentKeys) EXPECT_FALSE(first.HasTag(kPrefix + key)) << key;

    // Through the bytes of a project file, as a reopened project reads it.
    QByteArray bytes;
    ASSERT_EQ(first.SaveToData(bytes), 1);
    CXml reopened;
    ASSERT_EQ(reopened.LoadFromData(bytes), 0);
    TImplant loaded;
    loaded.LoadFromXML(&reopened, kPrefix);
    CXml second;
    loaded.SaveToXML(&second, kPrefix);

    std::map<std::string, std::string> before = Leaves(first), after = Leaves(second);
    for (auto* leaves : {&before, &after}) {
      for (auto it = leaves->begin(); it != leaves->end();) {
        const std::string& key = it->first;
        const bool sourcePath = key.size() > 10 && key.compare(key.size() - 10, 10, "::FileName") == 0;
        it = sourcePath ? leaves->erase(it) : std::next(it);
      }
    }
    for (const auto& [key, value] : before) {
      ASSERT_TRUE(after.count(key)) << key;
      EXPECT_TRUE(SameValue(after[key], value)) << key << ": " << after[key] << " / " << value;
    }
    EXPECT_EQ(after.size(), before.size());

    // The extracted copies are the files themselves.
    EXPECT_EQ(Bytes(loaded.GetSTLFileName()), Bytes(implant->GetSTLFileName()));
    for (int slot = 0; slot < TImplant::kFilePartCount; ++slot) {
      if (implant->GetPartSTLFile(slot).isEmpty()) continue;
      EXPECT_TRUE(loaded.GetPartSTLFile(slot).startsWith(AppDataFolder() + "tmp/decs/"));
      EXPECT_EQ(Bytes(loaded.GetPartSTLFile(slot)), Bytes(implant->GetPartSTLFile(slot)));
    }
    if (!implant->GetImplantMesh()->GetTextureFileName().isEmpty()) {
      EXPECT_EQ(Bytes(loaded.GetSTLFileName() + ".jpg"),
                Bytes(implant->GetImplantMesh()->GetTextureFileName()));
      EXPECT_EQ(loaded.GetImplantMesh()->GetTextureFileName(), loaded.GetSTLFileName() + ".jpg");
    }
  }
  EXPECT_TRUE(messages.Messages().empty());
}

// What the reader makes of the keys beyond their bytes: names, heights, scale and the guide's
// companions.
TEST_F(ImplantProjectKeysTest, ReopenedObjectsTakeTheirStoredState) {
  {
    auto implant = FileImplant("implant source.stl");
    implant->SetGuideName("G1");
    implant->SetModelToolName("M1");
    CXml store;
    implant->SaveToXML(&store, kPrefix);
    QString name;
    store.GetStringData(kPrefix + "STLFileName", name);
    EXPECT_EQ(name, "4.1_x_10mm36Implant_1-1.stl");
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    // Both names are written, and the model tool is no longer lost behind the guide name.
    EXPECT_EQ(loaded.GetGuideName(), "G1");
    EXPECT_EQ(loaded.GetModelToolName(), "M1");
    // An implant from a file keeps its mesh's size whatever DIAMETER and HEIGHT say.
    EXPECT_NEAR(loaded.GetImplantMesh()->GetLength(), 20, 1e-6);
    EXPECT_DOUBLE_EQ(store.HasTag(kPrefix + "ABUTMENT_HEIGHT") ? 1 : 0, 1);
    double collar = -1;
    store.GetDoubleData(kPrefix + "ABUTMENT_HEIGHT", collar);
    EXPECT_EQ(collar, 0);  // no abutment mesh
  }
  {
    // A tooth with a single SCALE scales all three axes; two of three axis keys scale nothing.
    for (const bool single : {true, false}) {
      auto tooth = FileImplant("implant source.stl");
      tooth->SetType(_TOOTH);
      CXml store;
      tooth->SaveToXML(&store, kPrefix);
      for (const char* key : {"SCALE_X", "SCALE_Y", "SCALE_Z"}) {
        CXml::DeleteNode(store.FindTag((kPrefix + key).toUtf8().constData()));
      }
      if (single) {
        store.SetDoubleData(kPrefix + "SCALE", 1.5);
      } else {
        store.SetDoubleData(kPrefix + "SCALE_X", 1.5);
        store.SetDoubleData(kPrefix + "SCALE_Y", 1.5);
      }
      TImplant loaded;
      loaded.LoadFromXML(&store, kPrefix);
      double scale[3];
      loaded.GetScale(scale);
      const double expected = single ? 1.5 : 1.0;
      ExpectNear({scale[0], scale[1], scale[2]}, {expected, expected, expected});
    }
  }
  {
    // A parametric implant stored without a cone height gets 2.5 mm, and the abutment returns.
    auto implant = Place({10, 12, 6}, {0, 0, 1}, 24);
    implant->SetAbutmentHeight(2);
    CXml store;
    implant->SaveToXML(&store, kPrefix);
    CXml::DeleteNode(store.FindTag((kPrefix + "ABUTMENT_CONE_HEIGHT").toUtf8().constData()));
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    EXPECT_NEAR(loaded.GetAbutmentConeHeight(), implantmath::MmToModel(2.5), 1e-9);
    EXPECT_NE(loaded.GetAbutmentObject(), nullptr);
  }
  {
    // A texture that cannot be extracted is reported and the mesh still loads.
    auto implant = FileImplant("implant source.stl");
    CXml store;
    implant->SaveToXML(&store, kPrefix);
    CXml::DeleteNode(store.FindTag((kPrefix + "TextureFile").toUtf8().constData()));
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    ASSERT_FALSE(loaded.GetSTLFileName().isEmpty());
    EXPECT_EQ(CountMessages("Error loading texture " + loaded.GetSTLFileName() + ".jpg"), 1);
    EXPECT_TRUE(loaded.GetImplantMesh()->GetTextureFileName().isEmpty());
  }
  {
    // A mesh file gone before the save is reported; its name is still written.
    ASSERT_TRUE(QFile::copy(folder.filePath("analog.stl"), folder.filePath("gone.stl")));
    auto implant = FileImplant("gone.stl");
    ASSERT_TRUE(QFile::remove(folder.filePath("gone.stl")));
    CXml store;
    implant->SaveToXML(&store, kPrefix);
    EXPECT_EQ(CountMessages("Error saving Project. Can not read file: " + folder.filePath("gone.stl")), 1);
    EXPECT_TRUE(store.HasTag(kPrefix + "STLFileName"));
  }
  messages.Clear();
  {
    // The finished guide and the undercut helper never carry their voxels.
    for (const char* name : {"Surgical Guide (finished)", "Undercut_helper"}) {
      auto guide = FileImplant("analog.stl");
      guide->SetName(name);
      guide->GetImplantMesh()->SetShellVolume(SmallVolume());
      CXml store;
      guide->SaveToXML(&store, kPrefix);
      EXPECT_FALSE(store.HasTag(kPrefix + "VOLUME_DATA")) << name;
    }
  }
  EXPECT_TRUE(messages.Messages().empty());
}

// DATA and mask blocks shorter or longer than the dimensions say are reported and copied only
// as far as the buffer reaches; the rest of the voxels are 0.
TEST_F(ImplantProjectKeysTest, DamagedVolumeBlocksAreReportedAndNeverOverrun) {
  auto guide = FileImplant("analog.stl");
  guide->SetName("Guide");
  guide->GetImplantMesh()->SetShellVolume(SmallVolume());
  guide->GetVolumeExtras().protectionMask.assign(24, 7.0);
  CXml pristine;
  guide->SaveToXML(&pristine, kPrefix);
  QByteArray bytes;
  ASSERT_EQ(pristine.SaveToData(bytes), 1);

  struct Case {
    const char* what;
    int dataBytes;  // -1: the block is left out
    int maskBytes;
    const char* message;
  };
  const Case cases[] = {
      {"truncated data", 8 * 10 + 3, 8 * 24, "Error loading image data LENGTH"},
      {"data too long", 8 * 40, 8 * 24, "Error loading image data LENGTH"},
      {"no data", -1, 8 * 24, "Error loading image data: OBJECT_2::VOLUME_DATA::"},
      {"truncated mask", 8 * 24, 8 * 3, "Error loading protection mask"},
      {"mask too long", 8 * 24, 8 * 100, "Error loading protection mask"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    CXml store;
    ASSERT_EQ(store.LoadFromData(bytes), 0);
    const std::vector<double> filler(200, 7.0), values = [] {
      std::vector<double> v(200);
      for (int i = 0; i < 200; ++i) v[static_cast<size_t>(i)] = i + 0.25;
      return v;
    }();
    if (c.dataBytes < 0) {
      CXml::DeleteNode(store.FindTag((kPrefix + "VOLUME_DATA::DATA").toUtf8().constData()));
    } else {
      store.SetBinaryData(kPrefix + "VOLUME_DATA::DATA", reinterpret_cast<const char*>(values.data()),
                          c.dataBytes);
    }
    store.SetBinaryData(kPrefix + "offfset1_protection_mask",
                        reinterpret_cast<const char*>(filler.data()), c.maskBytes);
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    EXPECT_EQ(CountMessages(c.message), 1);
    vtkImageData* volume = loaded.GetImplantMesh()->GetShellVolume();
    ASSERT_NE(volume, nullptr);
    ASSERT_EQ(volume->GetNumberOfPoints(), 24);
    const auto* voxels = static_cast<const double*>(volume->GetScalarPointer());
    const int whole = c.dataBytes < 0 ? 0 : std::min(24, c.dataBytes / 8);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(voxels[i], i < whole ? i + 0.25 : 0.0) << i;
    const std::vector<double>& mask = loaded.GetVolumeExtras().protectionMask;
    ASSERT_EQ(mask.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(mask[static_cast<size_t>(i)], i < c.maskBytes / 8 ? 7.0 : 0.0);
  }

  // Dimensions that do not read leave the object without a volume.
  messages.Clear();
  CXml store;
  ASSERT_EQ(store.LoadFromData(bytes), 0);
  store.SetStringData(kPrefix + "VOLUME_DATA::DIMENSIONS", "4 3");
  TImplant loaded;
  loaded.LoadFromXML(&store, kPrefix);
  EXPECT_EQ(CountMessages("Error loading image data dims: OBJECT_2::VOLUME_DATA::"), 1);
  EXPECT_EQ(loaded.GetImplantMesh()->GetShellVolume(), nullptr);
}

// A tray's shell values come back only whole: a store that lacks one of them, or holds one that
// is no number, knows none (the tray step then shows the tool's start values, as for a tray saved
// before they were kept).
TEST_F(ImplantProjectKeysTest, ATraysShellValuesComeBackWholeOrNotAtAll) {
  auto tray = FileImplant("analog.stl");
  tray->SetName("Tray");
  tray->GetImplantMesh()->SetShellVolume(SmallVolume());
  tray->GetVolumeExtras().hasTrayValues = true;
  tray->GetVolumeExtras().trayValues = {{1.5, 2.5, 2.25}};
  CXml saved;
  tray->SaveToXML(&saved, kPrefix);
  QByteArray bytes;
  ASSERT_EQ(saved.SaveToData(bytes), 1);
  struct Case {
    const char* what;
    const char* key;    // null: the store as saved
    const char* value;  // null: the key is left out
    bool known;
  };
  const Case cases[] = {
      {"all three", nullptr, nullptr, true},
      {"no thickness", "tray_thickness", nullptr, false},
      {"no individual offset", "tray_individual_offset", nullptr, false},
      {"an offset that is no number", "tray_offset", "wide", false},
      {"an infinite offset", "tray_offset", "inf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CXml store;
    ASSERT_EQ(store.LoadFromData(bytes), 0);
    if (c.key && !c.value) CXml::DeleteNode(store.FindTag((kPrefix + c.key).toUtf8().constData()));
    if (c.key && c.value) store.SetStringData(kPrefix + c.key, c.value);
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    const TImplant::TVolumeExtras& extras = loaded.GetVolumeExtras();
    EXPECT_EQ(extras.hasTrayValues, c.known);
    if (c.known) {
      EXPECT_EQ(extras.trayValues[0], 1.5);
      EXPECT_EQ(extras.trayValues[1], 2.5);
      EXPECT_EQ(extras.trayValues[2], 2.25);
    }
    CXml again;
    loaded.SaveToXML(&again, kPrefix);
    EXPECT_EQ(again.HasTag(kPrefix + "tray_offset"), c.known) << "a tray without them writes none";
  }
}

// A block-out's outline comes back only as whole, finite points; anything else is reported and
// the block-out has none (a Delete then starts an empty outline).
TEST_F(ImplantProjectKeysTest, ABlockOutsOutlineComesBackOnlyAsWholePoints) {
  auto undercut = FileImplant("analog.stl");
  undercut->SetName("Tray Undercut");
  undercut->GetImplantMesh()->SetShellVolume(SmallVolume());
  CXml saved;
  undercut->SaveToXML(&saved, kPrefix);
  QByteArray bytes;
  ASSERT_EQ(saved.SaveToData(bytes), 1);
  const double coordinates[7] = {1, 2, 3, 4, 5, 6, std::numeric_limits<double>::infinity()};
  struct Case {
    const char* what;
    int bytes;
    bool known;
  };
  const Case cases[] = {
      {"two points", 48, true},
      {"a point and a half", 36, false},
      {"a point that is not finite", 56, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    CXml store;
    ASSERT_EQ(store.LoadFromData(bytes), 0);
    store.SetBinaryData(kPrefix + "outline_points", reinterpret_cast<const char*>(coordinates), c.bytes);
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    const std::vector<double>& outline = loaded.GetVolumeExtras().outline;
    EXPECT_EQ(outline.size(), c.known ? 6u : 0u);
    EXPECT_EQ(CountMessages("Error loading outline"), c.known ? 0 : 1);
    EXPECT_FALSE(loaded.GetVolumeExtras().outlineClosed) << "no closed flag stored";
  }
}

// Names that would leave the extraction folder are cut to their file name; names with nothing
// usable left are refused: the mesh fails the load, a part or texture is skipped.
TEST_F(ImplantProjectKeysTest, StoredNamesTouchNothingOutsideTheExtractionFolder) {
  const QString decs = AppDataFolder() + "tmp/decs/";
  const QString above = QDir(AppDataFolder()).absoluteFilePath("../");
  const double origin[3] = {10, 10, 6};
  struct Case {
    const char* mesh;
    const char* part;
    const char* texture;
    const char* meshInside;  // null: the load fails
    const char* partInside;  // null: no part
  };
  const Case cases[] = {
      {"../../outside.stl", "../../../p.stl", "../t.jpg", "outside.stl", "p.stldec"},
      {"..\\..\\win.stl", "..\\q.stl", "", "win.stl", "q.stldec"},
      {"sub/../../deep.stl", "..", "..", "deep.stl", nullptr},
      {"..", "", "", nullptr, nullptr},
      {"a/..", "a/.", "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    messages.Clear();
    CXml store;
    store.SetDoubleArrayData(kPrefix + "ORIGIN", origin, 3);
    store.SetStringData(kPrefix + "STLFileName", c.mesh);
    store.SetFileData(kPrefix + "STLFile", folder.filePath("implant source.stl"));
    store.SetStringData(kPrefix + "TextureFileName", c.texture);
    store.SetFileData(kPrefix + "TextureFile", folder.filePath("implant source.stl.jpg"));
    store.SetStringData(kPrefix + "AbutmentSTLFileName", c.part);
    store.SetFileData(kPrefix + "AbutmentSTLFile", folder.filePath("abut.stl"));
    TImplant loaded;
    if (!c.meshInside) {
      EXPECT_THROW(loaded.LoadFromXML(&store, kPrefix), std::runtime_error);
      EXPECT_EQ(CountMessages("Error loading object " + QString(c.mesh)), 1);
      EXPECT_TRUE(loaded.GetSTLFileName().isEmpty());
    } else {
      loaded.LoadFromXML(&store, kPrefix);
      EXPECT_EQ(loaded.GetSTLFileName(), decs + c.meshInside);
      EXPECT_TRUE(QFileInfo::exists(decs + c.meshInside));
      EXPECT_EQ(loaded.GetAbutmentSTLFile(), c.partInside ? decs + c.partInside : QString());
    }
    // Nothing landed beside or above the data folder.
    for (const char* file : {"outside.stl", "win.stl", "deep.stl", "p.stldec", "q.stldec"}) {
      EXPECT_FALSE(QFileInfo::exists(above + file)) << file;
      EXPECT_FALSE(QFileInfo::exists(AppDataFolder() + file)) << file;
      EXPECT_FALSE(QFileInfo::exists(AppDataFolder() + "tmp/" + file)) << file;
    }
  }
}

// A part's plain copy is named after its library file with one "dec" (the dialog's copies lie
// outside tmp/decs/): it is stored without the "dec" and read back with one, through any number
// of save, reopen and edit cycles, each cycle giving the same part mesh; names that older
// projects stored with one or two "dec" too many read back under the same single-"dec" name.
TEST_F(ImplantProjectKeysTest, PartFileNamesStayTheSameThroughSaveAndReopenCycles) {
  QTemporaryDir copies;  // where the library dialog puts its plain copies
  const QString guid = "2c86aaa2-a7aa-49f8-8829-eecb2a214dba.stl";
  ASSERT_TRUE(QFile::copy(folder.filePath("analog.stl"), copies.filePath(guid + "dec")));
  ASSERT_TRUE(QFile::copy(folder.filePath("abut.stl"), copies.filePath("abutment.stldec")));
  const QByteArray analogBytes = Bytes(folder.filePath("analog.stl"));
  const QByteArray abutmentBytes = Bytes(folder.filePath("abut.stl"));

  std::unique_ptr<TImplant> implant = FileImplant("implant source.stl");
  implant->SetAbutmentSTLFile(copies.filePath("abutment.stldec"));
  implant->SetPartSTLFile(TImplant::kAnalog, copies.filePath(guid + "dec"));
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE(cycle);
    CXml store;
    implant->SaveToXML(&store, kPrefix);
    QString analogName, abutmentName;
    store.GetStringData(kPrefix + "ModelAnalogSTLFileName", analogName);
    store.GetStringData(kPrefix + "AbutmentSTLFileName", abutmentName);
    EXPECT_EQ(analogName, guid);
    EXPECT_EQ(abutmentName, "abutment.stl");
    QByteArray bytes;
    ASSERT_EQ(store.SaveToData(bytes), 1);
    CXml reopened;
    ASSERT_EQ(reopened.LoadFromData(bytes), 0);
    auto loaded = std::make_unique<TImplant>();
    loaded->LoadFromXML(&reopened, kPrefix);
    const QString decs = AppDataFolder() + "tmp/decs/";
    EXPECT_EQ(loaded->GetPartSTLFile(TImplant::kAnalog), decs + guid + "dec");
    EXPECT_EQ(loaded->GetAbutmentSTLFile(), decs + "abutment.stldec");
    EXPECT_EQ(Bytes(loaded->GetPartSTLFile(TImplant::kAnalog)), analogBytes);
    EXPECT_EQ(Bytes(loaded->GetAbutmentSTLFile()), abutmentBytes);
    EXPECT_NE(loaded->GetPart(TImplant::kAnalog), nullptr);
    EXPECT_NE(loaded->GetAbutmentObject(), nullptr);
    // An edit hands the reopened part to the dialog, which makes its plain copy under the same
    // name in its own folder: the next cycle starts from that copy.
    const QString edited = copies.filePath(QFileInfo(loaded->GetPartSTLFile(TImplant::kAnalog)).fileName());
    QFile::remove(edited);
    ASSERT_TRUE(QFile::copy(loaded->GetPartSTLFile(TImplant::kAnalog), edited));
    loaded->SetPartSTLFile(TImplant::kAnalog, edited);
    implant = std::move(loaded);
  }

  const struct {
    const char* stored;
    const char* extracted;
  } olderNames[] = {{"g.stl", "g.stldec"}, {"g.stldec", "g.stldec"}, {"g.stldecdec", "g.stldec"}};
  for (const auto& c : olderNames) {
    SCOPED_TRACE(c.stored);
    CXml store;
    const double origin[3] = {10, 10, 6};
    store.SetDoubleArrayData(kPrefix + "ORIGIN", origin, 3);
    store.SetStringData(kPrefix + "STLFileName", "implant.stl");
    store.SetFileData(kPrefix + "STLFile", folder.filePath("implant source.stl"));
    store.SetStringData(kPrefix + "ModelAnalogSTLFileName", c.stored);
    store.SetFileData(kPrefix + "ModelAnalogSTLFile", folder.filePath("analog.stl"));
    store.SetIntData(kPrefix + "ModelAnalogVisibility", 1);
    TImplant loaded;
    loaded.LoadFromXML(&store, kPrefix);
    EXPECT_EQ(loaded.GetPartSTLFile(TImplant::kAnalog), AppDataFolder() + "tmp/decs/" + c.extracted);
    EXPECT_EQ(Bytes(loaded.GetPartSTLFile(TImplant::kAnalog)), analogBytes);
    CXml again;
    loaded.SaveToXML(&again, kPrefix);
    QString name;
    again.GetStringData(kPrefix + "ModelAnalogSTLFileName", name);
    EXPECT_EQ(name, "g.stl");
  }
}

// The secondary abutment, the healing cap and the scan abutment come back in the colours they
// were saved with, their meshes drawn in them; a project stored without those colours gives the
// parts the default colour, as it always did.
TEST_F(ImplantProjectKeysTest, PartColoursComeBackFromTheProject) {
  const struct {
    int slot;
    const char* key;
    QColor colour;
  } parts[] = {
      {TImplant::kSecondaryAbutment, "SecondaryAbutmentColor::", QColor(0, 255, 0)},
      {TImplant::kHealingCap, "SecondaryScanAbutmentColor::", QColor(20, 40, 200)},
      {TImplant::kScanAbutment, "ScanAbutmentColor::", QColor(250, 10, 120)},
  };
  std::unique_ptr<TImplant> implant = FileImplant("implant source.stl");
  implant->SetAbutmentSTLFile(folder.filePath("abut.stl"));
  for (const auto& part : parts) {
    implant->SetPartColor(part.slot, part.colour);
    implant->SetPartSTLFile(part.slot, folder.filePath("analog.stl"));
  }
  CXml store;
  implant->SaveToXML(&store, kPrefix);
  const QColor defaultColour = TImplant().GetPartColor(TImplant::kHealingCap);
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "stored without the colours" : "stored with the colours");
    CXml copy;
    copy.CopyFrom(store);
    for (const auto& part : parts) {
      if (older) CXml::DeleteNode(copy.FindTag((kPrefix + part.key).chopped(2).toUtf8().constData()));
    }
    TImplant loaded;
    loaded.LoadFromXML(&copy, kPrefix);
    for (const auto& part : parts) {
      SCOPED_TRACE(part.key);
      const QColor expected = older ? defaultColour : part.colour;
      EXPECT_EQ(loaded.GetPartColor(part.slot), expected);
      ASSERT_NE(loaded.GetPart(part.slot), nullptr);
      // The mesh keeps its colour as fractions of 1: a channel may come back one lower.
      const QColor shown = loaded.GetPart(part.slot)->GetColor();
      EXPECT_LE(std::abs(shown.red() - expected.red()), 1);
      EXPECT_LE(std::abs(shown.green() - expected.green()), 1);
      EXPECT_LE(std::abs(shown.blue() - expected.blue()), 1);
    }
  }
}

// The snapshots: one taken as the implant is deleted brings it back hidden and deleted, a later
// one brings back its pose; without a mesh the ring still advances.
TEST_F(ImplantProjectKeysTest, UndoSnapshotsRestoreThePoseAndTheDeletion) {
  TImplant empty;
  const int before = empty.GetUndoIndex();
  EXPECT_EQ(empty.SaveUndoState(0), -1);
  EXPECT_EQ(empty.GetUndoIndex(), (before + 1) % TUndoObject::kUndoRingSize);

  auto implant = Place({10, 12, 6}, {0, 0, 1}, 24);
  const int deletion = implant->SaveUndoState(1);
  ASSERT_GE(deletion, 0);
  const int placed = implant->SaveUndoState(0);
  ASSERT_GE(placed, 0);
  const Vec moved = {20, 5, 9};
  implant->SetPosition(moved.data());
  implant->SetMeshOpacity(40);

  EXPECT_EQ(implant->RestoreUndoState(placed), 1);
  ExpectNear(Origin(*implant), {10, 12, 6});
  EXPECT_EQ(implant->GetMeshOpacity(), 100);
  EXPECT_EQ(implant->IsVisible(), 1);
  EXPECT_EQ(implant->IsDeleted(), 0);

  EXPECT_EQ(implant->RestoreUndoState(deletion), 1);
  EXPECT_EQ(implant->IsVisible(), 0);
  EXPECT_NE(implant->IsDeleted(), 0);
}

// A surface object's registration is relative to where its import put the file.  One saved before
// files were read in patient millimetres (no REGISTRATION_FRAME key) was made against an import
// o / h further along, and reads back carried by that step, so that applying it to a scan imported
// now moves the scan where it moved it then.  One saved now, an identity and an implant's read back
// as they were; the object itself reopens where it stood in every case.
TEST_F(ImplantProjectKeysTest, ASurfaceRegistrationFromBeforePatientMillimetreFilesIsCarriedOver) {
  const double offset[3] = {10, -20, 30};
  volume.Get()->SetOffset(offset);
  const double h = volume.Get()->GetMinSpacing();
  vtkNew<vtkMatrix4x4> moved;  // a turn about z and a shift
  moved->SetElement(0, 0, 0.8);
  moved->SetElement(0, 1, -0.6);
  moved->SetElement(1, 0, 0.6);
  moved->SetElement(1, 1, 0.8);
  moved->SetElement(0, 3, 4.5);
  moved->SetElement(2, 3, -2.0);
  vtkNew<vtkMatrix4x4> importInverse;
  importInverse->SetElement(1, 3, -7.0);
  vtkNew<vtkMatrix4x4> identity;

  const struct {
    const char* what;
    int implantType;
    vtkMatrix4x4* registration;
    bool older;
    bool carried;
  } cases[] = {
      {"older surface", 1, moved, true, true},
      {"surface saved now", 1, moved, false, false},
      {"older surface never matched", 1, identity, true, false},
      {"older implant", 0, moved, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto object = std::make_unique<TImplant>();
    object->SetImplantType(c.implantType);
    // As the planner's surface import places a file: no vectors.
    ASSERT_EQ(object->SetSTLFileName(folder.filePath("analog.stl")), 1);
    object->SetImplantOrientation(nullptr, nullptr, nullptr, -1.0);
    ASSERT_NE(object->GetImplantMesh(), nullptr);
    object->SetRegistrationMatrices(c.registration, importInverse);
    CXml store;
    object->SaveToXML(&store, kPrefix);
    ASSERT_TRUE(store.HasTag(kPrefix + "REGISTRATION_FRAME"));
    if (c.older) CXml::DeleteNode(store.FindTag((kPrefix + "REGISTRATION_FRAME").toUtf8().constData()));

    TImplant back;
    back.LoadFromXML(&store, kPrefix);
    // The object itself reopens where it stood, by its stored placement.
    ExpectNear(Origin(back), Origin(*object), 1e-9);
    // The step from then to now: T(o / h) on the right of both.
    vtkNew<vtkMatrix4x4> step;
    for (int a = 0; a < 3; ++a) step->SetElement(a, 3, c.carried ? offset[a] / h : 0.0);
    vtkNew<vtkMatrix4x4> registration, inverse;
    vtkMatrix4x4::Multiply4x4(c.registration, step, registration);
    vtkMatrix4x4::Multiply4x4(importInverse, step, inverse);
    for (int i = 0; i < 16; ++i) {
      EXPECT_NEAR(back.GetRegistrationMatrix()->GetElement(i / 4, i % 4), registration->GetElement(i / 4, i % 4), 1e-12) << i;
      EXPECT_NEAR(back.GetRegistrationMatrixInverse()->GetElement(i / 4, i % 4), inverse->GetElement(i / 4, i % 4), 1e-12) << i;
    }
  }
}

}  // namespace
