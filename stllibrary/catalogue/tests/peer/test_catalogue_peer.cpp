// The catalogue module against outside judges: GUID texts and bytes against Python's uuid,
// InflateBytes against zlib-flate on a real STL file, the library database against catalogues
// framed by hand by a Python script, the empty database file read back by Python, and the
// plain copies of sibling sizes against cmp.

#include "InflateBytes.h"
#include "TImplantLibraryAccess.h"
#include "TGuid.h"
#include "TSTLLibraryDatabase.h"
#include "WholeFiles.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using Texts = TSTLLibraryDatabase::Texts;

// Runs a program with its arguments (and `input` on its standard input); its standard output,
// or empty with a failure when it did not end well.
std::string RunTool(const QString& program, const QStringList& args, const std::string& input = std::string()) {
  QProcess process;
  process.start(program, args);
  // ADD_FAILURE marks the test as failed but lets it run on, since the ASSERT macros cannot be
  // used in a function that returns a value. Callers get an empty text and stop at an ASSERT of
  // their own where they need the output.
  if (!process.waitForStarted(30000)) {
    ADD_FAILURE() << program.toStdString() << " did not start";
    return {};
  }
  process.write(input.data(), qint64(input.size()));
  // Closing the channel tells the tool that its input has ended. Without it, zlib-flate would go
  // on waiting for more bytes.
  process.closeWriteChannel();
  process.waitForFinished(120000);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput().toStdString();
}

// VL_CATALOGUE_SCRIPTS must be defined by the build as a string literal, because it is joined to
// the file name at compile time.
QString Script() { return QStringLiteral(VL_CATALOGUE_SCRIPTS "/catalogue_fixtures.py"); }

// A key that is absent from the JSON reads as an empty list here, and as an empty text in String()
// below, so keys must be spelled as the script writes them.
Texts Strings(const QJsonValue& value) {
  Texts out;
  for (const QJsonValue& v : value.toArray()) out.push_back(v.toString().toStdString());
  return out;
}

std::string String(const QJsonObject& o, const char* key) { return o.value(key).toString().toStdString(); }

TEST(CataloguePeer, GuidTextsAndBytesAgreeWithPythonsUuid) {
  for (int i = 0; i < 3; ++i) {
    const TGuid guid = TGuid::Create();
    // Python prints three lines: the text it reads from our GUID, the bytes of that UUID in hex,
    // and a new UUID of its own for the opposite direction.
    const std::string out = RunTool("python3", {"-c", "import sys, uuid; u = uuid.UUID(sys.argv[1]); "
                                                  "print(str(u)); print(u.bytes.hex()); print(uuid.uuid4())",
                                            QString::fromStdString(guid.ToText())});
    const QStringList lines = QString::fromStdString(out).split('\n');
    // The newline at the end adds an empty fourth piece, hence "at least". The check also stops
    // the test before the lines are indexed if Python gave no output.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].toStdString(), guid.ToText());
    std::string hex;
    // Python's bytes stand in the order of the written digits, so equal hex texts fix the byte
    // order of Bytes() as well.
    for (unsigned char b : guid.Bytes()) hex += QByteArray(1, char(b)).toHex().toStdString();
    EXPECT_EQ(lines[1].toStdString(), hex);
    // Python's text reads into the bytes Qt gives for the same UUID.
    const TGuid fromPython = TGuid::FromText(lines[2].toStdString());
    EXPECT_EQ(fromPython, TGuid::FromUuid(QUuid(lines[2])));
    EXPECT_EQ(fromPython.ToText(), lines[2].toStdString());
  }
}

TEST(CataloguePeer, InflatedStlEqualsZlibFlatesAndDamageGivesDataErrors) {
  QTemporaryDir dir;
  // The test needs tar, zlib-flate and this archive on the machine. If unpacking fails, the file
  // reads as empty and the size check below ends the test.
  RunTool("tar", {"-xzf", "/usr/share/doc/libcgal-dev/data.tar.gz", "-C", dir.path(), "data/meshes/pig.stl"});
  const std::string stl = ReadWholeFile(dir.filePath("data/meshes/pig.stl").toStdString());
  ASSERT_GT(stl.size(), 100000u);  // several steps of output
  const std::string packed = RunTool("zlib-flate", {"-compress"}, stl);
  const std::string reference = RunTool("zlib-flate", {"-uncompress"}, packed);
  // The judge is checked first: its round trip must give back the file before its output serves as
  // reference.
  ASSERT_EQ(reference, stl);
  // The text put in beforehand shows that InflateBytes appends to its output and does not replace
  // it.
  std::string out = "kept:";
  EXPECT_EQ(InflateBytes(packed, out), 0);
  EXPECT_EQ(out, "kept:" + reference);

  std::string partial;
  // A stream cut in half is a data error, with the same -3 as plain and empty input below, yet the
  // bytes gained before the cut stay in the output. They must be a true beginning of the file, not
  // merely some bytes.
  EXPECT_EQ(InflateBytes(packed.substr(0, packed.size() / 2), partial), -3);
  EXPECT_FALSE(partial.empty());
  EXPECT_EQ(stl.compare(0, partial.size(), partial), 0);  // what was inflated so far is kept
  std::string plain;
  // A plain STL file is no zlib stream, so it fails at its start and adds nothing to the output.
  EXPECT_EQ(InflateBytes(stl, plain), -3);
  EXPECT_TRUE(plain.empty());
  std::string nothing;
  EXPECT_EQ(InflateBytes("", nothing), -3);
}

TEST(CataloguePeer, TheDatabaseAnswersWhatTheHandFramedCataloguesHold) {
  QTemporaryDir dir;
  const QString library = dir.filePath("stldb");
  // The script writes the catalogues into the library folder and prints the expected answers as
  // JSON, so it has to run before the database is opened on that folder.
  const QJsonObject e =
      QJsonDocument::fromJson(QByteArray::fromStdString(RunTool("python3", {Script(), "write", library}))).object();
  // A script that failed leaves an empty object; stopping here avoids comparing one missing answer
  // after another.
  ASSERT_FALSE(e.isEmpty());
  TSTLLibraryDatabase db;
  db.Open(library);
  Texts out;
  db.GetManufacturers(out);
  EXPECT_EQ(out, Strings(e["manufacturers"]));  // damaged catalogues add nothing
  QStringList collections;
  db.CollectionNames(collections);
  // The order in which the collections are found is not part of the promise, so they are sorted
  // before the comparison with the script's list.
  collections.sort();
  Texts names;
  for (const QString& c : collections) names.push_back(c.toStdString());
  EXPECT_EQ(names, Strings(e["collections"]));

  const std::string m = "Acme", mo = "straight", i41 = "4.1 x 10 mm", i35 = "3,5 x 10 mm";
  // Each query starts with a list of its own. Since the queries return the length of the list, the
  // number returned must then equal the number of texts.
  auto query = [](auto call) {
    Texts list;
    const int n = call(list);
    EXPECT_EQ(n, int(list.size()));
    return list;
  };
  EXPECT_EQ(query([&](Texts& l) { return db.GetModels(m, l); }), Strings(e["models"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplants(m, mo, l); }), Strings(e["implants"]));
  // The third argument must not narrow the answer: the result is the same as that of GetImplants
  // above.
  EXPECT_EQ(query([&](Texts& l) { return db.GetLengths(m, mo, "ignored", l); }), Strings(e["implants"]));
  const QJsonObject heights = e["heights"].toObject();
  // The script gives the heights as an object from implant name to expected text, so an implant
  // added there is checked without a change here.
  for (const QString& implant : heights.keys()) {
    EXPECT_EQ(query([&](Texts& l) { return db.GetImplantConnectorHeight(m, mo, implant.toStdString(), l); }),
              Texts{heights[implant].toString().toStdString()})
        << implant.toStdString();
  }
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantFile(m, mo, i41, l); }), Texts{String(e, "implantFile41")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantGuideString(m, mo, i41, l); }), Texts{"G<4.1 x 10 mm>"});
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantColor(m, mo, i41, l); }), Texts{"255"});
  // Companies and types once each in byte order; a reference to nothing offers nothing.
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutmentCompanies(m, mo, i41, l); }), Strings(e["companies41"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutmentCompanies(m, mo, i35, l); }), Strings(e["companies35"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutments(m, mo, i41, "beta", l); }), Strings(e["types41beta"]));
  // Gamma has no type for this implant, although its analogues for the same implant are asked for
  // further down. That is why the answer is an empty list.
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutments(m, mo, i35, "Gamma", l); }), Texts{});
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutmentSizes(m, mo, i41, "beta", "Angled", l); }),
            Strings(e["sizesAngled"]));
  // From here on the value queries follow one size, "H1 15deg" of beta's type "Angled", and
  // compare the texts exactly, number format included.
  const std::string size = "H1 15deg";
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutmentFile(m, mo, i41, "beta", "Angled", size, l); }),
            Texts{String(e, "abutmentFile")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutmentAngle(m, mo, i41, "beta", "Angled", size, l); }),
            Texts{String(e, "abutmentAngle")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutmentRotationZ(m, mo, i41, "beta", "Angled", size, l); }),
            Texts{String(e, "abutmentRotation")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetAbutmentConnectorHeight(m, mo, i41, "beta", "Angled", size, l); }),
            Texts{String(e, "abutmentHeight")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetScanAbutments(m, mo, i41, "beta", l); }), Strings(e["scanAbutments"]));
  // Component values are asked by company and name alone; the implant matters just for the listing
  // one line up.
  EXPECT_EQ(query([&](Texts& l) { return db.GetScanAbutmentFile("beta", "Scan B", l); }), Texts{String(e, "scanFile")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetScanAbutmentConnectorHeight("beta", "Scan B", l); }),
            Texts{String(e, "scanHeight")});
  // The secondary parts hang on the size, not on the implant, so neither manufacturer nor model is
  // passed.
  EXPECT_EQ(query([&](Texts& l) { return db.GetSecondaryAbutments("beta", "Angled", size, l); }),
            Strings(e["secondary"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetSecondaryAbutmentFile("beta", "Sec B", l); }),
            Texts{String(e, "secondaryFile")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetSecondaryScanAbutments("beta", "Angled", size, l); }),
            Strings(e["secondaryScan"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetSecondaryScanAbutmentFile("beta", "Cap B", l); }),
            Texts{String(e, "secondaryScanFile")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantAnalogueCompanies(m, mo, i41, l); }),
            Strings(e["analogueCompanies41"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantAnalogueCompanies(m, mo, i35, l); }),
            Strings(e["analogueCompanies35"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantAnalogues(m, mo, i35, "Gamma", l); }), Strings(e["analogues35"]));
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantAnalogueFile("Gamma", "Analog G", l); }),
            Texts{String(e, "analogueFile")});
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantAnalogueColor("Gamma", "Analog G", l); }),
            Texts{String(e, "analogueColor")});
  // A manufacturer named ".." names no folder: its file has no path.
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplantFile("..", "m", "x", l); }), Texts{""});
  // The entry is still listed under its manufacturer; it is the path alone that is withheld.
  EXPECT_EQ(query([&](Texts& l) { return db.GetImplants("..", "m", l); }), Texts{"x"});
}

TEST(CataloguePeer, TheEmptyDatabaseFileReadsBackInPython) {
  QTemporaryDir dir;
  TSTLLibraryDatabase db;
  // Opening comes first because it names the folder in which CreateEmpty writes stllibrary.xml,
  // the file Python reads next.
  db.Open(dir.path());
  ASSERT_TRUE(db.CreateEmpty());
  const QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                    RunTool("python3", {Script(), "read", dir.filePath("stllibrary.xml")})))
                            .object();
  EXPECT_EQ(Strings(r["leaves"]), (Texts{"DATABASE::LEN", "DATABASE"}));
  // The script gives len as text and size as a number, so the number is turned into text before
  // the two are compared.
  EXPECT_EQ(r["len"].toString(), QString::number(r["size"].toInt()));
  EXPECT_EQ(r["doctype"].toString(), "<!DOCTYPE stllibrary");
  const QJsonObject tree = r["tree"].toObject();
  EXPECT_EQ(tree["tag"].toString(), "Library");
  const QJsonArray parts = tree["children"].toArray();
  // The count is asserted before the parts are indexed; the same goes for the columns below.
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].toObject()["tag"].toString(), "AbutmentLibrary");
  EXPECT_EQ(parts[0].toObject()["children"].toArray()[0].toObject()["tag"].toString(), "ABUTMENT_RECORDS");
  const QJsonArray columns = parts[1].toObject()["children"].toArray();
  // The count and both ends are pinned, so a column added or dropped shows up here.
  ASSERT_EQ(columns.size(), 20);
  EXPECT_EQ(columns[0].toObject()["tag"].toString(), "MANUFACTURER");
  EXPECT_EQ(columns[19].toObject()["tag"].toString(), "SCAN_ABUTMENT_FILENAME");
}

TEST(CataloguePeer, SiblingSizesOfTheLibraryAreRestoredCopiesEqualToTheirStlFiles) {
  QTemporaryDir dir;
  // Must be set before the library folder is asked for, so that the stored files and the restored
  // copies land in the temporary folder. It is unset at the end for the tests that follow in the
  // same process.
  qputenv("VARNOLITH_DATA_DIR", dir.filePath("data").toLocal8Bit());
  RunTool("tar", {"-xzf", "/usr/share/doc/libcgal-dev/data.tar.gz", "-C", dir.path(), "data/meshes/pig.stl",
                  "data/meshes/sphere.stl"});
  const QString pig = dir.filePath("data/meshes/pig.stl"), sphere = dir.filePath("data/meshes/sphere.stl");
  const std::string pigBytes = ReadWholeFile(pig.toStdString());
  ASSERT_GT(pigBytes.size(), 100000u);
  // As the dialog hands the line over: "size|stored path", the stored files under stldb, one
  // downloaded (a zlib stream), one copied in by hand (plain), one damaged in transit.
  const QString folder = TImplantLibraryAccess::LibraryFolder() + "Alpha Implants/implant/";
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::string packed = RunTool("zlib-flate", {"-compress"}, pigBytes);
  WriteWholeFile((folder + "a.stl").toStdString(), packed);
  WriteWholeFile((folder + "b.stl").toStdString(), ReadWholeFile(sphere.toStdString()));
  // Half a stream inflates in part, which must not pass for a restored file: this is the entry
  // whose expected path below is empty.
  WriteWholeFile((folder + "c.stl").toStdString(), packed.substr(0, packed.size() / 2));
  const QStringList sameModelImplants = {"3.5 x 10 mm|" + folder + "a.stl", "4.1 x 10 mm|" + folder + "b.stl",
                                         "5 x 10 mm|" + folder + "c.stl"};
  // The three arrays run in step: the zlib stream a.stl must come out as pig.stl, the plain b.stl
  // as sphere.stl unchanged, and the damaged c.stl not at all.
  const QString expected[] = {pig, sphere, QString()};
  const char* const copies[] = {"a.stldec", "b.stldec", "c.stldec"};
  for (int i = 0; i < sameModelImplants.size(); ++i) {
    SCOPED_TRACE(sameModelImplants[i].toStdString());
    QString path;
    // Section 1 is the part after the bar: "3.5 x 10 mm|<folder>a.stl" gives the stored path of
    // a.stl.
    const bool found = TImplantLibraryAccess::ResolveSiblingFile(sameModelImplants[i].section('|', 1, 1), path,
                                                                 QString());
    ASSERT_EQ(found, !expected[i].isEmpty());
    if (!found) {
      EXPECT_TRUE(path.isEmpty());
      // Beyond the empty path, no half-written copy may lie in the folder, where a later call
      // could take it for a finished one.
      EXPECT_FALSE(QFileInfo::exists(TImplantLibraryAccess::RestoredCopyFolder() + copies[i]));
      continue;
    }
    EXPECT_EQ(path, TImplantLibraryAccess::RestoredCopyFolder() + copies[i]);
    QProcess cmp;
    cmp.start("cmp", {expected[i], path});
    ASSERT_TRUE(cmp.waitForFinished(30000));
    // cmp ends with 0 only when both files are equal byte for byte; otherwise its output names the
    // first difference and goes into the failure message.
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAllStandardOutput().toStdString();
  }
  qunsetenv("VARNOLITH_DATA_DIR");
}

}  // namespace
