// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

// Small builders for UI scenes in tests: every rectangle is placed by its top-left
// corner in reference pixels, on canvases whose reference size is the test screen.

#include <string>
#include <vector>

#include "platform/object/behaviour.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace ml::test {

// Writes what the UI calls on it into `notes`, for event lists to target ("/Log").
class UiLog : public Behaviour {
 public:
  static std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
  }
  void Note(const std::string& what) { Notes().push_back(what); }
  void Value(float v) { Notes().push_back("value " + std::to_string(v)); }
  static void Reflect(TypeBuilder<UiLog>& b) { b.Op("Note", &UiLog::Note).Op("Value", &UiLog::Value); }
};

inline std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) s += (i ? "," : "") + parts[i];
  return s;
}

inline std::string Num(float v) {
  std::string s = std::to_string(v);
  return s;
}

// A RectTransform with its top-left corner at (x, y) of its parent's top left.
inline std::string Rect(float x, float y, float w, float h) {
  return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [)" +
         Num(x) + "," + Num(y) + R"(], "size": [)" + Num(w) + "," + Num(h) + "]}";
}

inline std::string Obj(const std::string& name, const std::vector<std::string>& components,
                       const std::vector<std::string>& children = {}, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "components": [)" + Join(components) + R"(], "children": [)" +
         Join(children) + "]" + (extra.empty() ? "" : ", " + extra) + "}";
}

// A button that notes `note` when clicked.
inline std::string NoteButton(const std::string& note, bool interactable = true) {
  return R"({"type": "Button", "interactable": )" + std::string(interactable ? "true" : "false") +
         R"(, "onClick": [{"target": "/Log", "component": "UiLog", "op": "Note", "arg": ")" + note + R"("}]})";
}

inline std::string Button(const std::string& name, float x, float y, float w, float h, bool interactable = true,
                          const std::vector<std::string>& children = {}) {
  return Obj(name, {Rect(x, y, w, h), R"({"type": "Image"})", NoteButton(name, interactable)}, children);
}

inline std::string CanvasObj(const std::string& name, int sortOrder, bool drawing,
                             const std::vector<std::string>& children) {
  return Obj(name,
             {R"({"type": "Canvas", "referenceSize": [1280, 720], "sortOrder": )" + std::to_string(sortOrder) +
              R"(, "drawing": )" + (drawing ? "true" : "false") + "}"},
             children);
}

inline std::string LogObj() { return Obj("Log", {R"({"type": "UiLog"})"}); }

// The engine on a 1280 x 720 screen with the UI test behaviours registered.
class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<UiLog, Behaviour>("UiLog");
    UiLog::Notes().clear();
    engine->screenWidth = 1280;
    engine->screenHeight = 720;
    ui = engine->Service<UiSystem>();
    ASSERT_NE(ui, nullptr);
  }
  void Tap(glm::vec2 press, glm::vec2 release) {
    ui->PointerDown(press);
    if (release != press) ui->PointerMove(release);
    ui->PointerUp(release);
    Frames(1);
  }
  SceneObject* Find(const std::string& path) { return engine->FindByPath(path); }
  UiSystem* ui = nullptr;
};

}  // namespace ml::test
