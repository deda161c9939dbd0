// What a step's work tells the user waits until the holder lets go, in the order told, whether it
// came through the document's callback or a message box; questions and boxes with a choice are
// answered at once, and a box whose parent went meanwhile shows without one.
#include "../../core/tests/CADRuntimeFixture.h"
#include "HeldStepMessages.h"
#include "MessageSink.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

struct Told {
  QString text;
  bool question = false;
  QWidget* parent = nullptr;
};

}  // namespace

TEST(HeldStepMessages, TellingWaitsInOrderAndQuestionsGoThrough) {
  vltest::App();
  CADRuntimeFixture runtime;
  std::vector<Told> told;
  runtime.document->ask = [&](const QString& text, const QString&, const bool& question) {
    told.push_back({"document: " + text, question, nullptr});
    return question ? QMessageBox::Yes : QMessageBox::Ok;
  };
  const vl::MessageSink before = vl::SetMessageSink([&](const vl::MessageRequest& request) {
    told.push_back({"box: " + request.text, request.buttons != 0 && request.buttons != int(QMessageBox::Ok), request.parent});
    return int(QMessageBox::Cancel);
  });
  auto gone = std::make_unique<QWidget>();
  QWidget kept;
  {
    vl::cad::HeldStepMessages held;
    runtime.document->ask("first", "t", false);
    vl::MessageRequest failed;
    failed.text = "second";
    failed.parent = gone.get();
    vl::ShowMessage(failed);
    EXPECT_EQ(runtime.document->ask("asked", "t", true), QMessageBox::Yes);
    EXPECT_EQ(vl::AskOkCancel(vl::MessageKind::Warning, "t", "chosen"), int(QMessageBox::Cancel));
    vl::MessageRequest last;
    last.text = "third";
    last.buttons = int(QMessageBox::Ok);
    last.parent = &kept;
    EXPECT_EQ(vl::ShowMessage(last), int(QMessageBox::Ok));
    gone.reset();
    ASSERT_EQ(told.size(), 2u) << "only the question and the choice so far";
    EXPECT_EQ(told[0].text, "document: asked");
    EXPECT_EQ(told[1].text, "box: chosen");
    told.clear();
  }
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0].text, "document: first");
  EXPECT_EQ(told[1].text, "box: second");
  EXPECT_EQ(told[1].parent, nullptr) << "its parent went";
  EXPECT_EQ(told[2].text, "box: third");
  EXPECT_EQ(told[2].parent, &kept);

  // Let go, both doors tell at once again.
  told.clear();
  runtime.document->ask("now", "t", false);
  vl::ShowOkMessage(vl::MessageKind::Warning, "t", "now too");
  ASSERT_EQ(told.size(), 2u);
  vl::SetMessageSink(before);
}

TEST(HeldStepMessages, NestedHoldersTellWhenTheOuterLetsGo) {
  CADRuntimeFixture runtime;
  std::vector<QString> told;
  const vl::MessageSink before = vl::SetMessageSink([&](const vl::MessageRequest& request) {
    told.push_back(request.text);
    return int(QMessageBox::Ok);
  });
  {
    vl::cad::HeldStepMessages outer;
    {
      vl::cad::HeldStepMessages inner;
      vl::ShowOkMessage(vl::MessageKind::Warning, "t", "inner");
    }
    EXPECT_TRUE(told.empty());
    vl::ShowOkMessage(vl::MessageKind::Warning, "t", "outer");
  }
  EXPECT_EQ(told, (std::vector<QString>{"inner", "outer"}));
  vl::SetMessageSink(before);
}
