#include "xPropertyTable.h"

#include <QObject>

namespace {

// A plain pointer, so that a runtime torn down during static destruction still finds it.
xPropertyTable* table = nullptr;

struct RangeEntry {
  int id;
  const char* name;
  float initial, min, max, step;
};

// The numeric entries the tools bind to; the ids not listed start unnamed, 0 (0 to 1, step 0.1).
constexpr RangeEntry kRanges[] = {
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
    {7, QT_TRANSLATE_NOOP("QObject", "Keep opposing arch in occlusion")},
    {8, QT_TRANSLATE_NOOP("QObject", "Move opposing tooth")},
};

}  // namespace

xPropertyTable::xPropertyTable() {
  for (const RangeEntry& e : kRanges)
    properties[size_t(e.id)] =
        std::make_unique<xRangeProperty<float>>(e.id, QObject::tr(e.name), e.initial, e.min, e.max, e.step);
  for (const BoolEntry& e : kSwitches) properties[size_t(e.id)] = std::make_unique<xBoolProperty>(e.id, QObject::tr(e.name), false);
  for (int id = 0; id < kPropertyCount; ++id)
    if (!properties[size_t(id)])
      properties[size_t(id)] = std::make_unique<xRangeProperty<float>>(id, QString(), 0.0f, 0.0f, 1.0f, 0.1f);
}

void xPropertyTable::Build() {
  Release();
  table = new xPropertyTable;
}

void xPropertyTable::Release() {
  delete table;
  table = nullptr;
}

xPropertyBase* xPropertyTable::Find(int id) {
  if (id < 0 || id >= kPropertyCount) return nullptr;
  return properties[size_t(id)].get();
}

xRangeProperty<float>* xPropertyTable::FindRange(int id) { return dynamic_cast<xRangeProperty<float>*>(Find(id)); }

xBoolProperty* xPropertyTable::FindBool(int id) { return dynamic_cast<xBoolProperty*>(Find(id)); }

xPropertyTable* GetPropertyTable() { return table; }
