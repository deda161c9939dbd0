// Fuzzes the catalogue loader with arbitrary bytes: up to the first NUL byte (included) the
// collection's implant catalogue, the rest its abutment catalogue.  Loading never fails loudly;
// what it loaded must hold together: every listed name answers the queries below it, every
// stored path lies inside its owner's folder of the library, number texts read back as numbers,
// each implant's stored file leads back to it, and renaming a manufacturer keeps its files.
#include "TSTLLibraryDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Texts = TSTLLibraryDatabase::Texts;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_catalogue_load: %s\n", what);
  std::abort();
}

// One private library for the process, rewritten for every input.
const QString& Library() {
  static const auto dir = std::make_unique<QTemporaryDir>();
  static const QString path = dir->filePath("stldb");
  return path;
}

void Write(const QString& path, const char* data, size_t size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, qint64(size)) != qint64(size))
    Fail("could not write the catalogue");
}

void CheckPath(const std::string& path, const std::string& library) {
  if (path.empty()) return;  // an owner that names no folder
  const std::string prefix = library + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) Fail("a stored path outside the library");
  const std::string rest = path.substr(prefix.size());
  // <owner>/<kind>/<GUID>.stl: the owner is one folder name, neither "." nor "..".
  const size_t slash = rest.find('/');
  const std::string owner = rest.substr(0, slash);
  if (slash == std::string::npos || !TSTLLibraryDatabase::IsSafeFolderName(owner)) Fail("an unsafe owner folder");
  if (rest.find('/', slash + 1) == std::string::npos || rest.size() < 4 || rest.compare(rest.size() - 4, 4, ".stl") != 0)
    Fail("a stored path of another form");
}

void CheckNumber(const Texts& texts) {
  if (texts.size() != 1) Fail("a value query gave other than one text");
  char* end = nullptr;
  std::strtod(texts[0].c_str(), &end);
  if (texts[0].empty() || *end != '\0') Fail("a number text that is no number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 22)) return 0;
  const QString collection = Library() + "/C";
  if (!QDir().mkpath(collection)) Fail("could not make the collection");
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = size > 0 ? std::memchr(bytes, '\0', size) : nullptr;
  const size_t split = nul ? size_t(static_cast<const char*>(nul) - bytes) + 1 : size;
  Write(collection + "/implant_manufacturers.cxml", bytes, split);
  Write(collection + "/abutment_manufacturers.cxml", bytes + split, size - split);

  TSTLLibraryDatabase db;
  db.Open(Library());
  const std::string library = Library().toStdString();

  Texts makers;
  db.GetManufacturers(makers);
  for (const std::string& maker : makers) {
    Texts models;
    db.GetModels(maker, models);
    for (const std::string& model : models) {
      Texts implants;
      db.GetImplants(maker, model, implants);
      for (const std::string& implant : implants) {
        Texts file, companies, number;
        if (maker.empty()) continue;
        db.GetImplantFile(maker, model, implant, file);
        if (file.size() != 1) Fail("an implant without exactly one path");
        CheckPath(file[0], library);
        db.GetImplantConnectorHeight(maker, model, implant, number);
        CheckNumber(number);
        db.GetAbutmentCompanies(maker, model, implant, companies);
        for (const std::string& company : companies) {
          Texts types;
          db.GetAbutments(maker, model, implant, company, types);
          for (const std::string& type : types) {
            Texts sizes;
            db.GetAbutmentSizes(maker, model, implant, company, type, sizes);
            for (const std::string& s : sizes) {
              Texts path, angle;
              db.GetAbutmentFile(maker, model, implant, company, type, s, path);
              if (path.size() != 1) Fail("a size without exactly one path");
              CheckPath(path[0], library);
              db.GetAbutmentAngle(maker, model, implant, company, type, s, angle);
              CheckNumber(angle);
            }
          }
        }
        // The implant's own stored file leads back to an implant of that file (an entry without
        // a GUID has none).
        const size_t slash = file[0].rfind('/');
        if (file[0].empty() || slash == std::string::npos) continue;
        if (file[0].compare(slash + 1, std::string::npos, TGuid::Nil().ToText() + ".stl") == 0) continue;
        TSTLLibraryDatabase::ImplantFileRecord record;
        if (db.FindImplantByFileName(file[0].substr(slash + 1), record) < 1) Fail("a stored file leads nowhere");
      }
    }
  }

  // A renamed manufacturer's entries keep their stored files.
  if (!makers.empty() && !makers[0].empty()) {
    Texts models, implants, before, after;
    db.GetModels(makers[0], models);
    if (!models.empty()) db.GetImplants(makers[0], models[0], implants);
    if (!implants.empty()) db.GetImplantFile(makers[0], models[0], implants[0], before);
    const std::string renamed = makers[0] + " (renamed)";
    if (db.RenameManufacturer(makers[0], renamed) && !before.empty()) {
      db.GetImplantFile(renamed, models[0], implants[0], after);
      if (after != before) Fail("a rename moved the stored files");
    }
  }
  return 0;
}
