// The library database's look-ups by stored file name, its abutment records and record values,
// and the renames, over two collections written with the program's own store writer.

#include "CXml.h"
#include "TSTLLibraryDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Texts = TSTLLibraryDatabase::Texts;

// Collection "A": manufacturer "Alpha" with the models "Wide" (4.1 x 10 mm, 4.1 x 12 mm,
// 5.0 x 10 mm) and "Narrow" (3.5 x 10 mm, and "NoGuid" without a GUID), the company "CoA" with
// the abutment types "Straight" (GH 1, GH 2) and "Angled" (GH 1).  Collection "B": manufacturer
// "Beta" with a model "Wide" whose implant "4.1 x 10 mm" has the same GUID as Alpha's "5.0 x 10
// mm", and the company "CoB" with "Straight" (GH 1).  Narrow's 3.5 references CoA's Straight GH 1
// and CoB's Straight GH 1; Wide's 4.1 x 10 references CoA's Straight GH 2.
class LibraryRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"i41x10", "i41x12", "i50x10", "i35", "aStraight1", "aStraight2", "aAngled1", "bStraight1"})
      guid[name] = TGuid::Create().ToText();
    WriteImplants("A", "Alpha",
                  {{"Wide", {{"4.1 x 10 mm", guid["i41x10"], {guid["aStraight2"]}},
                             {"4.1 x 12 mm", guid["i41x12"], {}},
                             {"5.0 x 10 mm", guid["i50x10"], {}}}},
                   {"Narrow", {{"3.5 x 10 mm", guid["i35"], {guid["aStraight1"], guid["bStraight1"]}},
                               {"NoGuid", "", {}}}}});
    WriteAbutments("A", "CoA", {{"Straight", {{"GH 1", guid["aStraight1"]}, {"GH 2", guid["aStraight2"]}}},
                                {"Angled", {{"GH 1", guid["aAngled1"]}}}});
    WriteImplants("B", "Beta", {{"Wide", {{"4.1 x 10 mm", guid["i50x10"], {}}}}});
    WriteAbutments("B", "CoB", {{"Straight", {{"GH 1", guid["bStraight1"]}}}});
    db.Open(dir.path());
  }

  struct Implant {
    std::string name, guid;
    std::vector<std::string> abRef;
  };
  struct Model {
    std::string name;
    std::vector<Implant> implants;
  };
  struct Type {
    std::string name;
    std::vector<std::pair<std::string, std::string>> sizes;  // name, GUID
  };

  static std::string At(const std::string& list, size_t i) { return list + "::" + list + "_" + std::to_string(i) + "::"; }

  void WriteImplants(const QString& collection, const std::string& maker, const std::vector<Model>& models) {
    ASSERT_TRUE(QDir().mkpath(dir.filePath(collection)));
    CXml store;
    store.SetStringData("NAME", maker.c_str());
    store.SetIntData("MODELS::MODELS_COUNT", int(models.size()));
    for (size_t m = 0; m < models.size(); ++m) {
      const std::string mp = At("MODELS", m);
      store.SetStringData((mp + "NAME").c_str(), models[m].name.c_str());
      store.SetIntData((mp + "IMPLANTS::IMPLANTS_COUNT").c_str(), int(models[m].implants.size()));
      for (size_t i = 0; i < models[m].implants.size(); ++i) {
        const Implant& implant = models[m].implants[i];
        const std::string ip = mp + At("IMPLANTS", i);
        store.SetStringData((ip + "NAME").c_str(), implant.name.c_str());
        if (!implant.guid.empty()) store.SetStringData((ip + "GUID").c_str(), implant.guid.c_str());
        store.SetIntData((ip + "ABREF::ABREF_COUNT").c_str(), int(implant.abRef.size()));
        for (size_t r = 0; r < implant.abRef.size(); ++r)
          store.SetStringData((ip + "ABREF::ABREF_" + std::to_string(r)).c_str(), implant.abRef[r].c_str());
      }
    }
    ASSERT_EQ(store.SaveToFile(dir.filePath(collection + "/implant_manufacturers.cxml")), 1);
  }

  void WriteAbutments(const QString& collection, const std::string& company, const std::vector<Type>& types) {
    CXml store;
    store.SetIntData("COMPANIES::COMPANIES_COUNT", 1);
    const std::string cp = At("COMPANIES", 0);
    store.SetStringData((cp + "NAME").c_str(), company.c_str());
    store.SetIntData((cp + "ABUTMENTS::ABUTMENTS_COUNT").c_str(), int(types.size()));
    for (size_t t = 0; t < types.size(); ++t) {
      const std::string tp = cp + At("ABUTMENTS", t);
      store.SetStringData((tp + "NAME").c_str(), types[t].name.c_str());
      store.SetIntData((tp + "SIZES::SIZES_COUNT").c_str(), int(types[t].sizes.size()));
      for (size_t s = 0; s < types[t].sizes.size(); ++s) {
        const std::string sp = tp + At("SIZES", s);
        store.SetStringData((sp + "NAME").c_str(), types[t].sizes[s].first.c_str());
        store.SetStringData((sp + "GUID").c_str(), types[t].sizes[s].second.c_str());
      }
    }
    ASSERT_EQ(store.SaveToFile(dir.filePath(collection + "/abutment_manufacturers.cxml")), 1);
  }

  static std::string Upper(std::string text) {
    for (char& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return text;
  }

  QTemporaryDir dir;
  std::map<std::string, std::string> guid;
  TSTLLibraryDatabase db;
};

TEST_F(LibraryRecords, StoredFileNamesLeadToTheirEntries) {
  struct Case {
    std::string fileName;
    int matches;
    TSTLLibraryDatabase::ImplantFileRecord record;
  };
  const Case cases[] = {
      {guid["i41x12"] + ".stl", 1, {"Alpha", "Wide", "4.1", "4.1 x 12 mm"}},
      {Upper(guid["i35"]) + ".STL", 1, {"Alpha", "Narrow", "3.5", "3.5 x 10 mm"}},
      // The same file in both collections: the later entry (Beta sorts after Alpha) wins.
      {guid["i50x10"] + ".stl", 2, {"Beta", "Wide", "4.1", "4.1 x 10 mm"}},
      {guid["i41x12"], 0, {}},
      {guid["i41x12"] + ".stldec", 0, {}},
      {"00000000-0000-0000-0000-000000000000.stl", 0, {}},  // NoGuid has no stored file
      {guid["aStraight1"] + ".stl", 0, {}},                 // an abutment's file
      {"", 0, {}},
  };
  for (const Case& k : cases) {
    TSTLLibraryDatabase::ImplantFileRecord record{"stale", "stale", "stale", "stale"};
    EXPECT_EQ(db.FindImplantByFileName(k.fileName, record), k.matches) << k.fileName;
    EXPECT_EQ(record.manufacturer, k.record.manufacturer) << k.fileName;
    EXPECT_EQ(record.model, k.record.model) << k.fileName;
    EXPECT_EQ(record.diameter, k.record.diameter) << k.fileName;
    EXPECT_EQ(record.implant, k.record.implant) << k.fileName;
  }

  struct AbutmentCase {
    std::string fileName;
    int matches;
    TSTLLibraryDatabase::AbutmentFileRecord record;
  };
  const AbutmentCase abutments[] = {
      {guid["aAngled1"] + ".stl", 1, {"CoA", "Angled", "GH 1"}},
      {guid["bStraight1"] + ".stl", 1, {"CoB", "Straight", "GH 1"}},
      {guid["i35"] + ".stl", 0, {}},
  };
  for (const AbutmentCase& k : abutments) {
    TSTLLibraryDatabase::AbutmentFileRecord record{"stale", "stale", "stale"};
    EXPECT_EQ(db.FindAbutmentByFileName(k.fileName, record), k.matches) << k.fileName;
    EXPECT_EQ(record.company, k.record.company) << k.fileName;
    EXPECT_EQ(record.abutment, k.record.abutment) << k.fileName;
    EXPECT_EQ(record.size, k.record.size) << k.fileName;
  }
}

TEST_F(LibraryRecords, AbutmentRecordsAndRecordValues) {
  std::vector<TSTLLibraryDatabase::AbutmentRecord> records(1);
  EXPECT_EQ(db.FindAbutmentRecords("Straight", records), 4) << "appends";
  const std::string root = dir.path().toStdString();
  EXPECT_EQ(records[1], (TSTLLibraryDatabase::AbutmentRecord{"CoA", "Straight", "GH 1", guid["aStraight1"],
                                                             root + "/CoA/primary_abutment/" + guid["aStraight1"] + ".stl"}));
  EXPECT_EQ(records[2][2], "GH 2");
  EXPECT_EQ(records[3][0], "CoB");
  records.clear();
  EXPECT_EQ(db.FindAbutmentRecords("straight", records), 0) << "names match case-sensitively";

  struct Case {
    std::string tag;
    Texts keys, values, expected;
  };
  const Case cases[] = {
      {"MANUFACTURER", {}, {}, {"Alpha", "Beta"}},
      {"MODEL", {}, {}, {"Narrow", "Wide", "Wide"}},
      {"MODEL", {"MANUFACTURER"}, {"Beta"}, {"Wide"}},
      {"IMPLANT", {"MANUFACTURER", "MODEL"}, {"Alpha", "Narrow"}, {"3.5 x 10 mm", "NoGuid"}},
      {"IMPLANT", {"MODEL"}, {"Wide"}, {"4.1 x 10 mm", "4.1 x 12 mm", "5.0 x 10 mm", "4.1 x 10 mm"}},
      {"COMPANY", {}, {}, {"CoA", "CoB"}},
      {"ABUTMENT", {"COMPANY"}, {"CoA"}, {"Angled", "Straight"}},
      {"ABUTMENT_SIZE", {"COMPANY", "ABUTMENT"}, {"CoA", "Straight"}, {"GH 1", "GH 2"}},
      {"MODEL", {"COLOR"}, {"1"}, {}},                   // no such field
      {"MODEL", {"MANUFACTURER"}, {}, {}},                // keys without values
      {"FILENAME", {}, {}, {}},                           // no such kind
  };
  for (const Case& k : cases) {
    Texts out;
    EXPECT_EQ(db.GetRecordValues(k.tag, k.keys, k.values, out), int(k.expected.size())) << k.tag;
    EXPECT_EQ(out, k.expected) << k.tag;
  }
}

TEST_F(LibraryRecords, RenamesChangeOnlyTheNamedEntryAndKeepItsFiles) {
  Texts before;
  db.GetImplantFile("Alpha", "Narrow", "3.5 x 10 mm", before);
  db.GetAbutmentFile("Alpha", "Narrow", "3.5 x 10 mm", "CoA", "Straight", "GH 1", before);

  struct Case {
    const char* what;
    std::function<bool()> rename;
    bool renamed;
  };
  const Case cases[] = {
      {"an empty name", [&] { return db.RenameManufacturer("Alpha", ""); }, false},
      {"the same name", [&] { return db.RenameManufacturer("Alpha", "Alpha"); }, false},
      {"a name in use", [&] { return db.RenameManufacturer("Alpha", "Beta"); }, false},
      {"a missing maker", [&] { return db.RenameManufacturer("Gamma", "Delta"); }, false},
      {"a model moved to another maker", [&] { return db.RenameModel("Alpha", "Wide", "Beta", "W"); }, false},
      {"a model name in use", [&] { return db.RenameModel("Alpha", "Wide", "Alpha", "Narrow"); }, false},
      {"an implant name in use",
       [&] { return db.RenameImplant("Alpha", "Wide", "4.1 x 10 mm", "Alpha", "Wide", "4.1 x 12 mm"); }, false},
      {"a type the implant does not reference",
       [&] { return db.RenameAbutment("Alpha", "Narrow", "3.5 x 10 mm", "Angled", "Alpha", "Narrow", "3.5 x 10 mm", "A"); },
       false},
      {"a size name in use",
       [&] {
         return db.RenameAbutmentSize("Alpha", "Wide", "4.1 x 10 mm", "Straight", "GH 2", "Alpha", "Wide", "4.1 x 10 mm",
                                      "Straight", "GH 1");
       },
       false},
      {"the maker", [&] { return db.RenameManufacturer("Alpha", "Alpha Dental"); }, true},
      {"a model", [&] { return db.RenameModel("Alpha Dental", "Wide", "Alpha Dental", "Regular"); }, true},
      {"an implant",
       [&] { return db.RenameImplant("Alpha Dental", "Narrow", "3.5 x 10 mm", "Alpha Dental", "Narrow", "3.5 x 11 mm"); },
       true},
      // Both companies hold a Straight size of this implant: both types are renamed.
      {"a type",
       [&] {
         return db.RenameAbutment("Alpha Dental", "Narrow", "3.5 x 11 mm", "Straight", "Alpha Dental", "Narrow",
                                  "3.5 x 11 mm", "Straight 15");
       },
       true},
      {"a size",
       [&] {
         return db.RenameAbutmentSize("Alpha Dental", "Narrow", "3.5 x 11 mm", "Straight 15", "GH 1", "Alpha Dental",
                                      "Narrow", "3.5 x 11 mm", "Straight 15", "GH 1.5");
       },
       true},
  };
  for (const Case& k : cases) EXPECT_EQ(k.rename(), k.renamed) << k.what;

  Texts out;
  db.GetManufacturers(out);
  EXPECT_EQ(out, (Texts{"Alpha Dental", "Beta"}));
  out.clear();
  db.GetModels("Alpha Dental", out);
  db.GetModels("Beta", out);
  EXPECT_EQ(out, (Texts{"Narrow", "Regular", "Wide"})) << "Beta's Wide keeps its name";
  out.clear();
  db.GetRecordValues("ABUTMENT", {}, {}, out);
  EXPECT_EQ(out, (Texts{"Angled", "Straight 15", "Straight 15"})) << "the order stays";
  out.clear();
  db.GetAbutmentSizes("Alpha Dental", "Narrow", "3.5 x 11 mm", "CoB", "Straight 15", out);
  EXPECT_EQ(out, (Texts{"GH 1.5"}));
  // The renamed entries' files are the ones stored under the old names.
  Texts after;
  db.GetImplantFile("Alpha Dental", "Narrow", "3.5 x 11 mm", after);
  db.GetAbutmentFile("Alpha Dental", "Narrow", "3.5 x 11 mm", "CoA", "Straight 15", "GH 1.5", after);
  EXPECT_EQ(after, before);
  TSTLLibraryDatabase::ImplantFileRecord record;
  EXPECT_EQ(db.FindImplantByFileName(guid["i35"] + ".stl", record), 1);
  EXPECT_EQ(record.implant, "3.5 x 11 mm");
  // A reload reads the files again: the catalogues on disk never changed.
  db.Open(dir.path());
  out.clear();
  db.GetManufacturers(out);
  EXPECT_EQ(out, (Texts{"Alpha", "Beta"}));
}

}  // namespace
