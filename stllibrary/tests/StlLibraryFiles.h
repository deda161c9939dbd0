#pragma once
// A small implant STL library written on disk for the library dialog's tests, the planner's
// tests of its library access and the dialog's benchmark: catalogues through the program's own
// store writer, stored STL files at their library paths.  No test framework: WriteFiles answers
// whether everything was written (StlLibraryFixture.h asserts it).

#include "CXml.h"
#include "TGuid.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <zlib.h>

#include <map>
#include <string>

namespace vltest {

// The library: manufacturer "Alpha Implants" with the models "RP__Straight" (three sizes) and
// "Narrow" (3.7 and 3.75, one entry without a stored file), "Beta Dental" with one model without
// implants; the company "Alpha Implants" offers the abutment type "Straight" with the size
// "GH 1", a scan abutment, a secondary abutment, a healing cap and an analogue, all referenced
// by the RP__Straight implants.  Stored STL files are written for every entry but "NoFile", the
// implant files as zlib streams like downloaded ones.
struct StlLibraryFiles {
  QString root;  // <data folder>/stldb
  std::map<std::string, std::string> guid;

  std::string Guid(const std::string& name) {
    auto it = guid.find(name);
    if (it == guid.end()) it = guid.emplace(name, TGuid::Create().ToText()).first;
    return it->second;
  }

  static QByteArray Stl(const QByteArray& name) { return "solid " + name + "\nendsolid " + name + "\n"; }

  // Writes a stored file at its library path; false when it could not be written whole.
  bool Store(const QString& owner, const char* kind, const std::string& id, const QByteArray& bytes) {
    const QString folder = root + "/" + owner + "/" + kind;
    QFile file(folder + "/" + QString::fromStdString(id) + ".stl");
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
  }

  static QByteArray Deflate(const QByteArray& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
             uLong(bytes.size()));
    out.resize(int(size));
    return out;
  }

  bool WriteFiles() {
    bool ok = true;
    const QString alpha = root + "/Alpha Implants";
    ok = QDir().mkpath(alpha) && ok;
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
      if (stored) ok = Store("Alpha Implants", "implant", Guid(name), Deflate(Stl(name))) && ok;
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
    ok = implants.SaveToFile(alpha + "/implant_manufacturers.cxml") == 1 && ok;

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
      ok = Store("Alpha Implants", kind, Guid(name), Stl(name)) && ok;
    };
    component("PRSCOBJ", "Scan A", "primary_scanabutment");
    component("SCABOBJ", "Sec A", "secondary_abutment");
    component("SCSCOBJ", "Heal A", "secondary_scanabutment");
    component("IMPLANT_ANALOG", "Ana A", "implant_analog");
    ok = Store("Alpha Implants", "primary_abutment", Guid("GH 1"), Stl("GH 1")) && ok;
    ok = abutments.SaveToFile(alpha + "/abutment_manufacturers.cxml") == 1 && ok;

    const QString beta = root + "/Beta Dental";
    ok = QDir().mkpath(beta) && ok;
    CXml betaImplants;
    betaImplants.SetStringData("NAME", "Beta Dental");
    betaImplants.SetIntData("MODELS::MODELS_COUNT", 0);
    ok = betaImplants.SaveToFile(beta + "/implant_manufacturers.cxml") == 1 && ok;
    return ok;
  }
};

}  // namespace vltest
