#include "TSTLLibraryDatabase.h"

#include "WholeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <locale>
#include <sstream>

namespace {

int Append(TSTLLibraryDatabase::Texts& out, std::string text) {
  out.push_back(std::move(text));
  return int(out.size());
}

}  // namespace

TSTLLibraryDatabase::TSTLLibraryDatabase() : document_("stllibrary") {}

void TSTLLibraryDatabase::Open(const QString& folder) {
  folder_ = folder;
  QString trimmed = folder;
  while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
  folderUtf8_ = trimmed.toUtf8().toStdString();
  catalogue_.Load(folderUtf8_);
  document_ = QDomDocument("stllibrary");
}

std::string TSTLLibraryDatabase::NumberText(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(6);
  text << value;
  return text.str();
}

bool TSTLLibraryDatabase::IsSafeFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

std::string TSTLLibraryDatabase::OwnerFolder(const std::string& owner, bool implantKind) const {
  // A renamed manufacturer or company keeps the folder its files were stored in.
  if (implantKind) {
    for (const TCatalogueManufacturer& m : catalogue_.Manufacturers())
      if (m.name == owner) return m.folder;
  } else {
    for (const TCatalogueCompany& c : catalogue_.Companies())
      if (c.name == owner) return c.folder;
  }
  return owner;
}

std::string TSTLLibraryDatabase::StoredPath(const std::string& owner, const char* kind, const TGuid& guid) const {
  const std::string folder = OwnerFolder(owner, std::strcmp(kind, "implant") == 0);
  if (folderUtf8_.empty() || !IsSafeFolderName(folder)) return std::string();
  return JoinPath({folderUtf8_, folder, kind, guid.ToText() + ".stl"});
}

// ---- The database document -------------------------------------------------------------------

bool TSTLLibraryDatabase::CreateEmpty() {
  document_ = QDomDocument("stllibrary");
  QDomElement library = document_.createElement("Library");
  document_.appendChild(library);
  QDomElement abutments = document_.createElement("AbutmentLibrary");
  library.appendChild(abutments);
  abutments.appendChild(document_.createElement("ABUTMENT_RECORDS"));
  QDomElement stl = document_.createElement("STLLibrary");
  library.appendChild(stl);
  for (const char* column :
       {"MANUFACTURER", "MODEL", "DIAMETER", "FILENAME", "IC_HEIGHT", "ORIENTATION", "ABUTMENT", "ABUTMENT_SIZE",
        "ABUTMENT_FILE", "ABUTMENT_ANGLE", "ABUTMENT_HEIGHT", "HEALCAP_MODEL", "HEALCAP_SIZE", "HEALCAP_FILE",
        "HEALCAP_HEIGHT", "SCAN_ABUTMENT", "SCAN_ABUTMENT_SIZE", "SCAN_ABUTMENT_DISTANCE_FROM_CONNECTION",
        "SCAN_ABUTMENT_CONNECTOR_HEIGHT", "SCAN_ABUTMENT_FILENAME"}) {
    stl.appendChild(document_.createElement(column));
  }
  if (folderUtf8_.empty()) return false;
  // The count's tag is the store's first tag, whose name keeps its "::"; the keyed setters would
  // nest it under DATABASE instead, so the two leaves are framed here.
  const std::string data = document_.toByteArray().toStdString();
  const std::string count = std::to_string(data.size());
  std::string file;
  file += "<DATABASE::LEN len=" + std::to_string(count.size()) + ">" + count + "</DATABASE::LEN>\r\n";
  file += "<DATABASE len=" + std::to_string(data.size()) + ">" + data + "</DATABASE>\r\n";
  file += '\0';
  const std::string path = JoinPath({folderUtf8_, "stllibrary.xml"});
  WriteWholeFile(path, file);
  return ReadWholeFile(path) == file;
}

// ---- Collections ----------------------------------------------------------------------------

int TSTLLibraryDatabase::CollectionNames(QStringList& out) const {
  for (const std::string& name : catalogue_.Collections()) out << QString::fromUtf8(name.c_str());
  return out.size();
}

bool TSTLLibraryDatabase::RemoveCollection(const QString& name) {
  if (folder_.isEmpty() || name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
      name.contains('\\')) {
    return false;
  }
  const QString path = QDir(folder_).filePath(name);
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isDir()) return false;
  return QDir(path).removeRecursively();
}

// ---- Implants -------------------------------------------------------------------------------

const TCatalogueModel* TSTLLibraryDatabase::FindModel(const std::string& manufacturer,
                                                      const std::string& model) const {
  for (const TCatalogueManufacturer& m : catalogue_.Manufacturers()) {
    if (m.name != manufacturer) continue;
    for (const TCatalogueModel& mo : m.models) {
      if (mo.name == model) return &mo;
    }
  }
  return nullptr;
}

const TCatalogueImplant* TSTLLibraryDatabase::FindImplant(const std::string& manufacturer, const std::string& model,
                                                          const std::string& implant) const {
  const TCatalogueModel* mo = FindModel(manufacturer, model);
  if (!mo) return nullptr;
  for (const TCatalogueImplant& i : mo->implants) {
    if (i.name == implant) return &i;
  }
  return nullptr;
}

int TSTLLibraryDatabase::GetManufacturers(Texts& out) const {
  for (const TCatalogueManufacturer& m : catalogue_.Manufacturers()) out.push_back(m.name);
  return int(out.size());
}

int TSTLLibraryDatabase::GetModels(const std::string& manufacturer, Texts& out) const {
  if (manufacturer.empty()) return int(out.size());
  for (const TCatalogueManufacturer& m : catalogue_.Manufacturers()) {
    if (m.name != manufacturer) continue;
    for (const TCatalogueModel& mo : m.models) out.push_back(mo.name);
    break;
  }
  return int(out.size());
}

int TSTLLibraryDatabase::GetImplants(const std::string& manufacturer, const std::string& model, Texts& out) const {
  if (manufacturer.empty()) return int(out.size());
  if (const TCatalogueModel* mo = FindModel(manufacturer, model)) {
    for (const TCatalogueImplant& i : mo->implants) out.push_back(i.name);
  }
  return int(out.size());
}

int TSTLLibraryDatabase::GetLengths(const std::string& manufacturer, const std::string& model, const std::string&,
                                    Texts& out) const {
  return GetImplants(manufacturer, model, out);
}

int TSTLLibraryDatabase::GetImplantFile(const std::string& manufacturer, const std::string& model,
                                        const std::string& implant, Texts& out) const {
  if (manufacturer.empty()) return int(out.size());
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  return Append(out, StoredPath(manufacturer, "implant", i ? i->guid : TGuid::Create()));
}

int TSTLLibraryDatabase::GetImplantColor(const std::string& manufacturer, const std::string& model,
                                         const std::string& implant, Texts& out) const {
  if (manufacturer.empty()) return int(out.size());
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  return Append(out, std::to_string(i ? i->color : 0));
}

int TSTLLibraryDatabase::GetImplantConnectorHeight(const std::string& manufacturer, const std::string& model,
                                                   const std::string& implant, Texts& out) const {
  if (manufacturer.empty()) return int(out.size());
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  return Append(out, NumberText(i ? double(i->connectorHeight) : 0.0));
}

int TSTLLibraryDatabase::GetImplantSleeveString(const std::string& manufacturer, const std::string& model,
                                                const std::string& implant, Texts& out) const {
  if (manufacturer.empty()) return int(out.size());
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  return Append(out, i ? i->sleeveString : std::string());
}

int TSTLLibraryDatabase::GetImplantGuideString(const std::string& manufacturer, const std::string& model,
                                               const std::string& implant, Texts& out) const {
  if (manufacturer.empty()) return int(out.size());
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  return Append(out, i ? i->guideString : std::string());
}
