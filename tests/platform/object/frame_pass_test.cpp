// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// The frame and late passes visit behaviours in the order they were attached and see
// every switch made during the pass at once: one switched off ahead of the pass is
// skipped, one switched on ahead of it runs in its place, one switched on behind it
// waits for the next pass, and one switched off and on keeps its place.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

std::string passLog;

class PassProbe : public Behaviour {
 public:
  std::function<void()> duringFrame;
  void OnFrame() override {
    passLog += " " + Owner().name;
    if (duringFrame) {
      auto act = std::move(duringFrame);
      act();
    }
  }
  void OnLateFrame() override { passLog += " late:" + Owner().name; }
  static void Reflect(TypeBuilder<PassProbe>&) {}
};

struct PassCase {
  const char* name;
  std::function<void(std::vector<PassProbe*>&)> arrange;  // before the measured frame
  const char* expected;
};

class FramePassTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<PassProbe, Behaviour>("PassProbe");
  }
};

TEST_F(FramePassTest, PassesSeeSwitchesMadeDuringThem) {
  const PassCase cases[] = {
      {"a later one switched off mid-pass is skipped",
       [](auto& p) { p[0]->duringFrame = [&p] { p[2]->SetEnabled(false); }; },
       " p0 p1 p3 p4 late:p0 late:p1 late:p3 late:p4"},
      {"a later one switched on mid-pass runs in its place",
       [](auto& p) {
         p[3]->SetEnabled(false);
         p[0]->duringFrame = [&p] { p[3]->SetEnabled(true); };
       },
       " p0 p1 p2 p3 p4 late:p0 late:p1 late:p2 late:p3 late:p4"},
      {"an earlier one switched on mid-pass waits for the late pass",
       [](auto& p) {
         p[1]->SetEnabled(false);
         p[2]->duringFrame = [&p] { p[1]->SetEnabled(true); };
       },
       " p0 p2 p3 p4 late:p0 late:p1 late:p2 late:p3 late:p4"},
      {"switched off and on again, most of the list, keeps the order",
       [](auto& p) {
         for (int i = 0; i < 4; ++i) p[i]->SetEnabled(false);
         p[2]->SetEnabled(true);
         p[0]->SetEnabled(true);
       },
       " p0 p2 p4 late:p0 late:p2 late:p4"},
      {"an object switched off mid-pass goes from both passes",
       [](auto& p) { p[1]->duringFrame = [&p] { p[4]->Owner().SetActive(false); }; },
       " p0 p1 p2 p3 late:p0 late:p1 late:p2 late:p3"},
      {"a behaviour destroyed mid-pass is not called again",
       [](auto& p) { p[0]->duringFrame = [&p] { Engine::Current().Destroy(p[3]); }; },
       " p0 p1 p2 p4 late:p0 late:p1 late:p2 late:p4"},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadSceneText("[]", "Empty"));
    std::vector<PassProbe*> probes;
    for (int i = 0; i < 5; ++i) probes.push_back(engine->CreateObject("p" + std::to_string(i))->AddComponent<PassProbe>());
    engine->Step(1.0f / 60);
    c.arrange(probes);
    passLog.clear();
    engine->Step(1.0f / 60);
    EXPECT_EQ(passLog, c.expected);
  }
}

}  // namespace
}  // namespace ml
