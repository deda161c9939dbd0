// The dentures of the denture and digital waxup records go into the project and come back: each
// jaw's denture under its key with its base's id and its design values, the digital waxup's one
// denture likewise, so a project saved with a generated base reopens with that base; a scalar
// takes at most its key's width (a shorter one leaves the rest), an unknown key is skipped; a
// record without dentures writes none and reads back none.

#include "xDenture.h"
#include "xDentureParameters.h"
#include "xDentureReconstruction.h"
#include "xDigitalWaxupReconstruction.h"
#include "xSerialize.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <cstdint>
#include <memory>

namespace {

xReconstructionRecord::Teeth LowerAndUpper() {
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(3, 6, "", 0));
  teeth.push_back(std::make_unique<xToothInfo>(1, 6, "", 0));
  return teeth;
}

xDentureParameters Changed(float offset) {
  xDentureParameters p;
  p.Offset = offset;
  p.Thickness = 2.5f;
  p.GingivaExtension = 0.75f;
  p.GingivaThickness = 4.f;
  p.GingivaSmoothness = 2.f;
  p.TeethOffset = 0.4f;
  p.MinDentureThickness = 0.6f;
  p.ToothReductionCoping = true;
  return p;
}

void ExpectSame(const xDentureParameters& a, const xDentureParameters& b) {
  EXPECT_FLOAT_EQ(a.Offset, b.Offset);
  EXPECT_FLOAT_EQ(a.Thickness, b.Thickness);
  EXPECT_FLOAT_EQ(a.GingivaExtension, b.GingivaExtension);
  EXPECT_FLOAT_EQ(a.GingivaThickness, b.GingivaThickness);
  EXPECT_FLOAT_EQ(a.GingivaSmoothness, b.GingivaSmoothness);
  EXPECT_FLOAT_EQ(a.TeethOffset, b.TeethOffset);
  EXPECT_FLOAT_EQ(a.MinDentureThickness, b.MinDentureThickness);
  EXPECT_EQ(a.ToothReductionCoping, b.ToothReductionCoping);
}

}  // namespace

TEST(DentureRecords, EachJawsDentureComesBackWithItsBaseAndValues) {
  xDentureReconstruction written;
  written.AddTeeth(LowerAndUpper());
  written.SetWizardStep(4);
  written.GetDenture(0)->SetParameters(Changed(0.5f));
  written.GetDenture(0)->SetDentureBaseId(7);
  written.GetDenture(1)->SetParameters(Changed(0.9f));
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  const QDomElement element = written.WriteData(doc, root, nullptr);
  const QDomElement holder = element.firstChildElement("Dentures");
  ASSERT_FALSE(holder.isNull());
  EXPECT_EQ(holder.attribute("Count"), "2");
  EXPECT_EQ(holder.firstChildElement("Denture").attribute("Key"), "0");
  EXPECT_EQ(holder.firstChildElement("Denture").firstChildElement().tagName(), "Offset");

  xDentureReconstruction read;
  ASSERT_TRUE(xSerialize::ReadChildren(&read, element, nullptr, true));
  EXPECT_EQ(read.GetWizardStep(), 4);
  ASSERT_EQ(read.GetDentures().size(), 2u);
  EXPECT_EQ(read.GetDentures().at(0)->GetDentureBaseId(), 7);
  EXPECT_EQ(read.GetDentures().at(1)->GetDentureBaseId(), -1);
  ExpectSame(read.GetDentures().at(0)->GetParameters(), Changed(0.5f));
  ExpectSame(read.GetDentures().at(1)->GetParameters(), Changed(0.9f));

  // Saved again, the same text.
  QDomDocument again;
  QDomElement second = again.createElement("Root");
  again.appendChild(second);
  read.WriteData(again, second, nullptr);
  EXPECT_EQ(again.toString(), doc.toString());
}

TEST(DentureRecords, TheDigitalWaxupsDentureComesBackWithItsBase) {
  xDigitalWaxupReconstruction written;
  written.AddTeeth(LowerAndUpper());
  QDomDocument doc;
  QDomElement root = doc.createElement("Root");
  doc.appendChild(root);
  EXPECT_TRUE(written.WriteData(doc, root, nullptr).firstChildElement("Denture").isNull()) << "none made yet";

  written.GetDenture()->SetParameters(Changed(0.25f));
  written.GetDenture()->SetDentureBaseId(12);
  const QDomElement element = written.WriteData(doc, root, nullptr);
  xDigitalWaxupReconstruction read;
  ASSERT_TRUE(xSerialize::ReadChildren(&read, element, nullptr, true));
  ASSERT_NE(read.GetDenture(), nullptr);
  EXPECT_EQ(read.GetDenture()->GetDentureBaseId(), 12);
  ExpectSame(read.GetDenture()->GetParameters(), Changed(0.25f));
}

TEST(DentureRecords, AScalarTakesAtMostItsWidthAndAnUnknownKeyIsSkipped) {
  // 8 bytes over a 4-byte id keep only its 4 (little-endian: 5); 2 bytes leave the other two of
  // the -1 the record starts with; an unknown element is skipped.
  const std::int32_t id = 5;
  const std::int64_t wide = 5;
  const std::uint16_t narrow = 7;
  for (int width : {4, 8, 2}) {
    SCOPED_TRACE(width);
    QDomDocument doc;
    QDomElement element = doc.createElement("DentureReconstruction");
    doc.appendChild(element);
    QDomElement denture = doc.createElement("Denture");
    denture.setAttribute("Key", 1);
    element.appendChild(denture);
    if (width == 4) xSerialize::WriteArray32(doc, denture, "DentureBaseId", &id, 1);
    if (width == 8) xSerialize::WriteArray64(doc, denture, "DentureBaseId", &wide, 1);
    if (width == 2) xSerialize::WriteBytes(doc, denture, "DentureBaseId", &narrow, 2);
    denture.appendChild(doc.createElement("LaterKey"));
    xDentureReconstruction read;
    ASSERT_TRUE(xSerialize::ReadChildren(&read, element, nullptr, true));
    ASSERT_EQ(read.GetDentures().count(1), 1u);
    EXPECT_EQ(read.GetDentures().at(1)->GetDentureBaseId(), width == 2 ? std::int32_t(0xFFFF0007u) : 5);
  }
  // A denture without a jaw key is refused.
  QDomDocument doc;
  QDomElement element = doc.createElement("DentureReconstruction");
  doc.appendChild(element);
  element.appendChild(doc.createElement("Denture"));
  xDentureReconstruction read;
  EXPECT_FALSE(xSerialize::ReadChildren(&read, element, nullptr, true));
}
