// TObject3DCollection: saving and loading all items under a section prefix.

#include "TObject3DCollection.h"

#include "CXml.h"
#include "CountedEntries.h"
#include "ErrorReporting.h"
#include "MessageBoxes.h"
#include "TObject3D.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"

#include <exception>

namespace {

// Returns the bare tag, such as "OBJECT_2" after the prefix. Callers add "::" to reach the keys
// inside it, while SaveToXML uses the bare form to find and delete a whole entry.
QString ObjectKey(const QString& prefix, int index) {
  return prefix + "OBJECT_" + QString::number(index);
}

bool SkippedOnSave(TObject3D* item) {
  // Four kinds of item stay out of the store: three by type, one by its exact name whatever its
  // type, and those marked deleted.
  const int type = item->GetType();
  return type == _FLY_CAMERA || type == _THIN_SLAB || type == _SELECTION ||
         item->GetName() == "Undercut_helper" || item->IsDeleted();
}

bool SkippedOnLoad(int type) {
  // Not the mirror of SkippedOnSave: a sculpting polygon is written and takes a number in the
  // store, but is not rebuilt from it.
  return type == _FLY_CAMERA || type == _THIN_SLAB || type == _SCULPTING_POLYGON ||
         type == _SELECTION;
}

}  // namespace

// Entries are numbered by what was written, not by table position. With five items where the
// second is a fly camera and the fourth throws, the store ends up with OBJECT_0, OBJECT_1,
// OBJECT_2 and a count of 3.
void TObject3DCollection::SaveToXML(CXml* store, QString prefix) {
  if (!store) return;
  TPlannerServices& services = PlannerServices();
  const int count = GetCount();
  int written = 0;
  for (int i = 0; i < count; ++i) {
    TObject3D* item = items[static_cast<size_t>(i)].get();
    if (SkippedOnSave(item)) continue;
    // Built ahead of the try block so that both handlers can report the same text.
    const QString failure =
        "Error saving object: ID=" + QString::number(written) + " NAME=" + item->GetName();
    bool saved = false;
    try {
      item->SaveToXML(store, ObjectKey(prefix, written) + "::");
      saved = true;
    } catch (const std::exception& error) {
      CatchException(failure, &error);
    } catch (...) {
      CatchException(failure);
    }
    if (!saved) {
      // The next object takes this number: nothing of the failed one may stay mixed into it.
      CXml::DeleteNode(store->FindTag(ObjectKey(prefix, written).toUtf8().constData()));
      continue;
    }
    // Advances only after a complete save, which keeps the numbers free of gaps.
    ++written;
    // Progress follows the table position, so the last of four items reports 75. The division is
    // sound because the loop body runs only when count is above zero.
    services.SetProgress(i * 100 / count);
  }
  // Written last, since the number of entries is known only once skipped and failed items have
  // dropped out.
  store->SetIntData(prefix + "OBJECTS_COUNT", written);
}

// Adds to whatever the collection already holds; nothing is cleared first. Each entry is read
// under its own handlers, so one that throws is logged and the next is still tried.
void TObject3DCollection::LoadFromXML(CXml* store, QString prefix) {
  if (!store) return;
  int announced = 0;
  store->GetIntData(prefix + "OBJECTS_COUNT", announced);
  TPlannerServices& services = PlannerServices();
  QWidget* parent = services.GetMainWindow();
  if (announced < 0) {
    GlobalLog("TObject3DCollection::LoadFromXML invalid OBJECTS_COUNT in " + prefix);
    ShowInformationMessage(tr("The project section \"%1\" gives an invalid object count (%2). "
                              "No objects were read from it.")
                               .arg(prefix)
                               .arg(announced),
                           parent);
  }

  // Only the entries the store really holds are read, whatever count it announces.
  const std::vector<CountedEntry> entries = FindCountedEntries(store, prefix, "OBJECT_", announced);
  // Only a shortfall is reported, and it does not stop the load: with 5 announced and 3 found, the
  // user is told and the 3 are read. The size is cast to a signed type so the comparison with
  // announced stays signed.
  if (announced > 0 && static_cast<long long>(entries.size()) < announced) {
    GlobalLog("TObject3DCollection::LoadFromXML " + prefix + " announces " +
              QString::number(announced) + " objects, holds " + QString::number(entries.size()));
    ShowInformationMessage(tr("The project section \"%1\" announces %2 objects but holds %3. "
                              "The objects it holds were read.")
                               .arg(prefix)
                               .arg(announced)
                               .arg(entries.size()),
                           parent);
  }

  int leftOut = 0;
  for (const CountedEntry& entry : entries) {
    // The number comes from the entry itself, not from the loop position, so a gap in the
    // numbering does not shift the keys of later entries.
    const int i = entry.index;
    const QString itemPrefix = ObjectKey(prefix, i) + "::";
    try {
      // Read from the entry's own tag: skipping a long run of entries stays cheap.
      int type = 0;
      int subType = 0;
      entry.node->GetIntData("OBJECT_TYPE", type);
      entry.node->GetIntData("OBJECT_SUB_TYPE", subType);
      // Tested before IsFull, so kinds that are never loaded do not count as left out.
      if (SkippedOnLoad(type)) continue;
      if (IsFull()) {
        // The loop goes on when the collection is full, so that the message below can give the
        // full number of objects left out.
        ++leftOut;
        continue;
      }
      TObject3D* object = AddObject(static_cast<TObjectType>(type), subType);
      if (!object) continue;
      try {
        object->LoadFromXML(store, itemPrefix);
        // A loaded object is complete: it leaves any interaction mode and its drawing phase before
        // the next entry is read.
        object->SetInteractionMode(0);
        object->FinishDrawing();
      } catch (...) {
        // Half-read objects do not stay: nothing refers to them yet, so they go for good.
        DeleteItemWithForce(object, 1);
        // Passed on to the outer handlers, which log the entry's number; the loop then continues.
        throw;
      }
    } catch (const std::exception& error) {
      CatchException("Error loading object: ID=" + QString::number(i), &error);
    } catch (...) {
      CatchException("Error loading object: ID=" + QString::number(i));
    }
  }
  if (leftOut > 0) {
    GlobalLog("TObject3DCollection::LoadFromXML collection full, objects left out: " +
              QString::number(leftOut));
    ShowInformationMessage(tr("%1 objects of the project section \"%2\" were not loaded: a "
                              "collection holds at most %3 objects.")
                               .arg(leftOut)
                               .arg(prefix)
                               .arg(kMaxItems),
                           parent);
  }
  // Comes last so that any modified state set while objects were being added and filled is
  // cleared. A null store returns earlier and leaves the state as it was.
  SetModified(0);
}
