// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Calls scheduled by name: once after a delay, repeated, cancelled by name or all at
// once (also from inside the call), held by time scale 0; names that are not
// operations without an argument are refused with a log line.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// "<op>@<game time in ms>", one entry per call.
std::vector<std::string> calls;

// Records each scheduled call in the list outside the object, so that order and time can be
// compared as plain text.
class Timetable : public Behaviour {
 public:
  // Shared by ThreeTimes and Again. Each case schedules only one of them on a new Timetable, so
  // the count starts at 0.
  int selfCancelCount = 0;
  void Tick() { Note("Tick"); }
  void Tock() { Note("Tock"); }
  void ThreeTimes() {
    Note("ThreeTimes");
    if (++selfCancelCount == 3) CancelInvoke("ThreeTimes");
  }
  void Again() {
    Note("Again");
    if (selfCancelCount++ == 0) Invoke("Again", 0.5f);  // schedules itself once more
  }
  // Exists only to be refused: it is registered like the others but takes an argument.
  void Greet(int) {}

  // Scheduling looks operations up by these names, so a method left out here could not be invoked
  // by name.
  static void Reflect(TypeBuilder<Timetable>& b) {
    b.Op("Tick", &Timetable::Tick)
        .Op("Tock", &Timetable::Tock)
        .Op("ThreeTimes", &Timetable::ThreeTimes)
        .Op("Again", &Timetable::Again)
        .Op("Greet", &Timetable::Greet);
  }

 private:
  void Note(const char* op) {
    // Rounding to whole milliseconds absorbs the small errors of summed frame times. The first
    // frame of 1/60 s, 16.67 ms, becomes 17.
    const long ms = std::lround(Engine::Current().time.gameTime * 1000.0);
    calls.push_back(std::string(op) + "@" + std::to_string(ms));
  }
};

using Strings = std::vector<std::string>;

class ScheduleTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<Timetable, Behaviour>("Timetable");
    // The list outlives each test, so it has to be emptied here.
    calls.clear();
  }
};

TEST_F(ScheduleTest, CallsByName) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Timetable&)> act;  // runs at game time 0, then frames of 1/60 s
    double seconds;
    Strings expected;
  };
  // The run lengths stop between due times: the repeated case ends at 2.6 s, after the call at
  // 2500 ms and before the one due at 3000. ThreeTimes would have room for more calls in its 1.0
  // s, so stopping at three shows that the cancel worked. Again runs at 250 ms and asks for 500 ms
  // more, which gives 750.
  const std::vector<Case> cases = {
      {"once after a delay", [](Engine&, Timetable& t) { t.Invoke("Tick", 0.5f); }, 2.0, {"Tick@500"}},
      {"no delay: the next frame", [](Engine&, Timetable& t) { t.Invoke("Tick", 0.0f); }, 0.1, {"Tick@17"}},
      {"repeated", [](Engine&, Timetable& t) { t.InvokeRepeating("Tick", 1.0f, 0.5f); }, 2.6,
       {"Tick@1000", "Tick@1500", "Tick@2000", "Tick@2500"}},
      {"two names, one cancelled",
       [](Engine&, Timetable& t) {
         t.InvokeRepeating("Tick", 0.5f, 0.5f);
         t.InvokeRepeating("Tock", 0.5f, 0.5f);
         t.Invoke("Tick", 0.75f);
         // Cancelling by name drops both the repeating and the single Tick, so nothing appears at
         // 750 ms either, while Tock carries on.
         t.CancelInvoke("Tick");
       },
       1.1, {"Tock@500", "Tock@1000"}},
      {"all cancelled",
       [](Engine&, Timetable& t) {
         t.InvokeRepeating("Tick", 0.5f, 0.5f);
         t.Invoke("Tock", 0.2f);
         t.CancelInvoke();
       },
       2.0, {}},
      {"cancelled from inside the call", [](Engine&, Timetable& t) { t.InvokeRepeating("ThreeTimes", 0.1f, 0.1f); },
       1.0, {"ThreeTimes@100", "ThreeTimes@200", "ThreeTimes@300"}},
      {"scheduled again from inside the call", [](Engine&, Timetable& t) { t.Invoke("Again", 0.25f); }, 2.0,
       {"Again@250", "Again@750"}},
      {"time scale 0 holds them, real time passing",
       [](Engine& e, Timetable& t) {
         t.Invoke("Tick", 0.5f);
         t.InvokeRepeating("Tock", 0.25f, 0.25f);
         // Set after scheduling, so calls already waiting must be held too.
         e.SetTimeScale(0.0f);
       },
       5.0, {}},
      {"time scale 2 brings them forward in real time, not in game time",
       [](Engine& e, Timetable& t) {
         t.Invoke("Tick", 1.0f);
         // One second of game time passes in half a second of real time, which fits in the 0.6 s
         // run. The entry still reads 1000 because Note uses game time.
         e.SetTimeScale(2.0f);
       },
       0.6, {"Tick@1000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The type registered in SetUp lives in the registry and not in the engine, so it still serves
    // the new one. Objects from the previous round belong to the old engine, so each round creates
    // its own Timetable afterwards.
    engine = std::make_unique<Engine>();  // game time starts at 0
    engine->SetTimeScale(1.0f);
    calls.clear();
    Timetable* t = engine->CreateObject("Timetable")->AddComponent<Timetable>();
    c.act(*engine, *t);
    Run(c.seconds);
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(ScheduleTest, IsInvokingFollowsTheSchedule) {
  Timetable* t = engine->CreateObject("Timetable")->AddComponent<Timetable>();
  EXPECT_FALSE(t->IsInvoking("Tick"));
  t->Invoke("Tick", 0.5f);
  t->InvokeRepeating("Tock", 0.1f, 0.1f);
  EXPECT_TRUE(t->IsInvoking("Tick"));
  // At 0.4 s the single call due at 0.5 s is still waiting. The next run takes the clock to 0.6 s,
  // past it.
  Run(0.4);
  EXPECT_TRUE(t->IsInvoking("Tick"));
  Run(0.2);
  EXPECT_FALSE(t->IsInvoking("Tick"));  // called, and it was a single call
  EXPECT_TRUE(t->IsInvoking("Tock"));
  t->CancelInvoke("Tock");
  EXPECT_FALSE(t->IsInvoking("Tock"));
}

TEST_F(ScheduleTest, NamesThatCannotBeScheduled) {
  Log::SetEcho(false);
  struct Case {
    const char* name;
    const char* op;
    const char* logged;
  };
  const Case cases[] = {
      {"not an operation", "Explode", "Timetable has no operation \"Explode\" to schedule"},
      {"an operation that takes an argument", "Greet", "Timetable.Greet takes an argument"},
      {"names are case-sensitive", "tick", "Timetable has no operation \"tick\""},
  };
  Timetable* t = engine->CreateObject("Timetable")->AddComponent<Timetable>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each name so that a line from an earlier case cannot satisfy the check.
    Log::Clear();
    t->InvokeRepeating(c.op, 0.0f, 0.1f);
    EXPECT_TRUE(Log::Contains(c.logged));
    EXPECT_FALSE(t->IsInvoking(c.op));
  }
  // Long enough for several repeats at 0.1 s, so a refused name that was scheduled anyway would
  // show up in the list.
  Run(0.5);
  EXPECT_EQ(calls, Strings{});
  // The echo setting is shared by the process, so it is turned back on for the tests that follow.
  Log::SetEcho(true);
}

}  // namespace
}  // namespace ml
