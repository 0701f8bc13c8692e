// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The scenario probes that need only the engine core: component fields (through
// the reflection), labels, active state, pose, stored keys, clocks, axes, scenes,
// the log and object counts.
#include <limits>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/load_context.h"
#include "platform/reflect/type_registry.h"
#include "platform/scenario/scenario_probe.h"

namespace ml {
namespace {

// Reads a set value with the scene data's own codec, so scripts and scenes accept
// the same forms and give the same messages.
template <class T>
bool LoadSetValue(ScenarioQuery& q, const DataValue& value, T& out) {
  LoadContext ctx(q.scriptName, q.engine.assets);
  if (LoadValue(value, out, ctx)) return true;
  return q.Fail(ctx.Errors().empty() ? value.Path() + ": bad value" : ctx.Errors()[0]);
}

// The component a "field" read means: the named type, or else the first
// component of the object that declares the field.
Component* FieldOwner(ScenarioQuery& q, SceneObject& object, const std::string& field) {
  if (q.request.Has("component")) {
    const DataValue type = q.request.Member("component");
    if (!type.IsString()) {
      q.Fail(type.Path() + ": expected a component type name, found " + type.KindName());
      return nullptr;
    }
    return q.ComponentOf(object, type.AsString());
  }
  for (const auto& c : object.Components())
    if (field == "enabled" || c->Type().FindField(field)) return c.get();
  q.Fail("no component of \"" + object.Path() + "\" has a field \"" + field + "\"");
  return nullptr;
}

bool ReadField(ScenarioQuery& q, std::string& value) {
  const std::string name = q.String("field");
  SceneObject* o = q.Failed() ? nullptr : q.Object("object");
  Component* c = o ? FieldOwner(q, *o, name) : nullptr;
  if (!c) return false;
  if (name == "enabled") {
    value = SaveValue(c->Enabled());
    return true;
  }
  const FieldInfo* f = c->Type().FindField(name);
  if (!f) return q.Fail(c->TypeName() + " has no field \"" + name + "\"");
  value = f->save(*c);
  return true;
}

// Loads `value` into field `f` of `c` as a scene would, references included
// (resolved from the current scene's roots and the component's object).
bool WriteFieldOf(ScenarioQuery& q, Component& c, const FieldInfo& f, const DataValue& value) {
  LoadContext ctx(q.scriptName, q.engine.assets);
  ctx.current = c.OwnerPtr();
  ctx.roots = q.engine.Roots();
  f.load(c, value, ctx);
  ctx.ResolveDeferred();
  // A collider in the physics world reads its own values again only when told.
  if (auto* collider = ComponentAs<Collider>(&c)) collider->Refresh();
  if (ctx.Failed()) return q.Fail(ctx.Errors()[0]);
  return true;
}

bool WriteField(ScenarioQuery& q, const DataValue& value) {
  const std::string name = q.String("field");
  SceneObject* o = q.Failed() ? nullptr : q.Object("object");
  Component* c = o ? FieldOwner(q, *o, name) : nullptr;
  if (!c) return false;
  if (name == "enabled") {
    bool on = false;
    if (!LoadSetValue(q, value, on)) return false;
    c->SetEnabled(on);
    return true;
  }
  const FieldInfo* f = c->Type().FindField(name);
  if (!f) return q.Fail(c->TypeName() + " has no field \"" + name + "\"");
  return WriteFieldOf(q, *c, *f, value);
}

// A label's text: the object's own Text, else the first Text below it (a button's caption).
Component* FindLabel(ScenarioQuery& q, SceneObject& object) {
  const TypeInfo* type = TypeRegistry::Get().Find("Text");
  if (!type) {
    q.Fail("this build has no Text component, so labels cannot be read");
    return nullptr;
  }
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.front();
    stack.erase(stack.begin());
    if (Component* c = o->GetComponent(*type)) return c;
    stack.insert(stack.begin(), o->Children().begin(), o->Children().end());
  }
  q.Fail("object \"" + object.Path() + "\" has no Text, nor has any object below it");
  return nullptr;
}

const FieldInfo* LabelField(ScenarioQuery& q, Component& label) {
  const FieldInfo* f = label.Type().FindField("text");
  if (!f) q.Fail("the Text component declares no field \"text\"");
  return f;
}

bool IsLocal(const ScenarioQuery& q) { return q.request.Member("local").AsBool(); }

ScenarioProbe FieldProbe() {
  ScenarioProbe p;
  p.key = "field";
  p.options = {"object", "component"};
  p.selectors = {"object"};
  p.read = ReadField;
  p.write = WriteField;
  return p;
}

ScenarioProbe TextProbe() {
  ScenarioProbe p;
  p.key = "text";
  p.selectors = {"text"};
  p.read = [](ScenarioQuery& q, std::string& value) {
    SceneObject* o = q.Object();
    Component* label = o ? FindLabel(q, *o) : nullptr;
    const FieldInfo* f = label ? LabelField(q, *label) : nullptr;
    if (!f) return false;
    value = f->save(*label);
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    SceneObject* o = q.Object();
    Component* label = o ? FindLabel(q, *o) : nullptr;
    const FieldInfo* f = label ? LabelField(q, *label) : nullptr;
    return f && WriteFieldOf(q, *label, *f, value);
  };
  return p;
}

// "active" is the state a player sees (the object and all its parents active);
// "activeSelf" the object's own flag. Both find inactive objects by default.
ScenarioProbe ActiveProbe(const char* key, bool self) {
  ScenarioProbe p;
  p.key = key;
  p.selectors = {key};
  p.read = [self](ScenarioQuery& q, std::string& value) {
    SceneObject* o = q.Object(nullptr, true);
    if (!o) return false;
    value = SaveValue(self ? o->ActiveSelf() : o->ActiveInHierarchy());
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    SceneObject* o = q.Object(nullptr, true);
    bool on = false;
    if (!o || !LoadSetValue(q, value, on)) return false;
    o->SetActive(on);
    return true;
  };
  return p;
}

ScenarioProbe PositionProbe() {
  ScenarioProbe p;
  p.key = "position";
  p.options = {"local"};
  p.selectors = {"position"};
  p.read = [](ScenarioQuery& q, std::string& value) {
    SceneObject* o = q.Object();
    if (!o) return false;
    value = SaveValue(IsLocal(q) ? o->LocalPosition() : o->Position());
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    SceneObject* o = q.Object();
    glm::vec3 v{0.0f};
    if (!o || !LoadSetValue(q, value, v)) return false;
    if (IsLocal(q)) o->SetLocalPosition(v);
    else o->SetPosition(v);
    return true;
  };
  return p;
}

ScenarioProbe RotationProbe() {
  ScenarioProbe p;
  p.key = "rotation";
  p.options = {"local"};
  p.selectors = {"rotation"};
  p.read = [](ScenarioQuery& q, std::string& value) {
    SceneObject* o = q.Object();
    if (!o) return false;
    value = SaveValue(IsLocal(q) ? o->LocalEulerAngles() : o->EulerAngles());
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    SceneObject* o = q.Object();
    glm::vec3 v{0.0f};
    if (!o || !LoadSetValue(q, value, v)) return false;
    if (IsLocal(q)) o->SetLocalEulerAngles(v);
    else o->SetEulerAngles(v);
    return true;
  };
  return p;
}

// Stored keys: a key stored as a float reads as a float, any other as an int
// (0 when absent). A set writes an int for a JSON integer, a float otherwise.
ScenarioProbe StoreProbe() {
  ScenarioProbe p;
  p.key = "store";
  p.read = [](ScenarioQuery& q, std::string& value) {
    const std::string key = q.String("store");
    if (q.Failed()) return false;
    const auto& floats = q.engine.store.Floats();
    value = floats.count(key) ? SaveValue(q.engine.store.GetFloat(key)) : SaveValue(q.engine.store.GetInt(key));
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    const std::string key = q.String("store");
    if (q.Failed()) return false;
    if (value.IsInteger()) {
      int32_t i = 0;
      if (!LoadSetValue(q, value, i)) return false;
      q.engine.store.SetInt(key, i);
      return true;
    }
    if (!value.IsNumber()) return q.Fail(value.Path() + ": a stored key holds a number, found " + value.KindName());
    q.engine.store.SetFloat(key, static_cast<float>(value.AsNumber()));
    return true;
  };
  return p;
}

ScenarioProbe TimeScaleProbe() {
  ScenarioProbe p;
  p.key = "timeScale";
  p.read = [](ScenarioQuery& q, std::string& value) {
    value = SaveValue(q.engine.time.timeScale);
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    float f = 0.0f;
    if (!LoadSetValue(q, value, f)) return false;
    q.engine.SetTimeScale(f);
    return true;
  };
  return p;
}

// The quality level in use, by index (0 the lowest); set, it is clamped like a tap on the settings' buttons.
ScenarioProbe QualityProbe() {
  ScenarioProbe p;
  p.key = "quality";
  p.read = [](ScenarioQuery& q, std::string& value) {
    value = SaveValue(static_cast<int32_t>(q.engine.quality.Level()));
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    int32_t level = 0;
    if (!LoadSetValue(q, value, level)) return false;
    q.engine.quality.SetLevel(level);
    return true;
  };
  return p;
}

// Clocks since the engine started: "real" and "game" seconds, or "frame" count.
ScenarioProbe TimeProbe() {
  ScenarioProbe p;
  p.key = "time";
  p.read = [](ScenarioQuery& q, std::string& value) {
    const std::string clock = q.String("time");
    const FrameTime& t = q.engine.time;
    if (clock == "real") value = SaveValue(static_cast<float>(t.realTime));
    else if (clock == "game") value = SaveValue(static_cast<float>(t.gameTime));
    else if (clock == "frame") value = std::to_string(t.frame);
    else return q.Fail(q.Value().Path() + ": expected \"real\", \"game\" or \"frame\"");
    return true;
  };
  return p;
}

ScenarioProbe AxisProbe() {
  ScenarioProbe p;
  p.key = "axis";
  p.read = [](ScenarioQuery& q, std::string& value) {
    const std::string axis = q.String("axis");
    if (q.Failed()) return false;
    value = SaveValue(q.engine.axes.Get(axis));
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    const std::string axis = q.String("axis");
    float f = 0.0f;
    if (q.Failed() || !LoadSetValue(q, value, f)) return false;
    q.engine.axes.Set(axis, f, "script");
    return true;
  };
  return p;
}

// The current scene's name; setting it loads a scene by name or build index.
ScenarioProbe SceneProbe() {
  ScenarioProbe p;
  p.key = "scene";
  p.read = [](ScenarioQuery& q, std::string& value) {
    value = SaveValue(q.engine.SceneName());
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    bool ok = false;
    if (value.IsString()) ok = q.engine.LoadScene(value.AsString());
    else if (value.IsInteger() && value.AsInteger() >= std::numeric_limits<int>::min() &&
             value.AsInteger() <= std::numeric_limits<int>::max())
      ok = q.engine.LoadScene(static_cast<int>(value.AsInteger()));
    else return q.Fail(value.Path() + ": expected a scene name or build index, found " + value.KindName());
    if (!ok) return q.Fail("scene " + value.Dump() + " did not load (the log says why)");
    return true;
  };
  return p;
}

ScenarioProbe SceneIndexProbe() {
  ScenarioProbe p;
  p.key = "sceneIndex";
  p.read = [](ScenarioQuery& q, std::string& value) {
    value = std::to_string(q.engine.SceneBuildIndex());
    return true;
  };
  return p;
}

// Whether a line written to the log so far contains the text.
ScenarioProbe LogProbe() {
  ScenarioProbe p;
  p.key = "log";
  p.read = [](ScenarioQuery& q, std::string& value) {
    const std::string text = q.String("log");
    if (q.Failed()) return false;
    value = SaveValue(Log::Contains(text));
    return true;
  };
  return p;
}

// How many objects a selector matches (its "index" ignored).
ScenarioProbe CountProbe() {
  ScenarioProbe p;
  p.key = "count";
  p.selectors = {"count"};
  p.read = [](ScenarioQuery& q, std::string& value) {
    const std::vector<SceneObject*> all = q.Objects();
    if (q.Failed()) return false;
    value = std::to_string(all.size());
    return true;
  };
  return p;
}

// {"screen": true}: the screen's [width, height] in pixels (the "screen" step sets it).
ScenarioProbe ScreenProbe() {
  ScenarioProbe p;
  p.key = "screen";
  p.read = [](ScenarioQuery& q, std::string& value) {
    value = "[" + std::to_string(q.engine.screenWidth) + "," + std::to_string(q.engine.screenHeight) + "]";
    return true;
  };
  return p;
}

// {"linkOpened": true}: the last web address the link handler passed on ("" for none).
ScenarioProbe LinkOpenedProbe() {
  ScenarioProbe p;
  p.key = "linkOpened";
  p.read = [](ScenarioQuery& q, std::string& value) {
    value = SaveValue(q.engine.links.lastOpened);
    return true;
  };
  return p;
}

// Whether the game asked to quit.
ScenarioProbe QuitProbe() {
  ScenarioProbe p;
  p.key = "quit";
  p.read = [](ScenarioQuery& q, std::string& value) {
    value = SaveValue(q.engine.quitRequested);
    return true;
  };
  return p;
}

}  // namespace

void AddEngineProbes(ScenarioProbes& probes) {
  probes.Add(FieldProbe());
  probes.Add(TextProbe());
  probes.Add(ActiveProbe("active", false));
  probes.Add(ActiveProbe("activeSelf", true));
  probes.Add(PositionProbe());
  probes.Add(RotationProbe());
  probes.Add(StoreProbe());
  probes.Add(TimeScaleProbe());
  probes.Add(QualityProbe());
  probes.Add(TimeProbe());
  probes.Add(AxisProbe());
  probes.Add(SceneProbe());
  probes.Add(SceneIndexProbe());
  probes.Add(LogProbe());
  probes.Add(CountProbe());
  probes.Add(QuitProbe());
  probes.Add(ScreenProbe());
  probes.Add(LinkOpenedProbe());
}

}  // namespace ml
