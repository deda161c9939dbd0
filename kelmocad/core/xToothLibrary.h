#pragma once
// xToothLibrary: one tooth of a teeth library: its crown and pontic meshes and the transform that
// places both in the library's frame.  The meshes come from the library folder's
// "teeth/upperjaw/N.xpd" (or "pontics/...", "lowerjaw" for quadrants 3 and 4); the left side
// (quadrants 2 and 4) shares the right side's files and is mirrored in y after loading.
//
// Element "tooth": "number", "quadrant" (decimal text) and "transformation" (the 16 matrix
// elements row by row, six decimals each, blank-separated, always with a decimal point).
//
// @warning GUI thread only.

#include "xPolyData.h"
#include "xSerialize.h"

#include <QString>

#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

class xToothLibrary : public xSerialize {
 public:
  xToothLibrary(int number, int quadrant);
  ~xToothLibrary() override;
  xToothLibrary(const xToothLibrary&) = delete;
  xToothLibrary& operator=(const xToothLibrary&) = delete;

  int GetNumber() const { return number; }
  int GetQuadrant() const { return quadrant; }
  xPolyData* GetToothMesh() const { return toothMesh; }
  xPolyData* GetPonticMesh() const { return ponticMesh; }
  vtkTransform* GetTransformation() const { return transformation; }

  // "teeth/upperjaw", "pontics/lowerjaw", ...
  QString GetSubFolder(bool pontic) const;
  // The sub-folder, "/", the number and the extension: "pontics/lowerjaw/6.xpd".
  QString GetMeshPath(bool pontic, const QString& extension) const;
  // Both meshes from the folder (ending in "/"); a file that is missing or broken leaves its
  // mesh empty and is logged.  Then the left side is mirrored.
  void LoadXpd(const QString& libraryFolder);
  void LoadStl(const QString& libraryFolder);
  // The centre of the crown mesh's bounds, placed by the transformation.
  void GetToothWorldCenter(double center[3]) const;

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;

 private:
  void Load(const QString& libraryFolder, bool stl);
  void MirrorLeftSide();

  vtkSmartPointer<xPolyData> toothMesh;
  vtkSmartPointer<xPolyData> ponticMesh;
  vtkNew<vtkTransform> transformation;
  int number;
  int quadrant;
};

// The 16 elements of the matrix row by row, "%f" each in the C locale, blank-separated.
QString FormatLibraryMatrix(vtkMatrix4x4* matrix);
