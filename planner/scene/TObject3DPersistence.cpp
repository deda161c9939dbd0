// TObject3D: the object's keys in a project store and its own files.
//
// Keys under the prefix, in the order written:
//   SHAPE_POINTS                 point count (the base writes no points; subclasses do)
//   OBJECT_TYPE, OBJECT_SUB_TYPE kind and sub kind
//   OBJECT_NAME                  name, UTF-8
//   VISIBLE, ENABLED             0 or 1
//   OWNER_COUNT                  number of views
//   OWNER_<i>::                  image-type name of view i ("AXIAL" ... "STL_SURFACE")
//   CLRED, CLGREEN, CLBLUE, CLALPHA   colour, 0-255 each

#include "TObject3D.h"

#include "CXml.h"
#include "CountedEntries.h"
#include "ImageTypeNames.h"
#include "MessageBoxes.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TSimpleLogger.h"

#include <algorithm>
#include <memory>

namespace {

QString OwnerKey(const QString& prefix, int index) {
  return prefix + "OWNER_" + QString::number(index) + "::";
}

int ClampComponent(int value) { return std::clamp(value, 0, 255); }

}  // namespace

void TObject3D::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  store->SetIntData(prefix + "SHAPE_POINTS", pointCount);
  store->SetIntData(prefix + "OBJECT_TYPE", type);
  store->SetIntData(prefix + "OBJECT_SUB_TYPE", subType);
  store->SetStringData(prefix + "OBJECT_NAME", name);
  store->SetIntData(prefix + "VISIBLE", visible);
  store->SetIntData(prefix + "ENABLED", enabled);
  const std::vector<TPresenterWindow*> owners = GetViews();
  store->SetIntData(prefix + "OWNER_COUNT", static_cast<int>(owners.size()));
  for (size_t i = 0; i < owners.size(); ++i) {
    store->SetStringData(OwnerKey(prefix, static_cast<int>(i)),
                         ImageTypeName(owners[i]->GetImageType()));
  }
  store->SetIntData(prefix + "CLRED", color.red());
  store->SetIntData(prefix + "CLGREEN", color.green());
  store->SetIntData(prefix + "CLBLUE", color.blue());
  store->SetIntData(prefix + "CLALPHA", color.alpha());
}

void TObject3D::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  loaded = 1;

  QString text;
  store->GetStringData(prefix + "OBJECT_NAME", text);
  SetName(text.isNull() ? QString("") : text);
  int value = 0;
  if (store->GetIntData(prefix + "OBJECT_TYPE", value) == 0) SetType(value);
  if (store->GetIntData(prefix + "OBJECT_SUB_TYPE", value) == 0) SetSubType(value);
  if (store->GetIntData(prefix + "VISIBLE", value) == 0) visible = value;
  if (store->GetIntData(prefix + "ENABLED", value) == 0) enabled = value;

  // The views: only the entries the store holds, whatever count it announces.
  int ownerCount = 0;
  store->GetIntData(prefix + "OWNER_COUNT", ownerCount);
  TPlannerServices& services = PlannerServices();
  bool invalidName = false;
  for (const CountedEntry& entry : FindCountedEntries(store, prefix, "OWNER_", ownerCount)) {
    if (!services.HasLayoutManager()) break;
    QString viewName;
    store->GetStringData(OwnerKey(prefix, entry.index), viewName);
    int imageType = 0;
    if (!FindImageType(viewName, imageType)) {
      // An unknown name falls back to the axial view; the user is told once per object.
      invalidName = true;
      imageType = 0;
    }
    AddView(services.GetPresenterWindow(imageType, 0));
  }
  if (invalidName) {
    GlobalLog("TObject3D::LoadFromXML invalid view name in object " + name);
    ShowInformationMessage("Invalid image type", services.GetMainWindow());
  }

  int red = 0, green = 0, blue = 0, alpha = 0;
  if (store->GetIntData(prefix + "CLRED", red) == 0 &&
      store->GetIntData(prefix + "CLGREEN", green) == 0 &&
      store->GetIntData(prefix + "CLBLUE", blue) == 0 &&
      store->GetIntData(prefix + "CLALPHA", alpha) == 0) {
    color.setRgb(ClampComponent(red), ClampComponent(green), ClampComponent(blue),
                 ClampComponent(alpha));
  }
}

int TObject3D::SaveToFile(const QString& fileName) {
  if (fileName.isEmpty()) return 0;
  auto store = std::make_unique<CXml>();
  SaveToXML(store.get(), QString(""));
  return store->SaveToFile(fileName) == 1 ? 1 : 0;
}

bool TObject3D::LoadFromFile(const QString& fileName) {
  auto store = std::make_unique<CXml>();
  if (store->LoadFromFile(fileName) != 0) return false;
  LoadFromXML(store.get(), QString(""));
  return true;
}
