// The library database over catalogues written with the program's own store writer: empty and
// absent libraries, values of entries the catalogues do not hold, the number texts, the refusals
// of RemoveCollection and the empty database file.

#include "CXml.h"
#include "TSTLLibraryDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Texts = TSTLLibraryDatabase::Texts;

// One collection: manufacturer "M" with model "Mo" and implant "I" (colour 5, height 1.5), which
// references the abutment size "S" of company "C" (type "T").
void WriteCollection(const QString& folder) {
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::string size = TGuid::Create().ToText();
  CXml implants;
  implants.SetStringData("NAME", "M");
  implants.SetIntData("MODELS::MODELS_COUNT", 1);
  implants.SetStringData("MODELS::MODELS_0::NAME", "Mo");
  implants.SetIntData("MODELS::MODELS_0::IMPLANTS::IMPLANTS_COUNT", 1);
  const char* i = "MODELS::MODELS_0::IMPLANTS::IMPLANTS_0::";
  implants.SetStringData((std::string(i) + "NAME").c_str(), "I");
  implants.SetStringData((std::string(i) + "GUID").c_str(), TGuid::Create().ToText().c_str());
  implants.SetIntData((std::string(i) + "COLOR").c_str(), 5);
  implants.SetDoubleData((std::string(i) + "CONNECTOR_HEIGHT").c_str(), 1.5);
  implants.SetIntData((std::string(i) + "ABREF::ABREF_COUNT").c_str(), 1);
  implants.SetStringData((std::string(i) + "ABREF::ABREF_0").c_str(), size.c_str());
  ASSERT_EQ(implants.SaveToFile(folder + "/implant_manufacturers.cxml"), 1);
  CXml abutments;
  abutments.SetIntData("COMPANIES::COMPANIES_COUNT", 1);
  abutments.SetStringData("COMPANIES::COMPANIES_0::NAME", "C");
  abutments.SetIntData("COMPANIES::COMPANIES_0::ABUTMENTS::ABUTMENTS_COUNT", 1);
  const char* t = "COMPANIES::COMPANIES_0::ABUTMENTS::ABUTMENTS_0::";
  abutments.SetStringData((std::string(t) + "NAME").c_str(), "T");
  abutments.SetIntData((std::string(t) + "SIZES::SIZES_COUNT").c_str(), 1);
  abutments.SetStringData((std::string(t) + "SIZES::SIZES_0::NAME").c_str(), "S");
  abutments.SetStringData((std::string(t) + "SIZES::SIZES_0::GUID").c_str(), size.c_str());
  abutments.SetIntData((std::string(t) + "SIZES::SIZES_0::COLOR").c_str(), 9);
  ASSERT_EQ(abutments.SaveToFile(folder + "/abutment_manufacturers.cxml"), 1);
}

TEST(LibraryDatabase, AnEmptyOrAbsentLibraryAnswersNothing) {
  for (const QString& folder : {QString(), QString("/nonexistent/stldb")}) {
    TSTLLibraryDatabase db;
    db.Open(folder);
    Texts out = {"kept"};
    EXPECT_EQ(db.GetManufacturers(out), 1);
    EXPECT_EQ(db.GetModels("M", out), 1);
    EXPECT_EQ(db.GetAbutmentCompanies("M", "Mo", "I", out), 1);
    QStringList names;
    EXPECT_EQ(db.CollectionNames(names), 0);
  }
}

TEST(LibraryDatabase, QueriesAppendAndMissingEntriesGiveANewGuidAndZeros) {
  QTemporaryDir dir;
  WriteCollection(dir.filePath("Lib"));
  TSTLLibraryDatabase db;
  db.Open(dir.path());
  Texts out = {"first"};
  EXPECT_EQ(db.GetManufacturers(out), 2);
  EXPECT_EQ(out, (Texts{"first", "M"}));
  out.clear();
  EXPECT_EQ(db.GetImplantColor("M", "Mo", "I", out), 1);
  EXPECT_EQ(db.GetImplantConnectorHeight("M", "Mo", "I", out), 2);
  EXPECT_EQ(db.GetImplantColor("M", "Mo", "absent", out), 3);
  EXPECT_EQ(out, (Texts{"5", "1.5", "0"}));
  // The empty manufacturer text gives nothing; other misses give one element.
  out.clear();
  EXPECT_EQ(db.GetImplantColor("", "Mo", "I", out), 0);
  EXPECT_EQ(db.GetAbutmentFile("", "Mo", "I", "C", "T", "S", out), 0);
  EXPECT_EQ(db.GetAbutmentColor("M", "Mo", "I", "C", "T", "S", out), 1);
  EXPECT_EQ(db.GetAbutmentColor("M", "Mo", "I", "C", "T", "absent", out), 2);
  EXPECT_EQ(out, (Texts{"9", "0"}));
  // A found size names its file under the company; a missing one a new GUID each time.
  out.clear();
  db.GetAbutmentFile("M", "Mo", "I", "C", "T", "S", out);
  db.GetAbutmentFile("M", "Mo", "I", "C", "T", "S", out);
  db.GetAbutmentFile("M", "Mo", "I", "C", "T", "absent", out);
  db.GetAbutmentFile("M", "Mo", "I", "C", "T", "absent", out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], out[1]);
  const std::string prefix = dir.path().toStdString() + "/C/primary_abutment/";
  for (const std::string& path : out) {
    EXPECT_EQ(path.rfind(prefix, 0), 0u) << path;
    EXPECT_EQ(path.size(), prefix.size() + 36 + 4) << path;
  }
  EXPECT_NE(out[2], out[3]);
  EXPECT_NE(out[0], out[2]);
  out.clear();
  EXPECT_EQ(db.GetScanAbutmentColor("C", "absent", out), 1);
  EXPECT_EQ(db.GetScanAbutmentConnectorHeight("nobody", "absent", out), 2);
  EXPECT_EQ(out, (Texts{"0", "0"}));
  QStringList names;
  EXPECT_EQ(db.CollectionNames(names), 1);
  EXPECT_EQ(names, QStringList{"Lib"});
}

TEST(LibraryDatabase, CountsReadNoFurtherThanTheEntriesTheListHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Lib")));
  CXml implants;
  implants.SetStringData("NAME", "M");
  implants.SetIntData("MODELS::MODELS_COUNT", 2000000000);  // a damaged count: must not loop that long
  implants.SetStringData("MODELS::MODELS_0::NAME", "first");
  implants.SetStringData("MODELS::MODELS_2::NAME", "beyond the gap");
  implants.SetIntData("MODELS::MODELS_0::IMPLANTS::IMPLANTS_COUNT", -3);
  implants.SetStringData("MODELS::MODELS_0::IMPLANTS::IMPLANTS_0::NAME", "not counted");
  ASSERT_EQ(implants.SaveToFile(dir.filePath("Lib/implant_manufacturers.cxml")), 1);
  TSTLLibraryDatabase db;
  db.Open(dir.path());
  Texts models, names;
  db.GetModels("M", models);
  // Three names on the level (the count, MODELS_0, MODELS_2): entries 0 to 2 are looked for.
  EXPECT_EQ(models, (Texts{"beyond the gap", "first"}));
  EXPECT_EQ(db.GetImplants("M", "first", names), 0);
}

TEST(LibraryDatabase, NumbersAreGeneralFormatWithSixDigitsInAnyLocale) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"}, {1.5, "1.5"}, {1.23456789, "1.23457"}, {1234567, "1.23457e+06"}, {1e-5, "1e-05"},
      {-2.25, "-2.25"}, {100000, "100000"}, {0.0001, "0.0001"}};
  for (const auto& c : cases) EXPECT_EQ(TSTLLibraryDatabase::NumberText(c.first), c.second) << c.first;
}

TEST(LibraryDatabase, RemoveCollectionRemovesOnlyAFolderInsideTheLibrary) {
  QTemporaryDir dir;
  const QString library = dir.filePath("stldb");
  WriteCollection(library + "/Lib");
  WriteCollection(dir.filePath("outside"));
  ASSERT_TRUE(QFile::link(dir.filePath("outside"), library + "/Link"));
  QFile plain(library + "/file");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  TSTLLibraryDatabase db;
  EXPECT_FALSE(db.RemoveCollection("Lib"));  // not opened: no library folder
  db.Open(library);
  for (const QString& name : {QString(), QString("."), QString(".."), QString("../outside"), QString("Lib/"),
                              QString("a\\b"), QString("missing"), QString("file"), QString("Link")}) {
    EXPECT_FALSE(db.RemoveCollection(name)) << name.toStdString();
  }
  EXPECT_TRUE(QFile::exists(dir.filePath("outside/implant_manufacturers.cxml")));
  EXPECT_TRUE(QFile::exists(library + "/Lib/implant_manufacturers.cxml"));
  EXPECT_TRUE(db.RemoveCollection("Lib"));
  EXPECT_FALSE(QDir(library + "/Lib").exists());
  EXPECT_TRUE(QDir(library).exists());
}

TEST(LibraryDatabase, CreateEmptyWritesTheEmptyStructureAsAStore) {
  QTemporaryDir dir;
  TSTLLibraryDatabase db;
  EXPECT_FALSE(db.CreateEmpty());  // no library folder to write into
  db.Open(dir.path());
  ASSERT_TRUE(db.CreateEmpty());
  CXml store;
  ASSERT_EQ(store.LoadFromFile(dir.filePath("stllibrary.xml")), 0);
  const CXml* first = store.FirstChild();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "DATABASE::LEN");
  const char* data = nullptr;
  ASSERT_EQ(store.GetRawData("DATABASE", data), 0);
  EXPECT_EQ(std::to_string(std::strlen(data)), first->Value());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QByteArray(data)));
  EXPECT_EQ(doc.doctype().name(), "stllibrary");
  const QDomElement library = doc.documentElement();
  EXPECT_EQ(library.tagName(), "Library");
  EXPECT_FALSE(library.firstChildElement("AbutmentLibrary").firstChildElement("ABUTMENT_RECORDS").isNull());
  EXPECT_EQ(library.firstChildElement("STLLibrary").childNodes().size(), 20);
}

}  // namespace
