// TSTLLibraryDatabase: the look-ups by stored file name, the abutment records, the record values
// and the renames of the edit mode, all over the loaded catalogues.
#include "TSTLLibraryDatabase.h"

#include <algorithm>
#include <cctype>

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// the bytes of non-ASCII text are where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return text;
}

// Whether `fileName` is the stored file name of an entry with this GUID.  An entry without a
// GUID has no stored file.
bool IsStoredFileOf(const std::string& lowerFileName, const TGuid& guid) {
  // The caller lowers the file name once, and ToText gives lower-case digits, so upper-case names
  // such as "….STL" match too. Without the test for the nil GUID, all entries that lack a GUID
  // would answer to one and the same file name.
  return guid != TGuid::Nil() && lowerFileName == guid.ToText() + ".stl";
}

// Gives the first entry of that name or null. For a const list the result is a pointer to const,
// so one template serves both reading and renaming. The pointer stays good while names change, but
// not when entries are added to the list or removed.
template <typename Items>
auto* Named(Items& items, const std::string& name) {
  auto it = std::find_if(items.begin(), items.end(), [&name](const auto& item) { return item.name == name; });
  return it == items.end() ? nullptr : &*it;
}

template <typename Items>
bool HasName(const Items& items, const std::string& name) {
  return Named(items, name) != nullptr;
}

// Appends `value` when the entry's fields hold the filter: keys[i] names a field of `fields`
// (pairs of field name and value) that must equal values[i].
void AppendIfMatching(const std::vector<std::pair<const char*, const std::string*>>& fields,
                      const TSTLLibraryDatabase::Texts& keys, const TSTLLibraryDatabase::Texts& values,
                      const std::string& value, TSTLLibraryDatabase::Texts& out) {
  // All pairs must hold, so an empty filter lets every entry through. A key that this kind of
  // record does not have rejects the entry instead of being skipped. With keys MANUFACTURER, MODEL
  // and values "Acme", "straight", an implant passes only under that model of that manufacturer.
  // The values must be as many as the keys, which GetRecordValues checks beforehand.
  for (size_t k = 0; k < keys.size(); ++k) {
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return keys[k] == f.first; });
    if (field == fields.end() || *field->second != values[k]) return;
  }
  out.push_back(value);
}

// Renames the entry of that name unless another entry of the list has the new name.
template <typename Items>
bool RenameEntry(Items& items, const std::string& oldName, const std::string& newName) {
  auto* entry = Named(items, oldName);
  // Both tests come before the assignment, so a refused rename leaves the list as it was.
  if (!entry || HasName(items, newName)) return false;
  entry->name = newName;
  return true;
}

// An empty or unchanged new name makes the rename methods return false; it does not count as a
// success without effect.
bool IsRename(const std::string& oldName, const std::string& newName) {
  return !newName.empty() && newName != oldName;
}

}  // namespace

// The label is the text before the first space: "4.1 x 10 mm" gives "4.1". Without a space, find
// gives npos and the whole name is the label; a leading space gives an empty label.
std::string TSTLLibraryDatabase::DiameterLabel(const std::string& implantName) {
  return implantName.substr(0, implantName.find(' '));
}

// ---- Look-ups -------------------------------------------------------------------------------

int TSTLLibraryDatabase::FindImplantByFileName(const std::string& fileName, ImplantFileRecord& record) const {
  // The record is cleared first, so a miss returns 0 with an empty record and not with what the
  // caller had in it.
  record = ImplantFileRecord();
  const std::string lower = Lower(fileName);
  int matches = 0;
  for (const TCatalogueManufacturer& m : catalogue_.Manufacturers()) {
    for (const TCatalogueModel& mo : m.models) {
      for (const TCatalogueImplant& i : mo.implants) {
        if (!IsStoredFileOf(lower, i.guid)) continue;
        // Each further match overwrites the record, so it ends up holding the last one in
        // catalogue order. The count tells the caller whether the answer is unique.
        record = {m.name, mo.name, DiameterLabel(i.name), i.name};
        ++matches;
      }
    }
  }
  return matches;
}

// Works as FindImplantByFileName does, on the abutment side: 0 leaves an empty record, and with
// more than one match the last one stands.
int TSTLLibraryDatabase::FindAbutmentByFileName(const std::string& fileName, AbutmentFileRecord& record) const {
  record = AbutmentFileRecord();
  const std::string lower = Lower(fileName);
  int matches = 0;
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    for (const TCatalogueAbutmentType& t : c.types) {
      for (const TCatalogueAbutmentSize& s : t.sizes) {
        if (!IsStoredFileOf(lower, s.guid)) continue;
        record = {c.name, t.name, s.name};
        ++matches;
      }
    }
  }
  return matches;
}

int TSTLLibraryDatabase::FindAbutmentRecords(const std::string& abutment, std::vector<AbutmentRecord>& out) const {
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    for (const TCatalogueAbutmentType& t : c.types) {
      if (t.name != abutment) continue;
      // No implant narrows the records: each size of each type of that name is added, whichever
      // company holds it. The result is the length of the whole list, earlier records included.
      for (const TCatalogueAbutmentSize& s : t.sizes)
        out.push_back({c.name, t.name, s.name, s.guid.ToText(), StoredPath(c.name, "primary_abutment", s.guid)});
    }
  }
  return int(out.size());
}

int TSTLLibraryDatabase::GetRecordValues(const std::string& tag, const Texts& keys, const Texts& values,
                                         Texts& out) const {
  // Keys and values pair up by index, and AppendIfMatching reads values[k] without a check of its
  // own, so lists of unequal length are turned away here.
  if (keys.size() != values.size()) return int(out.size());
  for (const TCatalogueManufacturer& m : catalogue_.Manufacturers()) {
    // A manufacturer has no record above it, so its field list is empty and a filter with any key
    // rejects it, even the key MANUFACTURER. The same holds for COMPANY below.
    if (tag == "MANUFACTURER") AppendIfMatching({}, keys, values, m.name, out);
    for (const TCatalogueModel& mo : m.models) {
      if (tag == "MODEL") AppendIfMatching({{"MANUFACTURER", &m.name}}, keys, values, mo.name, out);
      // The test stands after the MODEL line so that models are still answered; it spares the walk
      // through the implants for the other tags.
      if (tag != "IMPLANT") continue;
      for (const TCatalogueImplant& i : mo.implants)
        AppendIfMatching({{"MANUFACTURER", &m.name}, {"MODEL", &mo.name}}, keys, values, i.name, out);
    }
  }
  // The tag picks one level of one of the two trees. Both loops run for each call, and a tag that
  // neither knows leaves the list unchanged.
  for (const TCatalogueCompany& c : catalogue_.Companies()) {
    if (tag == "COMPANY") AppendIfMatching({}, keys, values, c.name, out);
    for (const TCatalogueAbutmentType& t : c.types) {
      if (tag == "ABUTMENT") AppendIfMatching({{"COMPANY", &c.name}}, keys, values, t.name, out);
      if (tag != "ABUTMENT_SIZE") continue;
      for (const TCatalogueAbutmentSize& s : t.sizes)
        AppendIfMatching({{"COMPANY", &c.name}, {"ABUTMENT", &t.name}}, keys, values, s.name, out);
    }
  }
  return int(out.size());
}

// ---- Renames --------------------------------------------------------------------------------

bool TSTLLibraryDatabase::RenameManufacturer(const std::string& oldName, const std::string& newName) {
  auto& makers = catalogue_.Manufacturers();
  // A new name already in use is refused, since look-ups go by name and could no longer tell the
  // two manufacturers apart. Nothing has been written at this point.
  if (!IsRename(oldName, newName) || !HasName(makers, oldName) || HasName(makers, newName)) return false;
  // The same maker may come from several collections: all of its entries take the new name.
  for (TCatalogueManufacturer& m : makers)
    if (m.name == oldName) m.name = newName;
  return true;
}

bool TSTLLibraryDatabase::RenameModel(const std::string& manufacturer, const std::string& oldModel,
                                      const std::string& sameManufacturer, const std::string& newModel) {
  // The second manufacturer must repeat the first: a model can get another name but cannot be
  // moved to another manufacturer.
  if (sameManufacturer != manufacturer || !IsRename(oldModel, newModel)) return false;
  TCatalogueManufacturer* m = Named(catalogue_.Manufacturers(), manufacturer);
  return m && RenameEntry(m->models, oldModel, newModel);
}

bool TSTLLibraryDatabase::RenameImplant(const std::string& manufacturer, const std::string& model,
                                        const std::string& oldImplant, const std::string& sameManufacturer,
                                        const std::string& sameModel, const std::string& newImplant) {
  if (sameManufacturer != manufacturer || sameModel != model || !IsRename(oldImplant, newImplant)) return false;
  TCatalogueManufacturer* m = Named(catalogue_.Manufacturers(), manufacturer);
  // A missing manufacturer or model turns into null and is passed down, so each missing level ends
  // in false at the return.
  TCatalogueModel* mo = m ? Named(m->models, model) : nullptr;
  return mo && RenameEntry(mo->implants, oldImplant, newImplant);
}

bool TSTLLibraryDatabase::RenameAbutment(const std::string& manufacturer, const std::string& model,
                                         const std::string& implant, const std::string& oldAbutment,
                                         const std::string& sameManufacturer, const std::string& sameModel,
                                         const std::string& sameImplant, const std::string& newAbutment) {
  if (sameManufacturer != manufacturer || sameModel != model || sameImplant != implant ||
      !IsRename(oldAbutment, newAbutment))
    return false;
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  if (!i) return false;
  // The work is done in two passes. The first gathers the types and checks the new name in each
  // company concerned, the second writes. A clash in the second company therefore leaves the first
  // one unrenamed as well.
  std::vector<TCatalogueAbutmentType*> renamed;
  for (TCatalogueCompany& c : catalogue_.Companies()) {
    TCatalogueAbutmentType* t = Named(c.types, oldAbutment);
    // A company whose type of this name has no size the implant refers to keeps its name. Where
    // there is one, the type itself is renamed, so other implants that refer to it see the new
    // name too.
    if (!t || !AnySizeReferenced(*t, i->abRef)) continue;
    // A clash counts within one company: another company may already use the new name for a type
    // of its own.
    if (HasName(c.types, newAbutment)) return false;
    renamed.push_back(t);
  }
  for (TCatalogueAbutmentType* t : renamed) t->name = newAbutment;
  return !renamed.empty();
}

bool TSTLLibraryDatabase::RenameAbutmentSize(const std::string& manufacturer, const std::string& model,
                                             const std::string& implant, const std::string& abutment,
                                             const std::string& oldSize, const std::string& sameManufacturer,
                                             const std::string& sameModel, const std::string& sameImplant,
                                             const std::string& sameAbutment, const std::string& newSize) {
  if (sameManufacturer != manufacturer || sameModel != model || sameImplant != implant || sameAbutment != abutment ||
      !IsRename(oldSize, newSize))
    return false;
  const TCatalogueImplant* i = FindImplant(manufacturer, model, implant);
  if (!i) return false;
  std::vector<TCatalogueAbutmentSize*> renamed;
  for (TCatalogueCompany& c : catalogue_.Companies()) {
    TCatalogueAbutmentType* t = Named(c.types, abutment);
    if (!t) continue;
    TCatalogueAbutmentSize* s = Named(t->sizes, oldSize);
    // Here the size itself must be referenced, whereas RenameAbutment is content with any size of
    // the type.
    if (!s || !Referenced(i->abRef, s->guid)) continue;
    // Returning before the second loop keeps the rename whole, as in RenameAbutment: either all
    // gathered sizes get the new name or none does.
    if (HasName(t->sizes, newSize)) return false;
    renamed.push_back(s);
  }
  for (TCatalogueAbutmentSize* s : renamed) s->name = newSize;
  return !renamed.empty();
}
