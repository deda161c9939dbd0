#pragma once
// The codes of the visual objects' properties carried by the property events and the notifier's
// property signals, and the shading an object is drawn with.

#include <QMetaType>

enum TVisualObjectProperty {
  kPropertyColor = 0,
  kPropertyName = 1,
  kPropertyVisible = 2,
  kPropertyOpacity = 3,
  kPropertyLocked = 4,
  kPropertyComputeContact = 5,
  kPropertyRepresentation = 6,
};

// 0 smooth shading, 1 flat shading, 2 the shaded surface with its edges drawn.  A project file
// may hold any other number, which is kept as it was read: the fixed type makes every int a
// value of the enumeration.
enum TRepresentation : int { kRepresentationSmooth = 0, kRepresentationFlat = 1, kRepresentationEdges = 2 };

Q_DECLARE_METATYPE(TVisualObjectProperty)
Q_DECLARE_METATYPE(TRepresentation)
