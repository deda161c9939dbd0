// The crown-and-bridge record: its keys after the shared ones, the area masks in the data file,
// save-load-save giving the same bytes (checked by xmllint, python's xml.etree and base64 too),
// damaged counts and offsets failing the read, and the step display and contact pairs.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../core/tests/TestLog.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xAbutmentTelescopic.h"
#include "xAbutmentWaxup.h"
#include "xComputeContact.h"
#include "xContactPairs.h"
#include "xCrownBridgeReconstruction.h"
#include "xLoadProject.h"
#include "xMarginPathTracer.h"
#include "xMeshLabel.h"
#include "xOverpressReconstruction.h"
#include "xSaveProject.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <vtkPointData.h>

#include <algorithm>


namespace {

// Walks the direct child elements in document order, without their descendants, so a test can
// compare the exact sequence of keys.
QStringList ChildTags(const QDomElement& element) {
  QStringList tags;
  for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) tags << c.tagName();
  return tags;
}

// A record with something in every list and map.
std::unique_ptr<xCrownBridgeReconstruction> FullRecord() {
  auto r = std::make_unique<xCrownBridgeReconstruction>("Bridge", "{lib}", 0);
  xReconstructionRecord::Teeth teeth;
  // Three teeth, which the maps below refer to by the keys 0, 1 and 2.
  for (const char* fdi : {"14", "15", "16"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "{lib}", 0));
  r->AddTeeth(std::move(teeth));
  r->AddObjectId(1);
  r->SetCrownIds({{0, 17}, {2, 21}});
  r->SetCrownMergedIds({{1, 30}});
  r->UnitBridgeIds = {40, 41};
  r->BridgeMergedIds = {50};
  r->ConnectorsModify = true;
  // The bottom belongs to tooth 0, as does the first abutment, so loading has a pair to link. The
  // abutment at tooth 2 has no bottom and covers the other case.
  auto bottom = std::make_shared<xCrownBottom>(r->FindToothById(0));
  bottom->CreatedId = 60;
  r->CrownBottoms[0] = bottom;
  auto shrink = std::make_shared<xCrownShrink>();
  shrink->ShrinkedId = 70;
  // The shrink carries a second one inside, so that saving and loading must go one level down.
  shrink->Secondary = std::make_unique<xCrownShrink>();
  r->CrownShrinks[1] = shrink;
  r->Connectors.push_back(std::make_unique<xCrownConnector>(17, 30));
  for (const char* area : {"PonticArea", "OcclusalArea"}) {
    auto mask = vtkSmartPointer<vtkUnsignedCharArray>::New();
    mask->SetNumberOfValues(5);
    // The two masks differ so that a swap would be noticed: the pontic one holds 0 1 0 1 0 and the
    // occlusal one, raised by one for its first letter, 1 2 1 2 1.
    for (vtkIdType i = 0; i < 5; ++i) mask->SetValue(i, static_cast<unsigned char>(i % 2 + (area[0] == 'O')));
    r->AreaScalars[area] = mask;
  }
  r->Overpress = std::make_unique<xOverpressReconstruction>();
  r->Abutments[0] = std::make_unique<xAbutmentTelescopic>();
  r->Abutments[0]->SetObjectId(80);
  r->Abutments[2] = std::make_unique<xAbutmentWaxup>();
  return r;
}

}  // namespace

TEST(CrownBridgeRecord, ANewRecordWritesTheDefaultsAndNoOptionalElements) {
  xCrownBridgeReconstruction r("New", "g", 0);
  QDomDocument doc;
  QDomElement root = doc.createElement("Reconstructions");
  doc.appendChild(root);
  const QDomElement element = r.WriteData(doc, root, nullptr);
  EXPECT_EQ(element.tagName(), "CrownBridgeReconstruction");
  // Empty lists and maps write no element at all, so this list is the smallest record there is.
  // The extra parentheses keep the macro from splitting it at the commas.
  EXPECT_EQ(ChildTags(element), (QStringList{"Name", "TeethLibraryGUID", "Type", "WizardStep", "ObjectIds", "StitchingOffset",
                                             "ShrinkStitchingOffset", "MinimalThickness", "PreservationIndex",
                                             "ConnectorsModify"}));
  xCrownBridgeReconstruction read;
  ASSERT_TRUE(read.ReadChildren(element, nullptr));
  // Compared exactly, without a tolerance: the floats must survive the write and the read bit for
  // bit.
  EXPECT_EQ(read.ShrinkStitchingOffset, 0.05f);
  EXPECT_EQ(read.MinimalThickness, 0.2f);
  EXPECT_EQ(read.PreservationIndex, 0.8f);
  EXPECT_FALSE(read.ConnectorsModify);
}

TEST(CrownBridgeRecord, SaveLoadSaveIsByteIdenticalAndPeersReadTheKeys) {
  QTemporaryDir dir;
  auto r = FullRecord();
  const SavedRecord first = SaveRecord(*r, dir.path());
  xCrownBridgeReconstruction loaded;
  ASSERT_TRUE(LoadRecord(first, dir.path(), loaded));
  EXPECT_EQ(loaded.CrownId, (std::map<int, int>{{0, 17}, {2, 21}}));
  EXPECT_EQ(loaded.UnitBridgeIds, (std::vector<std::int32_t>{40, 41}));
  ASSERT_EQ(loaded.AreaScalars.size(), 2u);
  // Value 1 of the occlusal mask is 1 % 2 + 1 = 2; the pontic mask holds 1 there, so this also
  // shows that the masks kept their names.
  EXPECT_EQ(loaded.AreaScalars["OcclusalArea"]->GetValue(1), 2);
  EXPECT_EQ(loaded.GetCrownBottom(0)->CreatedId, 60);
  // The bottom must point at the loaded record's own tooth, not merely at an equal one.
  EXPECT_EQ(loaded.GetCrownBottom(0)->GetTooth(), loaded.FindToothById(0));
  EXPECT_NE(loaded.CrownShrinks[1]->Secondary, nullptr);
  ASSERT_EQ(loaded.Connectors.size(), 1u);
  EXPECT_EQ(loaded.Connectors[0]->RightId, 30);
  EXPECT_NE(loaded.Overpress, nullptr);
  ASSERT_EQ(loaded.Abutments.size(), 2u);
  EXPECT_NE(dynamic_cast<xAbutmentTelescopic*>(loaded.Abutments[0].get()), nullptr);
  EXPECT_EQ(loaded.Abutments[0]->GetObjectId(), 80);
  EXPECT_EQ(loaded.Abutments[0]->GetBottom(), loaded.GetCrownBottom(0)) << "linked after loading";
  EXPECT_NE(dynamic_cast<xAbutmentWaxup*>(loaded.Abutments[2].get()), nullptr);
  EXPECT_EQ(loaded.Abutments[2]->GetBottom(), nullptr) << "its tooth has no crown bottom";
  // Saving what was loaded must give the same XML and the same data file. Anything dropped,
  // reordered or rounded on the way would show here, even in fields that are not checked one by
  // one.
  const SavedRecord second = SaveRecord(loaded, dir.path());
  EXPECT_EQ(second.xml, first.xml);
  EXPECT_EQ(second.data, first.data);

  QFile file(dir.path() + "/record.xml");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(first.xml);
  file.close();
  // Runs the external xmllint, which must be installed: a program that cannot be started gives a
  // negative code and fails the test too.
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", file.fileName()}), 0);
  // python's own XML and Base64 readers: the keys in order and the crown ids.
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "print(' '.join(c.tag for c in r))\n"
      "print(' '.join('%s:%d' % (c.get('Key'), struct.unpack('<i', base64.b64decode(c.text))[0]) for c in r.find('CrownIds')))\n";
  QProcess python;
  python.start("python3", {"-c", script, file.fileName()});
  // Gives up after 30 seconds, so that a hanging interpreter fails the test and does not block the
  // run.
  ASSERT_TRUE(python.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
  // A script that fails prints fewer lines. Stopping here shows its error output and keeps the
  // lookups below within the list.
  ASSERT_EQ(lines.size(), 2) << python.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0], "Name TeethLibraryGUID Type WizardStep ObjectIds StitchingOffset TeethInfo ShrinkStitchingOffset "
                      "MinimalThickness PreservationIndex ConnectorsModify UnitBridgeIds BridgeMergedIds AreaScalars "
                      "CrownIds CrownMergedIds CrownBottoms CrownShrinks Connectors Abutments OverpressReconstruction");
  // The script reads each id as a little-endian 32-bit integer, so this fixes the byte order of
  // the stored ids as well as their keys.
  EXPECT_EQ(lines[1], "0:17 2:21");
}

TEST(CrownBridgeRecord, CountsBeyondTheIdsFailTheRead) {
  QTemporaryDir dir;
  TestLog log;
  const SavedRecord good = SaveRecord(*FullRecord(), dir.path());
  struct Case {
    const char* what;
    const char* element;
    const char* attribute;
    const char* value;
    bool ok;
  };
  // The record saves two unit bridges and one merged bridge. A count of 1 for two ids is accepted,
  // while a count of 3, a size beyond the text or a negative count fails the whole read.
  const Case cases[] = {
      {"Count within the ids", "UnitBridgeIds", "Count", "1", true},
      {"Count past the ids", "UnitBridgeIds", "Count", "3", false},
      {"Size past the Base64 text", "BridgeMergedIds", "Size", "9", false},
      {"negative Count", "BridgeMergedIds", "Count", "-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDomDocument doc;
    // Parsed anew from the good XML for each case, so that the damage of one does not carry over
    // to the next.
    ASSERT_TRUE(doc.setContent(good.xml));
    doc.elementsByTagName(c.element).item(0).toElement().setAttribute(c.attribute, c.value);
    xCrownBridgeReconstruction read;
    EXPECT_EQ(LoadRecord({doc.toByteArray(), good.data}, dir.path(), read), c.ok);
  }
  EXPECT_TRUE(log.Text().contains("beyond the ids"));
}

// A damaged area mask loses its painting, never the project: the mask is kept with the values the
// data file holds for it and zeros for the rest.
TEST(CrownBridgeRecord, ADamagedAreaMaskIsKeptUnpainted) {
  QTemporaryDir dir;
  TestLog log;
  const SavedRecord good = SaveRecord(*FullRecord(), dir.path());
  // An offset 100 bytes behind the end of the data. It is packed as the 8 bytes of a 64-bit
  // integer in Base64, the form in which it replaces the mask's own offset text below.
  const std::int64_t past = good.data.size() + 100;
  const QString pastOffset = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&past), 8).toBase64());
  struct Case {
    const char* what;
    const char* attribute;  // of the mask "PonticArea" (0 1 0 1 0); null: its offset
    const char* value;
    std::vector<int> values;
    const char* logged;
  };
  // A smaller count cuts the mask, a larger one fills it with zeros (five stored values, then one
  // 0), and a count that is no usable number leaves it empty. With a bad offset the mask keeps its
  // length of five but holds only zeros.
  const Case cases[] = {
      {"fewer tuples than bytes", "NumberOfTuples", "4", {0, 1, 0, 1}, nullptr},
      {"tuples past the mask's bytes", "NumberOfTuples", "6", {0, 1, 0, 1, 0, 0}, "holds 5 of its 6 values"},
      {"tuples no number", "NumberOfTuples", "many", {}, "is no count"},
      {"tuples past any model", "NumberOfTuples", "99999999999", {}, "is no count"},
      {"offset past the data file", nullptr, nullptr, {0, 0, 0, 0, 0}, "lie outside the data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(good.xml));
    // The masks are written in name order, so the occlusal one is item 0 and the pontic one item
    // 1, although they were added the other way round.
    QDomElement scalar = doc.elementsByTagName("AreaScalar").item(1).toElement();
    ASSERT_EQ(scalar.attribute("Key"), "PonticArea") << "the masks in name order";
    if (c.attribute)
      scalar.setAttribute(c.attribute, c.value);
    else
      scalar.firstChild().setNodeValue(pastOffset);
    xCrownBridgeReconstruction read;
    // The read must succeed in every case: a lost mask costs only its painting, unlike the damaged
    // id lists, which fail the record.
    ASSERT_TRUE(LoadRecord({doc.toByteArray(), good.data}, dir.path(), read));
    vtkUnsignedCharArray* mask = read.GetAreaScalars("PonticArea");
    ASSERT_NE(mask, nullptr);
    std::vector<int> values;
    for (vtkIdType i = 0; i < mask->GetNumberOfValues(); ++i) values.push_back(mask->GetValue(i));
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(read.GetAreaScalars("OcclusalArea")->GetNumberOfValues(), 5) << "the other mask as saved";
    EXPECT_EQ(read.UnitBridgeIds.size(), 2u) << "the rest of the record read";
    if (c.logged) {
      EXPECT_TRUE(log.Text().contains(c.logged)) << log.Text().toStdString();
    }
  }
  // A data file cut short in the masks: whatever lies in the lost bytes is read unpainted.  (The
  // connectors write their meshes, the bottoms their surfaces and the abutments their bodies after
  // the masks, and a lost contour fails its connector, a lost milling path its bottom, a lost body
  // its abutment.)
  std::unique_ptr<xCrownBridgeReconstruction> bare = FullRecord();
  // With these parts gone nothing is written behind the masks, so a cut at the end of the data
  // file hits a mask and not something whose loss would fail the read.
  bare->Connectors.clear();
  bare->CrownBottoms.clear();
  bare->Abutments.clear();
  const SavedRecord masksLast = SaveRecord(*bare, dir.path());
  xCrownBridgeReconstruction cut;
  // Three bytes are cut off, fewer than the five values of one mask. The XML still describes the
  // full file.
  EXPECT_TRUE(LoadRecord({masksLast.xml, masksLast.data.left(masksLast.data.size() - 3)}, dir.path(), cut));
}

// An entry without a tooth "Key" would read as tooth 0 and replace that tooth's own: it is left
// out, and the rest of the record reads on.
TEST(CrownBridgeRecord, AnEntryWithoutAToothKeyIsLeftOut) {
  QTemporaryDir dir;
  TestLog log;
  const SavedRecord good = SaveRecord(*FullRecord(), dir.path());
  struct Case {
    const char* element;
    int index;  // which of the elements of that name
    const char* key;  // null: no attribute at all
  };
  // Item 1 of the crown ids is tooth 2's entry. The keys tried are missing, not a number, negative
  // and empty; for the text-keyed masks only the missing one is tried.
  const Case cases[] = {{"CrownId", 1, nullptr}, {"CrownId", 1, "eleven"}, {"CrownId", 1, "-3"},
                        {"CrownMergedId", 0, nullptr}, {"CrownBottom", 0, nullptr}, {"CrownShrink", 0, ""},
                        {"AbutmentWaxup", 0, nullptr}, {"AreaScalar", 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.element << " " << (c.key ? c.key : "(none)"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(good.xml));
    QDomElement entry = doc.elementsByTagName(c.element).item(c.index).toElement();
    ASSERT_FALSE(entry.isNull());
    if (c.key)
      entry.setAttribute("Key", c.key);
    else
      entry.removeAttribute("Key");
    xCrownBridgeReconstruction read;
    ASSERT_TRUE(LoadRecord({doc.toByteArray(), good.data}, dir.path(), read));
    const std::string element = c.element;
    // Tooth 0 keeps its own entries; the refused one is simply missing.
    EXPECT_EQ(read.CrownId.at(0), 17);
    // Each expectation below changes only for the kind of entry that was damaged, so every case
    // also checks that the other maps came through whole.
    EXPECT_EQ(read.CrownId.count(2), element == "CrownId" ? 0u : 1u);
    EXPECT_EQ(read.CrownMergedId.size(), element == "CrownMergedId" ? 0u : 1u);
    EXPECT_EQ(read.CrownBottoms.size(), element == "CrownBottom" ? 0u : 1u);
    EXPECT_EQ(read.CrownShrinks.size(), element == "CrownShrink" ? 0u : 1u);
    // The waxup is the abutment at tooth 2. Refusing it leaves the telescopic one at tooth 0; read
    // as tooth 0 it would have taken that one's place.
    EXPECT_EQ(read.Abutments.size(), element == "AbutmentWaxup" ? 1u : 2u);
    // Stops the case here if tooth 0 is missing, because at() would throw on the next line.
    ASSERT_EQ(read.Abutments.count(0), 1u);
    EXPECT_EQ(read.Abutments.at(0)->GetObjectId(), 80) << "tooth 0's abutment is its own";
    EXPECT_EQ(read.AreaScalars.size(), element == "AreaScalar" ? 1u : 2u);
    EXPECT_EQ(read.UnitBridgeIds.size(), 2u);
    EXPECT_TRUE(log.Text().contains("left out"));
  }
}

TEST(CrownBridgeRecord, StepDisplayAndContactsFollowTheStep) {
  CADRuntimeFixture runtime;
  auto model = std::make_shared<xMeshLabel>("model", 0, 1, BoxMesh(1, 1, 1), false);
  auto antagonist = std::make_shared<xMeshLabel>("antagonist", 1, 2, BoxMesh(1, 1, 1), false);
  auto gingiva = std::make_shared<xMeshLabel>("gingiva", 15, 3, BoxMesh(1, 1, 1), false);
  auto crown = std::make_shared<xMeshLabel>("crown", 2, 4, BoxMesh(1, 1, 1), false);
  runtime.document->GetObjects() = {model, antagonist, gingiva, crown};
  runtime.document->SetComputeContact(std::make_unique<xComputeContact>(true));
  // The document owns the contact object; this pointer only looks at it and is valid until the
  // document's is replaced at the end of the test.
  auto* contact = dynamic_cast<xComputeContact*>(runtime.document->GetComputeContact());

  xCrownBridgeReconstruction r("B", "g", 0);
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "g", 0));
  r.AddTeeth(std::move(teeth));
  // Only the model and the antagonist are imported at first. The gingiva is already in the
  // document, but the record does not count it until its id is added below.
  r.AddObjectId(1);
  r.AddObjectId(2);
  r.SetCrownIds({{0, 4}});
  r.ApplyStepVisibility(13);
  EXPECT_TRUE(model->IsVisible()) << "no gingiva imported: the model stays";
  EXPECT_EQ(model->GetOpacity(), 0.5);
  // Adding the id is the only change between the two calls, so it alone must make the model give
  // way to the gingiva.
  r.AddObjectId(3);
  r.ApplyStepVisibility(13);
  EXPECT_FALSE(model->IsVisible()) << "the gingiva stands in for it";
  EXPECT_TRUE(gingiva->IsVisible());

  // Step 3 with its neighbours on both sides. Contacts are enabled in 3 and 4, but only step 3
  // shows the crown, computes its contacts and pairs it with the antagonist, so step 4 has
  // contacts on with no pair.
  for (int step : {2, 3, 4, 5}) {
    SCOPED_TRACE(step);
    r.SetWizardStep(step);
    r.Refresh();
    EXPECT_EQ(contact->IsEnabled(), step == 3 || step == 4);
    const auto keys = contact->GetContactSource()->GetKeys();
    // The step must be set and refreshed before the keys are read, as the refresh brings the pairs
    // up to date with it.
    EXPECT_EQ(keys.size(), step == 3 ? 1 : 0) << "the crown against the antagonist";
    EXPECT_EQ(crown->IsVisible(), step == 3);
    EXPECT_EQ(crown->GetComputeContacts(), step == 3);
  }
  const auto groups = r.GetObjectGroups();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, "Imported");
  EXPECT_EQ(groups[1].name, "14");
  EXPECT_EQ(groups[1].objects.size(), 1u) << "its crown";
  // Removes the contact object before the crown, the record and the runtime go out of scope.
  runtime.document->SetComputeContact(nullptr);
}

TEST(CrownBridgeRecord, AreasArePaintedOnTheirObjectsAndClippedOut) {
  CADRuntimeFixture runtime;
  // A grid of 4 x 4 cells has 5 x 5 = 25 points, with x running from 0 to 4. The mask sizes and
  // the clipping below are worked out from this.
  auto model = std::make_shared<xMeshLabel>("model", 0, 1, GridMesh(4), false);
  auto antagonist = std::make_shared<xMeshLabel>("antagonist", 1, 2, BoxMesh(1, 1, 1), false);
  auto gingiva = std::make_shared<xMeshLabel>("gingiva", 15, 3, BoxMesh(2, 2, 2), false);
  runtime.document->GetObjects() = {model, antagonist, gingiva};
  xCrownBridgeReconstruction r("B", "g", 0);
  r.AddObjectId(1);
  r.AddObjectId(2);
  EXPECT_EQ(AreaName(0), "PonticArea");
  EXPECT_EQ(AreaName(7), "ApproximalArea");
  EXPECT_EQ(r.GetAreaObject("PonticArea"), model.get()) << "no gingiva: the model";
  EXPECT_EQ(r.GetAreaObject("OcclusalArea"), antagonist.get());
  // An area name that is not known gives null and not some default object.
  EXPECT_EQ(r.GetAreaObject("Other"), nullptr);
  r.SetWizardStep(12);
  EXPECT_EQ(r.GetActiveAreaType(), 0);
  // The area type of this step is the kind of the object painted on: 0 for the model, then 15 as
  // soon as the gingiva is imported.
  r.AddObjectId(3);
  EXPECT_EQ(r.GetAreaObject("PonticArea"), gingiva.get());
  EXPECT_EQ(r.GetActiveAreaType(), 15);
  EXPECT_EQ(r.GetActiveAreaObject(), gingiva.get());

  // Makes one mask for each of the three areas, with one value per point of the area's object: 25
  // for the approximal one, which lies on the model. All values start unpainted.
  r.ResetAreaMasks();
  ASSERT_EQ(r.AreaScalars.size(), 3u);
  EXPECT_EQ(r.GetAreaScalars("ApproximalArea")->GetNumberOfTuples(), 25);
  EXPECT_FALSE(r.HasAreaSelection("ApproximalArea"));
  auto out = vtkSmartPointer<vtkPolyData>::New();
  r.GetAreaMesh("ApproximalArea", out);
  EXPECT_EQ(out->GetNumberOfPoints(), 25) << "nothing painted: the whole mesh";
  // Paint the left half of the model grid.
  vtkUnsignedCharArray* mask = r.GetAreaScalars("ApproximalArea");
  // Paints the columns x = 0, 1 and 2, which is 15 of the 25 points, and leaves x = 3 and 4 at
  // zero.
  for (vtkIdType i = 0; i < 25; ++i) mask->SetValue(i, model->GetMesh()->GetPoint(i)[0] <= 2 ? 1 : 0);
  EXPECT_TRUE(r.HasAreaSelection("ApproximalArea"));
  r.GetAreaMesh("ApproximalArea", out);
  double b[6];
  out->GetBounds(b);
  // The value falls from 1 at x = 2 to 0 at x = 3, and clipping at 0 keeps the cells in between.
  // The area therefore ends at 3, not at the last painted column.
  EXPECT_NEAR(b[1], 3, 1e-5) << "clipped at 0: up to the first unpainted points";
  EXPECT_LT(out->GetNumberOfPoints(), 25);
  // A length of 0 is allowed and leaves an empty mask, not a missing one.
  r.ResetAreaMask(0, "ApproximalArea");
  EXPECT_EQ(r.GetAreaScalars("ApproximalArea")->GetNumberOfTuples(), 0);

  // Painted before the model changed: the painting names no part of it any more.  The user is
  // told, and the whole model is the area.
  TestLog log;
  // Catches the message meant for the user, so that it can be counted and read; the log gets a
  // text of its own with both point counts.
  vltest::MessageRecorder recorder;
  // One value fewer than the model has points, so the values can no longer be matched to points.
  // The painted value makes the mask a real selection, which would be lost without a word if
  // nobody were told.
  r.ResetAreaMask(24, "ApproximalArea");
  r.GetAreaScalars("ApproximalArea")->SetValue(3, 1);
  r.GetAreaMesh("ApproximalArea", out);
  EXPECT_EQ(out->GetNumberOfPoints(), 25);
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_TRUE(recorder.Messages()[0].text.contains("no longer fits its model"));
  EXPECT_TRUE(log.Text().contains("ApproximalArea no longer fits its model (24 painted points, 25 model points)"));
}

TEST(CrownBridgeRecord, MarginPathTracerIsMadeOnceOverTheActiveObject) {
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("B", "g", 0);
  EXPECT_EQ(r.GetCurvature(), nullptr) << "no model imported";
  auto model = std::make_shared<xMeshLabel>("model", 0, 1, SphereMesh(5, 64), false);
  runtime.document->GetObjects() = {model};
  r.AddObjectId(1);
  xMarginPathTracer* tracer = r.GetCurvature();
  ASSERT_NE(tracer, nullptr);
  // The same pointer must come back: the tracer is kept by the record and not built again on each
  // request.
  EXPECT_EQ(r.GetCurvature(), tracer) << "kept";
  vtkDataArray* k = tracer->GetWeightedMesh()->GetPointData()->GetArray("CurvatureMin");
  ASSERT_NE(k, nullptr);
  // One weight per model point, in the order of the points, so that a point id is also an index
  // into the weights.
  EXPECT_EQ(k->GetNumberOfTuples(), model->GetNumberOfPoints());
  EXPECT_EQ(tracer->GetWeightedMesh()->GetPointData()->GetScalars(), k) << "the active weights";
  for (vtkIdType i = 0; i < k->GetNumberOfTuples(); ++i) {
    const double w = k->GetTuple1(i);
    // A weight is either exactly 1 or at least the crest floor plus the bonus, with nothing
    // between the two. The loop stops at the first value that breaks this and prints it.
    ASSERT_TRUE(w == 1.0 || w >= xMarginPathTracer::kCrestFloor + xMarginPathTracer::kCrestBonus) << w;
  }
  vtkNew<vtkPoints> line;
  tracer->TracePath({0, 1}, line);
  // Checked before front(), which may not be called on an empty path.
  ASSERT_GE(tracer->GetPath().size(), 1u);
  EXPECT_EQ(tracer->GetPath().front(), 0) << "from the first click, the last one left out";
  // The record lets go of its tracer here, so the pointer taken above is not used after this line.
  r.ClearCurvature();
  EXPECT_NE(r.GetCurvature(), nullptr) << "built again on the next request";
}
