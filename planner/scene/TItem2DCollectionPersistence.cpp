// TItem2DCollection: the project section of the 2D items.
//
// Keys under the prefix, after the objects (TObject3DCollection):
//   iAnnotAdded, iDistanceAdded, iAngleAdded, iPolyAdded   the number of the last name of a kind

#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <limits>

#include "CXml.h"
#include "MessageBoxes.h"
#include "MessageSink.h"
#include "TItem2D.h"
#include "TItem2DCollection.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"

namespace {

// Whether the main window lists items of the kind by name.
bool Listed(int type) {
  return type == _ANNOTATION || type == _DISTANCE || type == _ANGLE || type == _POLYGON ||
         type == _SCULPTING_POLYGON;
}

// The number n of a name "<word> n"; 0 when the name is not of that form.
int NameNumber(const QString& name, const QString& word) {
  const QString prefix = word + " ";
  if (!name.startsWith(prefix)) return 0;
  bool ok = false;
  const int number = name.mid(prefix.size()).toInt(&ok);
  return ok && number > 0 ? number : 0;
}

}  // namespace

void TItem2DCollection::SaveToXML(CXml* store, QString prefix) {
  if (!store) return;
  TPlannerServices& services = PlannerServices();
  TPresenterWindow* window3D = services.Get3DPresenterWindow();
  if (window3D && CountItemsInWindow(window3D) > 0) {
    vl::MessageRequest warning;
    warning.kind = vl::MessageKind::Warning;
    warning.parent = services.GetMainWindow();
    warning.title = tr("Warning!");
    warning.text = tr("3D measurements are not saved in the project.");
    warning.buttons = QMessageBox::Ok;
    vl::ShowMessage(warning);
  }
  TObject3DCollection::SaveToXML(store, prefix);
  store->SetIntData(prefix + "iAnnotAdded", annotationsAdded);
  store->SetIntData(prefix + "iDistanceAdded", distancesAdded);
  store->SetIntData(prefix + "iAngleAdded", anglesAdded);
  store->SetIntData(prefix + "iPolyAdded", polygonsAdded);
}

void TItem2DCollection::LoadFromXML(CXml* store, QString prefix) {
  if (!store) return;
  const int firstLoaded = GetCount();
  loading = true;
  unknownKinds = 0;
  TObject3DCollection::LoadFromXML(store, prefix);
  loading = false;

  TPlannerServices& services = PlannerServices();
  int damagedPoints = 0;
  for (int i = firstLoaded; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    if (Listed(item->GetType())) services.AddItemName(item->GetName());
    if (auto* item2D = qobject_cast<TItem2D*>(item))
      damagedPoints += item2D->GetDamagedPointCount();
  }
  // A spacer read from the project waits for its panel like a new one, but must not take the
  // next press in a view as if the user were placing it.
  if (activeItem && activeItem->IsLoaded()) activeItem = nullptr;

  QStringList problems;
  const struct {
    const char* key;
    int* counter;
  } counters[] = {{"iAnnotAdded", &annotationsAdded},
                  {"iDistanceAdded", &distancesAdded},
                  {"iAngleAdded", &anglesAdded},
                  {"iPolyAdded", &polygonsAdded}};
  for (const auto& entry : counters) {
    const QString key = prefix + entry.key;
    if (!store->HasTag(key)) continue;
    int value = 0;
    // The next name adds one: the largest int is not a usable count.
    if (store->GetIntData(key, value) == 0 && value >= 0 &&
        value < std::numeric_limits<int>::max()) {
      *entry.counter = value;
    } else {
      problems << tr("The counter %1 is invalid and was not used.").arg(entry.key);
    }
  }
  RaiseCountersToNames(firstLoaded);

  if (unknownKinds > 0) {
    problems << tr("%1 objects of an unknown kind were left out.").arg(unknownKinds);
  }
  if (damagedPoints > 0) {
    problems << tr("%1 points could not be read and were put at the origin.").arg(damagedPoints);
  }
  if (!problems.isEmpty()) {
    GlobalLog("TItem2DCollection::LoadFromXML " + prefix + ": " + problems.join(" "));
    ShowInformationMessage(
        tr("Parts of the project section \"%1\" could not be read:\n%2\nEverything "
           "else was read.")
            .arg(prefix, problems.join("\n")),
        services.GetMainWindow());
  }
}

void TItem2DCollection::RaiseCountersToNames(int firstLoaded) {
  for (int i = firstLoaded; i < GetCount(); ++i) {
    TObject3D* item = GetItem(i);
    int* counter = CounterOf(item->GetType());
    if (!counter) continue;
    const int number = NameNumber(item->GetName(), WordOf(item->GetType()));
    // The largest int is kept free: the next name adds one.
    *counter = std::max(*counter, std::min(number, std::numeric_limits<int>::max() - 1));
  }
}
