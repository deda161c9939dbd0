#pragma once
// A small implant STL library written on disk for the library dialog's tests (and the planner's
// tests of its library access): catalogues through the program's own store writer, stored STL
// files at their library paths.

#include "CXml.h"
#include "GlobalSettings.h"
#include "ScaleToScreen.h"
#include "TGuid.h"
#include "TSTLWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <zlib.h>

#include <map>
#include <memory>
#include <string>

namespace vltest {

// The library: manufacturer "Alpha Implants" with the models "RP__Straight" (three sizes) and
// "Narrow" (3.7 and 3.75, one entry without a stored file), "Beta Dental" with one model without
// implants; the company "Alpha Implants" offers the abutment type "Straight" with the size
// "GH 1", a scan abutment, a secondary abutment, a healing cap and an analogue, all referenced
// by the RP__Straight implants.  Stored STL files are written for every entry but "NoFile", the
// implant files as zlib streams like downloaded ones.
struct StlLibraryFixture {
  QString root;  // <data folder>/stldb
  std::map<std::string, std::string> guid;

  std::string Guid(const std::string& name) {
    auto it = guid.find(name);
    if (it == guid.end()) it = guid.emplace(name, TGuid::Create().ToText()).first;
    return it->second;
  }

  static QByteArray Stl(const QByteArray& name) { return "solid " + name + "\nendsolid " + name + "\n"; }

  void Store(const QString& owner, const char* kind, const std::string& id, const QByteArray& bytes) {
    const QString folder = root + "/" + owner + "/" + kind;
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(vltest::WriteFileBytes(folder + "/" + QString::fromStdString(id) + ".stl", bytes));
  }

  static QByteArray Deflate(const QByteArray& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
             uLong(bytes.size()));
    out.resize(int(size));
    return out;
  }

  void Write() {
    const QString alpha = root + "/Alpha Implants";
    ASSERT_TRUE(QDir().mkpath(alpha));
    CXml implants;
    implants.SetStringData("NAME", "Alpha Implants");
    implants.SetIntData("MODELS::MODELS_COUNT", 2);
    const auto implant = [&](int model, int index, const char* name, bool stored) {
      const QString p = QString("MODELS::MODELS_%1::IMPLANTS::IMPLANTS_%2::").arg(model).arg(index);
      implants.SetStringData(p + "NAME", name);
      implants.SetStringData(p + "GUID", QString::fromStdString(Guid(name)));
      implants.SetIntData(p + "COLOR", 0x102030);
      implants.SetDoubleData(p + "CONNECTOR_HEIGHT", 1.5);
      implants.SetStringData(p + "SLEEVE_STRING", QString("Sleeve ") + name);
      implants.SetStringData(p + "GUIDE_STRING", QString("Guide ") + name);
      implants.SetIntData(p + "ABREF::ABREF_COUNT", 1);
      implants.SetStringData(p + "ABREF::ABREF_0", QString::fromStdString(Guid("GH 1")));
      implants.SetIntData(p + "SCREF::SCREF_COUNT", 1);
      implants.SetStringData(p + "SCREF::SCREF_0", QString::fromStdString(Guid("Scan A")));
      implants.SetIntData(p + "IAREF::IAREF_COUNT", 1);
      implants.SetStringData(p + "IAREF::IAREF_0", QString::fromStdString(Guid("Ana A")));
      if (stored) Store("Alpha Implants", "implant", Guid(name), Deflate(Stl(name)));
    };
    implants.SetStringData("MODELS::MODELS_0::NAME", "RP__Straight");
    implants.SetIntData("MODELS::MODELS_0::IMPLANTS::IMPLANTS_COUNT", 3);
    implant(0, 0, "3.5 x 8 mm", true);
    implant(0, 1, "3.5 x 10 mm", true);
    implant(0, 2, "4.1 x 10 mm", true);
    implants.SetStringData("MODELS::MODELS_1::NAME", "Narrow");
    implants.SetIntData("MODELS::MODELS_1::IMPLANTS::IMPLANTS_COUNT", 3);
    implant(1, 0, "3.7 x 9 mm", true);
    implant(1, 1, "3.75 x 9 mm", true);
    implant(1, 2, "NoFile", false);
    ASSERT_EQ(implants.SaveToFile(alpha + "/implant_manufacturers.cxml"), 1);

    CXml abutments;
    abutments.SetIntData("COMPANIES::COMPANIES_COUNT", 1);
    const QString c = "COMPANIES::COMPANIES_0::";
    abutments.SetStringData(c + "NAME", "Alpha Implants");
    abutments.SetIntData(c + "ABUTMENTS::ABUTMENTS_COUNT", 1);
    const QString t = c + "ABUTMENTS::ABUTMENTS_0::";
    abutments.SetStringData(t + "NAME", "Straight");
    abutments.SetIntData(t + "SIZES::SIZES_COUNT", 1);
    const QString s = t + "SIZES::SIZES_0::";
    abutments.SetStringData(s + "NAME", "GH 1");
    abutments.SetStringData(s + "GUID", QString::fromStdString(Guid("GH 1")));
    abutments.SetIntData(s + "COLOR", 255);
    abutments.SetDoubleData(s + "ANGLE", 15);
    abutments.SetDoubleData(s + "CONNECTOR_HEIGHT", 2);
    abutments.SetDoubleData(s + "ROTATION_Z", 30);
    abutments.SetIntData(s + "SCABREF::SCABREF_COUNT", 1);
    abutments.SetStringData(s + "SCABREF::SCABREF_0", QString::fromStdString(Guid("Sec A")));
    abutments.SetIntData(s + "SCREF::SCREF_COUNT", 1);
    abutments.SetStringData(s + "SCREF::SCREF_0", QString::fromStdString(Guid("Heal A")));
    const auto component = [&](const char* list, const char* name, const char* kind) {
      const QString l = c + list + "::" + list + "_0::";
      abutments.SetIntData(c + list + "::" + list + "_COUNT", 1);
      abutments.SetStringData(l + "NAME", name);
      abutments.SetStringData(l + "GUID", QString::fromStdString(Guid(name)));
      abutments.SetIntData(l + "COLOR", 7);
      abutments.SetDoubleData(l + "CONNECTOR_HEIGHT", 0.5);
      Store("Alpha Implants", kind, Guid(name), Stl(name));
    };
    component("PRSCOBJ", "Scan A", "primary_scanabutment");
    component("SCABOBJ", "Sec A", "secondary_abutment");
    component("SCSCOBJ", "Heal A", "secondary_scanabutment");
    component("IMPLANT_ANALOG", "Ana A", "implant_analog");
    Store("Alpha Implants", "primary_abutment", Guid("GH 1"), Stl("GH 1"));
    ASSERT_EQ(abutments.SaveToFile(alpha + "/abutment_manufacturers.cxml"), 1);

    const QString beta = root + "/Beta Dental";
    ASSERT_TRUE(QDir().mkpath(beta));
    CXml betaImplants;
    betaImplants.SetStringData("NAME", "Beta Dental");
    betaImplants.SetIntData("MODELS::MODELS_COUNT", 0);
    ASSERT_EQ(betaImplants.SaveToFile(beta + "/implant_manufacturers.cxml"), 1);
  }
};

// A test over that library, written below a fresh data folder (`dataFolder` below the temporary
// folder, empty: the folder itself), with the settings open and a 1920 x 1080 screen.
class StlLibraryTest : public ::testing::Test {
 protected:
  explicit StlLibraryTest(QString dataFolder = {}) : dataFolder_(std::move(dataFolder)) {}
  void SetUp() override {
    vltest::App();
    ASSERT_TRUE(dir.isValid());
    folder = std::make_unique<vltest::DataFolderOverride>(dataFolder_.isEmpty() ? dir.path() : dir.filePath(dataFolder_));
    GlobalSettingsOpen();
    library.root = TSTLWidget::LibraryRootFolder() + "/stldb";
    library.Write();
    SetPrimaryScreenSizeOverride(QSize(1920, 1080));
  }
  void TearDown() override {
    SetPrimaryScreenSizeOverride(QSize());
    CloseGlobalSettings();
  }

  QTemporaryDir dir;
  std::unique_ptr<vltest::DataFolderOverride> folder;
  StlLibraryFixture library;

 private:
  QString dataFolder_;
};

}  // namespace vltest
