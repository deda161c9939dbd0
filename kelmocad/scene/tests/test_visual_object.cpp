// The visual object's own part, seen through a mesh label: defaults, the setters' notifications,
// placement, representations and every key of the project read back as written (older files
// with "Kind", a Base64 name and a four-byte "Visible" still open).
#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshLabelFixtures.h"
#include "MeshLabelProject.h"
#include "xColor.h"
#include "xObservable.h"
#include "xProjectElements.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

namespace {

// Counts only the contact property, so other property changes that reach the listener leave the
// count alone. It is registered by address, which means it has to be removed before it goes out of
// scope.
struct PropertyEventCounter : IxObjectsChangeEvent {
  int contacts = 0;
  void OnObjectsChanged(IxObjectsChangeEvent*, TVisualObjectEvent, int) override {}
  void OnSelectionChanged(IxObjectsChangeEvent*) override {}
  void OnObjectPropertyChanged(IxObjectsChangeEvent*, xVisualObject*, int property) override {
    if (property == kPropertyComputeContact) ++contacts;
  }
};

// Compares all 16 elements exactly, without a tolerance: it suits matrices that were copied or
// written and read back, not ones computed again by another route. The checks are EXPECT, so one
// wrong element does not hide the others.
void ExpectSameMatrix(vtkTransform* a, vtkTransform* b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(a->GetMatrix()->GetElement(r, c), b->GetMatrix()->GetElement(r, c));
}

}  // namespace

TEST(VisualObject, MainConstructorDefaults) {
  const xMeshLabel object("implant", 22, 4, GridMesh(), false);
  // The expected colour comes from the same lookup by kind (22) that the object is held against,
  // so a change of the palette does not break the test. Alpha is checked apart from it, against 1.
  const std::array<float, 4> green = GetDefaultObjectColor(22).ToArray();
  EXPECT_EQ(object.GetColor()[0], green[0]);
  EXPECT_EQ(object.GetColor()[1], green[1]);
  EXPECT_EQ(object.GetColor()[2], green[2]);
  EXPECT_EQ(object.GetColor()[3], 1.0f);
  EXPECT_EQ(object.GetOpacity(), 1.0);
  EXPECT_TRUE(object.IsVisible());
  EXPECT_TRUE(object.IsPickable());
  EXPECT_FALSE(object.IsLocked());
  EXPECT_FALSE(object.IsPontic());
  EXPECT_FALSE(object.IsMaxilla());
  EXPECT_FALSE(object.IsRenderOverlay());
  EXPECT_EQ(object.GetRenderMask(), 3);
  EXPECT_EQ(object.GetRepresentation(), kRepresentationSmooth);
  double dir[3];
  object.GetUndercutDir(dir);
  EXPECT_EQ(dir[0], 0.0);
  EXPECT_EQ(dir[1], 0.0);
  EXPECT_EQ(dir[2], 1.0);
  // A null pointer stands for "never set" here, for the origin as for the export transform; the
  // direction has no such state and starts as +z.
  EXPECT_EQ(object.GetUndercutOrigin(), nullptr);
  EXPECT_EQ(object.GetExportTransform(), nullptr);
  // The actor shows the members: the kind's colour under the object's transform.
  double rgb[3];
  // VTK hands the colour out as doubles while the member holds floats, hence the narrowing before
  // the comparison.
  object.GetActor()->GetProperty()->GetColor(rgb);
  EXPECT_FLOAT_EQ(float(rgb[1]), green[1]);
  // Compared by address: the actor holds the object's own transform, so a change made in that
  // transform reaches the actor without being copied.
  EXPECT_EQ(object.GetActor()->GetUserTransform(), object.GetTransform());
  EXPECT_TRUE(object.IsOwnActor(object.GetActor()));
}

TEST(VisualObject, VisibilityAndOpacitySignalsAndContactBroadcast) {
  // Declared first and therefore destroyed last: the listener, the object and the spy below all go
  // while the document and the state still exist.
  CADRuntimeFixture runtime;
  PropertyEventCounter events;
  runtime.state->xObjectsChangeEventSource::AddListener(&events);
  xMeshLabel object("model", 0, 1, GridMesh(), false);
  QSignalSpy spy(runtime.document->GetObservable(), &xObservable::NotifyObjectPropertyChanged);

  // Two toggles bring the object back to visible, yet each must be announced: two signals, not
  // none because the end state equals the start.
  object.ToggleVisible();
  object.ToggleVisible();
  ASSERT_EQ(spy.count(), 2);
  for (const QList<QVariant>& args : spy) {
    EXPECT_EQ(args.at(0).value<TVisualObjectProperty>(), kPropertyVisible);
    EXPECT_EQ(args.at(2).value<QObject*>(), nullptr) << "no sender";
  }
  EXPECT_TRUE(object.IsVisible());
  EXPECT_TRUE(object.GetActor()->GetVisibility());
  spy.clear();

  // 0.25 is exact in binary, so the opacity can be compared with EXPECT_EQ on the actor.
  object.SetOpacity(0.25, false, &object);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<TVisualObjectProperty>(), kPropertyOpacity);
  EXPECT_EQ(spy.at(0).at(2).value<QObject*>(), &object) << "the sender goes along";
  EXPECT_EQ(object.GetActor()->GetProperty()->GetOpacity(), 0.25);
  spy.clear();

  object.SetColor({{0.1f, 0.2f, 0.3f, 0.4f}});
  object.SetLocked(true);
  object.SetPickable(false);
  EXPECT_EQ(spy.count(), 0) << "colour, lock and pickability announce nothing";
  EXPECT_EQ(object.GetColor()[3], 0.4f);
  EXPECT_FALSE(object.GetActor()->GetPickable());

  // The list position decides whether the flag is announced. Before one is set, the change reaches
  // neither the listener nor the signal; after SetListPosition(0), the change back to false
  // reaches both exactly once. The object is never put into the document's list here.
  object.SetComputeContacts(true);
  EXPECT_EQ(events.contacts, 0) << "not in the document: no broadcast";
  EXPECT_EQ(spy.count(), 0);
  object.SetListPosition(0);
  object.SetComputeContacts(false);
  EXPECT_EQ(events.contacts, 1);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).value<TVisualObjectProperty>(), kPropertyComputeContact);
  // The listener is a local that is destroyed before the runtime, so it is taken off the source
  // while its address is still valid.
  runtime.state->xObjectsChangeEventSource::RemoveListener(&events);
}

// (The concatenation modes are covered with the mesh label's frame.)
TEST(VisualObject, UndercutFollowsTheTransformAndTheCopyKeepsIt) {
  xMeshLabel object("model", 0, 1, GridMesh(), false);
  vtkNew<vtkTransform> tilt;
  // A turn of 90 degrees about x takes the default direction (0, 0, 1) to (0, -sin 90, cos 90) =
  // (0, -1, 0). The cosine comes out only near zero in floating point, hence the tolerance below.
  tilt->RotateX(90);
  object.SetTransform(tilt->GetMatrix());
  object.UpdateUndercutDirFromTransform();
  double dir[3];
  object.GetUndercutDir(dir);
  EXPECT_NEAR(dir[1], -1.0, 1e-12);
  EXPECT_NEAR(dir[2], 0.0, 1e-12);
  const double origin[3] = {1, 2, 3};
  object.SetUndercutOrigin(origin);
  object.SetPontic(true);
  object.SetComputeContacts(true);
  object.SetExportTransform(tilt);

  const xMeshLabel copy(object, 9);
  copy.GetUndercutDir(dir);
  EXPECT_NEAR(dir[1], -1.0, 1e-12);
  ASSERT_NE(copy.GetUndercutOrigin(), nullptr);
  EXPECT_EQ(copy.GetUndercutOrigin()[2], 3.0);
  EXPECT_TRUE(copy.IsPontic());
  EXPECT_FALSE(copy.GetComputeContacts()) << "a copy starts outside the contact computation";
  ASSERT_NE(copy.GetExportTransform(), nullptr);
  // Different addresses with equal elements: moving the copy must not move the object it was made
  // from, nor the other way round.
  EXPECT_NE(copy.GetExportTransform(), object.GetExportTransform()) << "its own transforms";
  EXPECT_NE(copy.GetTransform(), object.GetTransform());
  ExpectSameMatrix(copy.GetTransform(), object.GetTransform());
}

TEST(VisualObject, RepresentationsOnTheActor) {
  xMeshLabel object("model", 0, 1, GridMesh(), false);
  // Fetched once and used throughout, so the checks rely on SetRepresentation changing this
  // property in place and not giving the actor another.
  vtkProperty* property = object.GetActor()->GetProperty();
  object.SetRepresentation(kRepresentationEdges);
  EXPECT_TRUE(property->GetEdgeVisibility());
  EXPECT_EQ(property->GetInterpolation(), VTK_GOURAUD);
  // Follows the edges on purpose: flat has to switch the edge lines off again, not just change the
  // shading.
  object.SetRepresentation(kRepresentationFlat);
  EXPECT_FALSE(property->GetEdgeVisibility());
  EXPECT_EQ(property->GetInterpolation(), VTK_FLAT);
  // A value outside the known representations is kept by the object but leaves the actor as it
  // was. Flat has to be the step before, since the check below expects its shading to remain.
  object.SetRepresentation(TRepresentation(7));
  EXPECT_EQ(object.GetRepresentation(), 7) << "stored";
  EXPECT_EQ(property->GetInterpolation(), VTK_FLAT) << "but the looks stay";
}

TEST(VisualObject, EveryKeyReadsBackAsWritten) {
  // The name holds the characters XML must escape. The last argument is the render mask, 1 here
  // because the default of 3 would not show whether the key was read.
  xMeshLabel object("Bridge <1> & \"2\"", 13, 8, GridMesh(), false, 1);
  object.SetPickable(false);
  object.SetPontic(true);
  object.SetMaxilla(true);
  object.SetRenderOverlay(true);
  object.SetRetention(0.35);
  object.SetRepresentation(kRepresentationEdges);
  object.SetColor({{0.2f, 0.4f, 0.6f, 0.5f}});
  vtkNew<vtkTransform> place;
  // VTK premultiplies by default, so a point is first turned about y and then moved; the
  // translation column stays (3, 4, 5).
  place->Translate(3, 4, 5);
  place->RotateY(30);
  object.SetTransform(place->GetMatrix());
  // The direction has unit length (0.36 + 0.64 = 1).
  const double dir[3] = {0.6, 0.0, 0.8}, origin[3] = {1, 2, 3};
  object.SetUndercutDir(dir);

  MeshLabelProject project;
  // Written before the export transform and the undercut origin are set, to show that both keys
  // are left out; the second write further down contains them.
  QDomElement plain = project.Write(object);
  EXPECT_TRUE(plain.firstChildElement("ExportTransform").isNull()) << "only once one was set";
  EXPECT_TRUE(plain.firstChildElement("UndercutOrigin").isNull()) << "only once one was set";
  object.SetExportTransform(nullptr);
  EXPECT_EQ(object.GetExportTransform(), nullptr);
  vtkNew<vtkTransform> exportFrame;
  exportFrame->Translate(-7, 0, 0);
  object.SetExportTransform(exportFrame);
  object.SetUndercutOrigin(origin);
  const QDomElement element = project.Write(object);
  EXPECT_EQ(element.firstChildElement("Name").text(), object.GetName()) << "the name as plain text";

  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read->GetName(), object.GetName());
  EXPECT_EQ(read->GetKind(), 13);
  EXPECT_EQ(read->GetId(), 8);
  EXPECT_EQ(read->GetRenderMask(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read->GetColor()[size_t(i)], object.GetColor()[size_t(i)]);
  // The object was written with alpha 0.5, so any other value shows that it did not come from the
  // element.
  EXPECT_NE(read->GetColor()[3], 0.5f) << "alpha is not stored";
  EXPECT_FALSE(read->IsPickable());
  EXPECT_TRUE(read->IsPontic());
  EXPECT_TRUE(read->IsMaxilla());
  EXPECT_TRUE(read->IsRenderOverlay());
  // 0.35 has no exact binary form, so equality holds only if the written value keeps the full
  // precision of the double.
  EXPECT_EQ(read->GetRetention(), 0.35);
  EXPECT_EQ(read->GetRepresentation(), kRepresentationEdges);
  ExpectSameMatrix(read->GetTransform(), object.GetTransform());
  ExpectSameMatrix(read->GetTransformInv(), object.GetTransformInv());
  ASSERT_NE(read->GetExportTransform(), nullptr);
  ExpectSameMatrix(read->GetExportTransform(), object.GetExportTransform());
  double readDir[3];
  read->GetUndercutDir(readDir);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readDir[i], dir[i]);
  ASSERT_NE(read->GetUndercutOrigin(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read->GetUndercutOrigin()[i], origin[i]);
  EXPECT_EQ(read->GetNumberOfPoints(), object.GetNumberOfPoints());
  // The actor follows what was read.
  EXPECT_FALSE(read->GetActor()->GetPickable());
  EXPECT_TRUE(read->GetActor()->GetProperty()->GetEdgeVisibility());

  // An element of another name reads its key children and succeeds.
  QDomElement wrapper = project.doc.createElement("Unknown");
  // Cloned because appendChild moves a node that already has a parent, which would take the key
  // out of the element.
  wrapper.appendChild(element.firstChildElement("Retention").cloneNode());
  auto other = std::make_unique<xMeshLabel>();
  EXPECT_TRUE(xSerialize::ReadChildren(other.get(), wrapper, nullptr, false));
  EXPECT_EQ(other->GetRetention(), 0.35);
}

TEST(VisualObject, OlderElementsStillOpen) {
  // Written before the current keys: "Kind", the name as Base64 and "Visible" as an int32.
  MeshLabelProject project;
  QDomElement element = project.doc.createElement("MeshLabel");
  // Visible is 0 because a mesh label starts visible by default: only a value that was really read
  // can make the last check pass.
  const std::int32_t kind = 2, id = 6, visible = 0;
  xSerialize::WriteArray32(project.doc, element, "Id", &id, 1);
  xSerialize::WriteArray32(project.doc, element, "Kind", &kind, 1);
  WriteBase64StringElement(project.doc, element, "Name", "Krone 12");
  xSerialize::WriteArray32(project.doc, element, "Visible", &visible, 1);
  bool ok = false;
  auto read = project.Read(element, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read->GetKind(), 2);
  EXPECT_EQ(read->GetId(), 6);
  EXPECT_EQ(read->GetName(), "Krone 12");
  EXPECT_FALSE(read->IsVisible());
}
