#include "TManufacturerCatalogue.h"

#include "CXml.h"
#include "CXmlDeserializator.h"
#include "WholeFiles.h"

#include <algorithm>
#include <cctype>

using STLLibraryV2::CXmlDeserializator;

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

template <typename T>
void SortByName(std::vector<T>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const T& a, const T& b) { return LessIgnoringCase(a.name, b.name); });
}

// The entries a counted list `list` of `items` may hold: its count, but no more than the names
// the list holds (a huge count reads no further); 0 for a missing or negative count.
int EntryCount(const CXmlDeserializator& items, const std::string& list) {
  int count = 0;
  if (items.ReadInt((list + "_COUNT").c_str(), count) != 0 || count <= 0) return 0;
  return int(std::min<size_t>(size_t(count), items.NameCount()));
}

// Calls `read` with the reader of every entry of the counted list `list`.
template <typename Read, typename Items>
void ForEachEntry(const CXmlDeserializator& parent, const std::string& list, Items& into, Read read) {
  const CXmlDeserializator items = parent.Child(list.c_str());
  const int count = EntryCount(items, list);
  into.reserve(into.size() + size_t(count));
  std::string entry = list + "_";
  const size_t prefix = entry.size();
  CXmlDeserializator item;
  for (int i = 0; i < count; ++i) {
    entry.resize(prefix);
    entry += std::to_string(i);
    if (items.Child(entry.c_str(), item)) read(item);
  }
}

std::vector<TGuid> ReadReferences(const CXmlDeserializator& parent, const char* list) {
  std::vector<TGuid> refs;
  const CXmlDeserializator items = parent.Child(list);
  const int count = EntryCount(items, list);
  refs.reserve(size_t(count));
  std::string entry = std::string(list) + "_";
  const size_t prefix = entry.size();
  for (int i = 0; i < count; ++i) {
    entry.resize(prefix);
    entry += std::to_string(i);
    if (const char* text = items.Text(entry.c_str())) refs.push_back(TGuid::FromText(text));
  }
  std::sort(refs.begin(), refs.end());
  return refs;
}

std::vector<TCatalogueComponent> ReadComponents(const CXmlDeserializator& company, const char* list) {
  std::vector<TCatalogueComponent> out;
  ForEachEntry(company, list, out, [&out](const CXmlDeserializator& r) {
    TCatalogueComponent c;
    r.ReadString("NAME", c.name);
    r.ReadGuid("GUID", c.guid);
    r.ReadFloat("CONNECTOR_HEIGHT", c.connectorHeight);
    r.ReadInt("COLOR", c.color);
    out.push_back(std::move(c));
  });
  SortByName(out);
  return out;
}

TCatalogueImplant ReadImplant(const CXmlDeserializator& r) {
  TCatalogueImplant implant;
  r.ReadString("NAME", implant.name);
  r.ReadGuid("GUID", implant.guid);
  r.ReadDouble("DIAMETER", implant.diameter);
  r.ReadDouble("LENGTH", implant.length);
  r.ReadFloat("CONNECTOR_HEIGHT", implant.connectorHeight);
  r.ReadInt("COLOR", implant.color);
  r.ReadString("SLEEVE_STRING", implant.sleeveString);
  r.ReadString("GUIDE_STRING", implant.guideString);
  r.ReadString("MODEL_STRING", implant.modelString);
  implant.abRef = ReadReferences(r, "ABREF");
  implant.scRef = ReadReferences(r, "SCREF");
  implant.iaRef = ReadReferences(r, "IAREF");
  return implant;
}

TCatalogueAbutmentSize ReadSize(const CXmlDeserializator& r) {
  TCatalogueAbutmentSize size;
  r.ReadString("NAME", size.name);
  r.ReadGuid("GUID", size.guid);
  r.ReadDouble("ANGLE", size.angle);
  r.ReadDouble("ROTATION_Z", size.rotationZ);
  r.ReadFloat("CONNECTOR_HEIGHT", size.connectorHeight);
  r.ReadInt("COLOR", size.color);
  size.scabRef = ReadReferences(r, "SCABREF");
  size.scRef = ReadReferences(r, "SCREF");
  return size;
}

// The catalogue file's top-level reader, or false when the file is missing or damaged.
bool LoadFile(const std::string& path, CXmlDeserializator& reader) {
  if (!FileExists(path)) return false;
  return reader.Root().LoadFromFile(path.c_str()) == 0;
}

}  // namespace

void TManufacturerCatalogue::Load(const std::string& libraryFolder) {
  manufacturers_.clear();
  companies_.clear();
  collections_.clear();
  if (libraryFolder.empty()) return;
  for (const std::string& folder : ListSubfolders(libraryFolder)) {
    bool any = false;
    CXmlDeserializator implants;
    if (LoadFile(JoinPath({libraryFolder, folder, "implant_manufacturers.cxml"}), implants)) {
      any = true;
      TCatalogueManufacturer manufacturer;
      manufacturer.collection = folder;
      implants.ReadString("NAME", manufacturer.name);
      manufacturer.folder = manufacturer.name;
      ForEachEntry(implants, "MODELS", manufacturer.models, [&manufacturer](const CXmlDeserializator& m) {
        TCatalogueModel model;
        m.ReadString("NAME", model.name);
        ForEachEntry(m, "IMPLANTS", model.implants, [&model](const CXmlDeserializator& i) { model.implants.push_back(ReadImplant(i)); });
        SortByName(model.implants);
        manufacturer.models.push_back(std::move(model));
      });
      SortByName(manufacturer.models);
      manufacturers_.push_back(std::move(manufacturer));
    }
    CXmlDeserializator abutments;
    if (LoadFile(JoinPath({libraryFolder, folder, "abutment_manufacturers.cxml"}), abutments)) {
      any = true;
      ForEachEntry(abutments, "COMPANIES", companies_, [this, &folder](const CXmlDeserializator& c) {
        TCatalogueCompany company;
        company.collection = folder;
        c.ReadString("NAME", company.name);
        company.folder = company.name;
        ForEachEntry(c, "ABUTMENTS", company.types, [&company](const CXmlDeserializator& t) {
          TCatalogueAbutmentType type;
          t.ReadString("NAME", type.name);
          ForEachEntry(t, "SIZES", type.sizes, [&type](const CXmlDeserializator& s) { type.sizes.push_back(ReadSize(s)); });
          SortByName(type.sizes);
          company.types.push_back(std::move(type));
        });
        SortByName(company.types);
        company.scabObj = ReadComponents(c, "SCABOBJ");
        company.prscObj = ReadComponents(c, "PRSCOBJ");
        company.scscObj = ReadComponents(c, "SCSCOBJ");
        company.implantAnalog = ReadComponents(c, "IMPLANT_ANALOG");
        companies_.push_back(std::move(company));
      });
    }
    if (any) collections_.push_back(folder);
  }
  SortByName(manufacturers_);
  SortByName(companies_);
}
