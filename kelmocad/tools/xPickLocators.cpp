/*
 * Caches a search tree per prop and checks it against the actor's current mesh on each request.
 */
#include "xPickLocators.h"

#include <vtkActor.h>
#include <vtkDataSet.h>
#include <vtkMapper.h>
#include <vtkStaticCellLocator.h>

#include <algorithm>
#include <iterator>

vtkAbstractCellLocator* xPickLocators::Get(vtkProp* prop) {
  vtkActor* actor = vtkActor::SafeDownCast(prop);
  vtkDataSet* data = actor && actor->GetMapper() ? actor->GetMapper()->GetInput() : nullptr;
  if (!data || data->GetNumberOfCells() == 0) return nullptr;
  Entry& entry = locators[prop];
  // Rebuilds for a new entry, a swapped data set or a mesh modified since: built at 120 and
  // modified at 135 rebuilds, equal times reuse the tree.
  if (!entry.locator || entry.locator->GetDataSet() != data || entry.built < data->GetMTime()) {
    entry.locator = vtkSmartPointer<vtkStaticCellLocator>::New();
    entry.locator->SetDataSet(data);
    entry.locator->BuildLocator();
    entry.built = data->GetMTime();
  }
  return entry.locator;
}

void xPickLocators::Retain(const std::vector<vtkProp*>& props) {
  for (auto it = locators.begin(); it != locators.end();)
    it = std::find(props.begin(), props.end(), it->first) == props.end() ? locators.erase(it) : std::next(it);
}
