#pragma once
// xPickLocators: the cell locators the pickers hand to vtkCellPicker, one per actor, built at an
// actor's first use and again after its mesh changed, so that a pick on a large scan walks a
// tree instead of every triangle.
//
// @warning GUI thread only.

#include <vtkAbstractCellLocator.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <unordered_map>
#include <vector>

class vtkProp;

class xPickLocators {
 public:
  // The locator of the actor's mapper input, or null for a prop without cells.
  vtkAbstractCellLocator* Get(vtkProp* prop);
  void Forget(vtkProp* prop) { locators.erase(prop); }
  void Clear() { locators.clear(); }
  // Forgets the locators of every prop not in the list (they would keep old meshes alive).
  void Retain(const std::vector<vtkProp*>& props);

 private:
  struct Entry {
    vtkSmartPointer<vtkAbstractCellLocator> locator;
    vtkMTimeType built = 0;
  };
  std::unordered_map<vtkProp*, Entry> locators;
};
