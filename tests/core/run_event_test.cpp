// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/run_event.h"
#include "tests/core/core_scene.h"

namespace ml {
namespace {

std::vector<std::string> calls;

// A listener that writes its name and operation into `calls`.
class Listener : public Behaviour {
 public:
  explicit Listener(std::string n) : label(std::move(n)) {}
  void A() { calls.push_back(label + ".A"); }
  void B() { calls.push_back(label + ".B"); }
  std::string label;
};

class RunEventTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  RunEvent event;
  Listener x{"x"};
  Listener y{"y"};
};

TEST_F(RunEventTest, RaisesInSubscriptionOrderAndEmptyDoesNothing) {
  event.Raise();
  EXPECT_TRUE(calls.empty());
  event.Subscribe<&Listener::A>(x);
  event.Subscribe<&Listener::B>(y);
  event.Subscribe<&Listener::B>(x);
  event.Subscribe<&Listener::A>(x);  // the same callback twice runs twice
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "y.B", "x.B", "x.A"}));
}

TEST_F(RunEventTest, UnsubscribeRemovesTheMostRecentEqualCallbackOnly) {
  event.Subscribe<&Listener::A>(x);
  event.Subscribe<&Listener::A>(y);
  event.Subscribe<&Listener::A>(x);
  event.Subscribe<&Listener::B>(y);
  // Not equal: same operation on another target, another operation on the same target.
  event.Unsubscribe<&Listener::B>(x);
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "y.A", "x.A", "y.B"}));

  calls.clear();
  event.Unsubscribe<&Listener::A>(x);
  event.Raise();
  // The later x.A went; removing the first would have put y.A first.
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A", "y.A", "y.B"}));

  calls.clear();
  event.Unsubscribe<&Listener::A>(x);
  event.Unsubscribe<&Listener::A>(x);  // none left: nothing happens
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"y.A", "y.B"}));
}

// Changes made by a callback during a raise apply from the next raise on.
class Rewirer : public Behaviour {
 public:
  RunEvent* event = nullptr;
  Listener* late = nullptr;
  Listener* victim = nullptr;
  void Fire() {
    calls.push_back("rewire");
    event->Subscribe<&Listener::A>(*late);
    event->Unsubscribe<&Listener::B>(*victim);
  }
};

TEST_F(RunEventTest, RaiseRunsOnACopyOfTheList) {
  Rewirer r;
  r.event = &event;
  r.late = &x;
  r.victim = &y;
  event.Subscribe<&Rewirer::Fire>(r);
  event.Subscribe<&Listener::B>(y);
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"rewire", "y.B"}));
  calls.clear();
  event.Unsubscribe<&Rewirer::Fire>(r);
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A"}));
}

TEST_F(RunEventTest, ATargetThatHasGoneIsSkipped) {
  auto gone = std::make_unique<Listener>("gone");
  event.Subscribe<&Listener::A>(*gone);
  event.Subscribe<&Listener::A>(x);
  gone.reset();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.A"}));
}

// The events of a real gameplay scene.
class RunEventSceneTest : public test::CoreFixture {};

TEST_F(RunEventSceneTest, EachLoadOfTheSceneHasExactlyItsOwnSubscribers) {
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    LoadGameplay(1);
    // The train and the level-complete screen; the train; the run flow.
    EXPECT_EQ(GameManager::OnComplete.Count(), 2u);
    EXPECT_EQ(GameManager::OnRevive.Count(), 1u);
    EXPECT_EQ(PlayerControls::OnPlayerCrash.Count(), 1u);
  }
  ASSERT_TRUE(LoadSceneText("[]", "Empty"));
  EXPECT_EQ(GameManager::OnComplete.Count(), 0u);
  EXPECT_EQ(GameManager::OnRevive.Count(), 0u);
  EXPECT_EQ(PlayerControls::OnPlayerCrash.Count(), 0u);
  EXPECT_FALSE(GameManager::Instance);
}

TEST_F(RunEventSceneTest, ASecondGameManagerRemovesItselfAndLeavesTheFirstAlone) {
  StartRun();
  GameManager* first = Game();
  SceneObject* extra = engine->CreateObject("SecondRun");
  extra->AddComponent<GameManager>();
  Frames(2);
  EXPECT_EQ(Game(), first);
  EXPECT_TRUE(first->gameStarted);
  EXPECT_EQ(extra->GetComponent<GameManager>(), nullptr);
  EXPECT_TRUE(extra->ActiveInHierarchy());  // its object stays
  EXPECT_EQ(PlayerControls::OnPlayerCrash.Count(), 1u);
}

}  // namespace
}  // namespace ml
