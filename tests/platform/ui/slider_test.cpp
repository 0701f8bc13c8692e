// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/ui_widgets.h"
#include "tests/platform/ui/ui_test_scene.h"

namespace ml::test {
namespace {

class SliderTest : public UiFixture {
 protected:
  // A slider over 0..10 from x 100 to 500, its changes passed to the log.
  ml::Slider* LoadSlider(const std::string& extra) {
    const std::string slider =
        R"({"type": "Slider", "minValue": 0, "maxValue": 10, )" + extra +
        R"("onValueChanged": [{"target": "/Log", "component": "UiLog", "op": "Value", "passValue": true}]})";
    EXPECT_TRUE(LoadSceneText("[" + Join({LogObj(), CanvasObj("C", 0, true, {Obj("S", {Rect(100, 100, 400, 40), slider})})}) + "]"));
    return Find("/C/S")->GetComponent<ml::Slider>();
  }
};

TEST_F(SliderTest, SetValueClampsAndReportsOnlyChanges) {
  ml::Slider* s = LoadSlider(R"("value": 25, )");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Value(), 10.0f) << "the scene's value is clamped on creation";
  EXPECT_TRUE(UiLog::Notes().empty()) << "silently";

  struct Step {
    float set;
    float value;
    std::vector<std::string> calls;
  };
  const Step steps[] = {
      {4.0f, 4.0f, {"value 4.000000"}},
      {4.0f, 4.0f, {}},                   // the same value: no call
      {12.0f, 10.0f, {"value 10.000000"}},  // clamped, the clamped value is passed
      {11.0f, 10.0f, {}},                 // clamps to what it already is
      {-3.0f, 0.0f, {"value 0.000000"}},
      {std::nanf(""), 0.0f, {}},
  };
  for (const Step& step : steps) {
    UiLog::Notes().clear();
    s->SetValue(step.set);
    EXPECT_EQ(s->Value(), step.value) << "SetValue(" << step.set << ")";
    EXPECT_EQ(UiLog::Notes(), step.calls) << "SetValue(" << step.set << ")";
  }

  // Reversed ranges clamp the same way.
  s->minValue = 10.0f;
  s->maxValue = 0.0f;
  s->SetValue(20.0f);
  EXPECT_EQ(s->Value(), 10.0f);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
  ml::Slider* s = LoadSlider("");
  ASSERT_NE(s, nullptr);
  ui->PointerDown({200, 120});  // a quarter across
  Frames(1);
  EXPECT_FLOAT_EQ(s->Value(), 2.5f);
  ui->PointerMove({400, 120});
  ui->PointerMove({900, 300});  // past the end, off the slider
  ui->PointerUp({900, 300});
  Frames(1);
  EXPECT_FLOAT_EQ(s->Value(), 10.0f);
  EXPECT_EQ(UiLog::Notes(), (std::vector<std::string>{"value 2.500000", "value 7.500000", "value 10.000000"}));

  UiLog::Notes().clear();
  s->interactable = false;
  Tap({100, 120}, {100, 120});
  EXPECT_FLOAT_EQ(s->Value(), 10.0f);
  EXPECT_TRUE(UiLog::Notes().empty());
}

}  // namespace
}  // namespace ml::test
