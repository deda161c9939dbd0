#include "xPropertyTable.h"

#include <QObject>

namespace {

// Plain pointers, so that a runtime torn down during static destruction still finds them (null
// once released).
xPropertyTable* current = nullptr;
xPropertyTable* owned = nullptr;

// A table the runtime did not release before the program ends is released here.
struct ReleaseAtExit {
  ~ReleaseAtExit() { xPropertyTable::Release(); }
} releaseAtExit;

struct RangeEntry {
  int id;
  const char* name;
  float initial, min, max, step;
};

constexpr RangeEntry kRanges[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Crown thickness"), 0.1f, 0.1f, 2.0f, 0.25f},
    {1, QT_TRANSLATE_NOOP("QObject", "Crown cement spacer"), 0.1f, 0.1f, 1.0f, 0.05f},
    {2, QT_TRANSLATE_NOOP("QObject", "Abutment cement spacer"), 0.1f, 0.1f, 1.0f, 0.05f},
    {3, QT_TRANSLATE_NOOP("QObject", "Teeth offset"), 0.2f, 0.1f, 0.5f, 0.01f},
    {4, QT_TRANSLATE_NOOP("QObject", "Tool size"), 5.0f, 0.5f, 30.0f, 0.1f},
    {5, QT_TRANSLATE_NOOP("QObject", "Tool strength"), 60.0f, 1.0f, 100.0f, 1.0f},
    {9, QT_TRANSLATE_NOOP("QObject", "Tool size"), 2.0f, 0.5f, 30.0f, 0.5f},
    {10, QT_TRANSLATE_NOOP("QObject", "Tool strength"), 40.0f, 1.0f, 100.0f, 1.0f},
    {11, QT_TRANSLATE_NOOP("QObject", "Size"), 5.0f, 0.5f, 30.0f, 0.5f},
    {12, QT_TRANSLATE_NOOP("QObject", "Height"), 20.0f, 1.0f, 50.0f, 1.0f},
    {13, QT_TRANSLATE_NOOP("QObject", "Angle"), 0.0f, 0.0f, 90.0f, 0.5f},
    {14, QT_TRANSLATE_NOOP("QObject", "Handle angle"), 0.0f, -90.0f, 90.0f, 0.5f},
    {15, QT_TRANSLATE_NOOP("QObject", "Blockout offset"), 0.1f, 0.0f, 1.0f, 0.01f},
    {16, QT_TRANSLATE_NOOP("QObject", "Blockout angle"), 0.0f, 0.0f, 30.0f, 0.5f},
    {17, QT_TRANSLATE_NOOP("QObject", "Undercuts up to"), 0.1f, 0.0f, 3.0f, 0.01f},
    {18, QT_TRANSLATE_NOOP("QObject", "Smooth diameter"), 1.0f, 0.0f, 6.0f, 0.01f},
    {19, QT_TRANSLATE_NOOP("QObject", "Repair mesh filter"), 0.0f, 0.0f, 10.0f, 1.0f},
    {20, QT_TRANSLATE_NOOP("QObject", "Main offset"), 2.0f, 0.0f, 5.0f, 0.01f},
    {21, QT_TRANSLATE_NOOP("QObject", "Perimeter thickness"), 2.0f, 1.0f, 8.0f, 0.01f},
    {22, QT_TRANSLATE_NOOP("QObject", "Occlusion thickness"), 3.0f, 1.0f, 8.0f, 0.01f},
    {23, QT_TRANSLATE_NOOP("QObject", "Regions offset size"), 2.0f, 0.5f, 30.0f, 0.5f},
    {24, QT_TRANSLATE_NOOP("QObject", "Bone Threshold"), 400.0f, 100.0f, 500.0f, 1.0f},
    {25, QT_TRANSLATE_NOOP("QObject", "Background"), 200.0f, 100.0f, 300.0f, 1.0f},
};

struct BoolEntry {
  int id;
  const char* name;
};

constexpr BoolEntry kSwitches[] = {
    {6, QT_TRANSLATE_NOOP("QObject", "Fill")},
    {7, QT_TRANSLATE_NOOP("QObject", "Keep opposing arch in occlusion")},
    {8, QT_TRANSLATE_NOOP("QObject", "Move opposing tooth")},
};

}  // namespace

xPropertyTable::~xPropertyTable() { Destroy(*this); }

xPropertyTable* xPropertyTable::Build(xPropertyTable& table) {
  table.entries.clear();
  // Translated now, so the names follow the language active when the CAD document is made.
  for (const RangeEntry& e : kRanges)
    table.Put(e.id, std::make_unique<xRangeProperty<float>>(e.id, QObject::tr(e.name), e.initial, e.min, e.max, e.step));
  for (const BoolEntry& e : kSwitches) table.Put(e.id, std::make_unique<xBoolProperty>(e.id, QObject::tr(e.name), false));
  current = &table;
  return &table;
}

void xPropertyTable::Destroy(xPropertyTable& table) {
  if (current == &table) current = nullptr;
  table.entries.clear();
}

void xPropertyTable::Build() {
  Release();
  owned = new xPropertyTable;
  Build(*owned);
}

void xPropertyTable::Release() {
  xPropertyTable* table = owned;
  owned = nullptr;
  if (!table) return;
  Destroy(*table);
  delete table;
}

xPropertyBase* xPropertyTable::Find(int id) const {
  const auto it = entries.find(id);
  return it == entries.end() ? nullptr : it->second.get();
}

xRangeProperty<float>* xPropertyTable::FindRange(int id) const { return dynamic_cast<xRangeProperty<float>*>(Find(id)); }

xBoolProperty* xPropertyTable::FindBool(int id) const { return dynamic_cast<xBoolProperty*>(Find(id)); }

void xPropertyTable::Put(int id, std::unique_ptr<xPropertyBase> entry) { entries[id] = std::move(entry); }

xPropertyTable* GetPropertyTable() { return current; }
