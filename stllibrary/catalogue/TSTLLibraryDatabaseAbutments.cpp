// TSTLLibraryDatabase: the queries of abutments and the components of the abutment catalogue.
#include "TSTLLibraryDatabase.h"

#include <algorithm>
#include <set>

namespace {

// Appends behind whatever the caller's list already holds and returns the new length of the whole
// list, as the list queries below do too: a list that came in with 2 texts gives 3, not 1.
int Append(TSTLLibraryDatabase::Texts& out, std::string text) {
  out.push_back(std::move(text));
  return int(out.size());
}

// A std::set hands its names over sorted by byte and without duplicates. That holds for the added
// part alone: names the list held before are neither sorted in nor compared with the new ones.
int AppendSet(TSTLLibraryDatabase::Texts& out, const std::set<std::string>& names) {
  out.insert(out.end(), names.begin(), names.end());
  return int(out.size());
}

// One referenced component is enough, and an empty component list gives false.
bool AnyReferenced(const std::vector<TCatalogueComponent>& list, const std::vector<TGuid>& refs) {
  return std::any_of(list.begin(), list.end(), [&refs](const TCatalogueComponent& c) { return Referenced(refs, c.guid); });
}

// An entry the catalogues do not hold: no name, a GUID of its own (so its file is missing), zeros.
TCatalogueAbutmentSize EmptySize() {
  // The other fields keep the defaults of the type. The GUID is new on each call, so two questions
  // about the same unknown size build their paths from two different GUIDs.
  TCatalogueAbutmentSize size;
  size.guid = TGuid::Create();
  return size;
}

}  // namespace

// Compares company, type and size by exact name and returns the first hit. A company or type of
// the right name does not end the search, because a later entry of the same name may hold the
// size. The pointer leads into the lists of catalogue_, so it must not be kept once entries are
// added or removed there.
const TCatalogueAbutmentSize* TSTLLibraryDatabase::FindSize(const std::string& company, const std::string& type,
                                                            const std::string& size,
                                                            const std::vector<TGuid>* referencedBy) const {
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    if (c.name != company) continue;
    for (const TCatalogueAbutmentType& t : c.types) {
      if (t.name != type) continue;
      for (const TCatalogueAbutmentSize& s : t.sizes) {
        // With referencedBy given, a size of the right name but an unreferenced GUID is passed
        // over and the search goes on, so of two sizes with one name the implant gets its own.
        // Null drops the GUID test, for the queries that know no implant.
        if (s.name == size && (!referencedBy || Referenced(*referencedBy, s.guid))) return &s;
      }
    }
  }
  return nullptr;
}

// The list argument is a pointer to a member of the company and picks which of its component lists
// is searched, so one search serves scan abutments, secondary parts and analogues. The first entry
// of the name wins and is returned as a copy.
TCatalogueComponent TSTLLibraryDatabase::FindComponent(const std::string& company, const std::string& name,
                                                       ComponentList list) const {
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    if (c.name != company) continue;
    for (const TCatalogueComponent& entry : c.*list) {
      if (entry.name == name) return entry;
    }
  }
  // A miss is not reported as such: the caller gets an unnamed entry with a new GUID and can still
  // form its one text from it.
  TCatalogueComponent empty;
  empty.guid = TGuid::Create();
  return empty;
}

// Appends the names straight from the list, in catalogue order and with repeats, unlike the
// queries that gather names in a set first.
int TSTLLibraryDatabase::ReferencedComponents(const std::string& company, ComponentList list,
                                              const std::vector<TGuid>& refs, Texts& out) const {
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    if (c.name != company) continue;
    for (const TCatalogueComponent& entry : c.*list) {
      if (Referenced(refs, entry.guid)) out.push_back(entry.name);
    }
  }
  return int(out.size());
}

// ---- Abutments ------------------------------------------------------------------------------

int TSTLLibraryDatabase::GetAbutmentCompanies(const std::string& manufacturer, const std::string& model,
                                              const std::string& implant, Texts& out) const {
  // An unknown implant adds nothing, and the caller gets back the length its list already had.
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  if (!i) return int(out.size());
  // The set merges companies that occur more than once: entries "beta", "Alpha", "beta" come out
  // as "Alpha", "beta", capitals first because bytes are compared.
  std::set<std::string> names;
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    // One of three links is enough: a referenced abutment size, a referenced analogue or a
    // referenced scan component. A company can therefore be listed here for its analogue alone,
    // and GetAbutments then adds no type for it.
    const bool offers =
        std::any_of(c.types.begin(), c.types.end(),
                    [i](const TCatalogueAbutmentType& t) { return AnySizeReferenced(t, i->abRef); }) ||
        AnyReferenced(c.implantAnalog, i->iaRef) || AnyReferenced(c.prscObj, i->scRef);
    if (offers) names.insert(c.name);
  }
  return AppendSet(out, names);
}

int TSTLLibraryDatabase::GetAbutments(const std::string& manufacturer, const std::string& model,
                                      const std::string& implant, const std::string& company, Texts& out) const {
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  if (!i) return int(out.size());
  // Entries of the company that repeat a type name give that name once.
  std::set<std::string> names;
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    if (c.name != company) continue;
    for (const TCatalogueAbutmentType& t : c.types) {
      // A type counts as soon as the implant refers to one of its sizes; GetAbutmentSizes then
      // names just the referenced ones.
      if (AnySizeReferenced(t, i->abRef)) names.insert(t.name);
    }
  }
  return AppendSet(out, names);
}

int TSTLLibraryDatabase::GetAbutmentSizes(const std::string& manufacturer, const std::string& model,
                                          const std::string& implant, const std::string& company,
                                          const std::string& type, Texts& out) const {
  // This test belongs to the queries that take a type. GetAbutments and GetAbutmentCompanies have
  // none and leave an empty manufacturer to FindImplant.
  if (manufacturer.empty()) return int(out.size());
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  if (!i) return int(out.size());
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    if (c.name != company) continue;
    for (const TCatalogueAbutmentType& t : c.types) {
      if (t.name != type) continue;
      for (const TCatalogueAbutmentSize& s : t.sizes) {
        // Sizes keep the order of the catalogue and are not merged: two referenced sizes of one
        // name under this type give the name twice.
        if (Referenced(i->abRef, s.guid)) out.push_back(s.name);
      }
    }
  }
  return int(out.size());
}

// Each use defines one query about a single size. Text is an expression that may use company and
// s, the size found. A missing implant and a missing size both end in EmptySize, so a query with a
// manufacturer appends exactly one text, while an empty manufacturer appends none.
#define VL_ABUTMENT_SIZE_QUERY(Name, Text)                                                                     \
  int TSTLLibraryDatabase::Name(const std::string& manufacturer, const std::string& model,                   \
                                const std::string& implant, const std::string& company,                      \
                                const std::string& type, const std::string& size, Texts& out) const {        \
    if (manufacturer.empty()) return int(out.size());                                                          \
    const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);                                   \
    const TCatalogueAbutmentSize* found = i ? FindSize(company, type, size, &i->abRef) : nullptr;              \
    const TCatalogueAbutmentSize s = found ? *found : EmptySize();                                            \
    return Append(out, Text);                                                                                  \
  }

// The folder text must stay equal to the one in FindAbutmentRecords, which builds the path of the
// same stored file.
VL_ABUTMENT_SIZE_QUERY(GetAbutmentFile, StoredPath(company, "primary_abutment", s.guid))
VL_ABUTMENT_SIZE_QUERY(GetAbutmentAngle, NumberText(s.angle))
VL_ABUTMENT_SIZE_QUERY(GetAbutmentConnectorHeight, NumberText(double(s.connectorHeight)))
VL_ABUTMENT_SIZE_QUERY(GetAbutmentRotationZ, NumberText(s.rotationZ))
VL_ABUTMENT_SIZE_QUERY(GetAbutmentColor, std::to_string(s.color))
#undef VL_ABUTMENT_SIZE_QUERY

// ---- Components -----------------------------------------------------------------------------

int TSTLLibraryDatabase::GetScanAbutments(const std::string& manufacturer, const std::string& model,
                                          const std::string& implant, const std::string& company,
                                          Texts& out) const {
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  // The implant's scRef selects from prscObj, the third of the links by which GetAbutmentCompanies
  // accepts a company.
  return i ? ReferencedComponents(company, &TCatalogueCompany::prscObj, i->scRef, out) : int(out.size());
}

int TSTLLibraryDatabase::GetSecondaryAbutments(const std::string& company, const std::string& type,
                                               const std::string& size, Texts& out) const {
  // No implant is given, so null lets the first size of that name stand, whichever implants refer
  // to it. Where two sizes share the name, the references of the first decide.
  const TCatalogueAbutmentSize* s = FindSize(company, type, size, nullptr);
  return s ? ReferencedComponents(company, &TCatalogueCompany::scabObj, s->scabRef, out) : int(out.size());
}

int TSTLLibraryDatabase::GetSecondaryScanAbutments(const std::string& company, const std::string& type,
                                                   const std::string& size, Texts& out) const {
  const TCatalogueAbutmentSize* s = FindSize(company, type, size, nullptr);
  // The scRef of a size leads into scscObj, while the scRef of an implant leads into prscObj: the
  // field name is the same, the list is not.
  return s ? ReferencedComponents(company, &TCatalogueCompany::scscObj, s->scRef, out) : int(out.size());
}

int TSTLLibraryDatabase::GetImplantAnalogueCompanies(const std::string& manufacturer, const std::string& model,
                                                     const std::string& implant, Texts& out) const {
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  if (!i) return int(out.size());
  std::set<std::string> names;
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    // This is one of the three links GetAbutmentCompanies accepts, so a company named here is
    // named there as well, but not the other way round.
    if (AnyReferenced(c.implantAnalog, i->iaRef)) names.insert(c.name);
  }
  return AppendSet(out, names);
}

int TSTLLibraryDatabase::GetImplantAnalogues(const std::string& manufacturer, const std::string& model,
                                             const std::string& implant, const std::string& company,
                                             Texts& out) const {
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  // A company that GetImplantAnalogueCompanies names for this implant gives at least one name
  // here, since both test the same list against iaRef.
  return i ? ReferencedComponents(company, &TCatalogueCompany::implantAnalog, i->iaRef, out) : int(out.size());
}

// Each use defines three queries by pasting Prefix into their names: ScanAbutment gives
// GetScanAbutmentFile, GetScanAbutmentConnectorHeight and GetScanAbutmentColor. List is the
// company's member to search and Kind the folder of its files. No implant takes part, so
// references are not checked, and an unknown name still appends one text, made from the empty
// entry.
#define VL_COMPONENT_QUERIES(Prefix, List, Kind)                                                            \
  int TSTLLibraryDatabase::Get##Prefix##File(const std::string& company, const std::string& name,          \
                                             Texts& out) const {                                           \
    return Append(out, StoredPath(company, Kind, FindComponent(company, name, &TCatalogueCompany::List).guid)); \
  }                                                                                                         \
  int TSTLLibraryDatabase::Get##Prefix##ConnectorHeight(const std::string& company, const std::string& name, \
                                                        Texts& out) const {                                \
    return Append(out, NumberText(double(FindComponent(company, name, &TCatalogueCompany::List).connectorHeight))); \
  }                                                                                                         \
  int TSTLLibraryDatabase::Get##Prefix##Color(const std::string& company, const std::string& name,         \
                                              Texts& out) const {                                          \
    return Append(out, std::to_string(FindComponent(company, name, &TCatalogueCompany::List).color));     \
  }

// List must be the member from which the matching listing query takes its names, as prscObj is for
// GetScanAbutments. With another list, a name just offered would not be found and its path would
// carry a new GUID.
VL_COMPONENT_QUERIES(ScanAbutment, prscObj, "primary_scanabutment")
VL_COMPONENT_QUERIES(SecondaryAbutment, scabObj, "secondary_abutment")
VL_COMPONENT_QUERIES(SecondaryScanAbutment, scscObj, "secondary_scanabutment")
VL_COMPONENT_QUERIES(ImplantAnalogue, implantAnalog, "implant_analog")
#undef VL_COMPONENT_QUERIES
