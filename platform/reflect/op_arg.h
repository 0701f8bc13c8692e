// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/object.h"

namespace ml {

class SceneObject;

// The argument kinds an operation called from data may take: none or exactly one.
enum class ArgKind { None, Bool, Int, Float, String, Object };

const char* ArgKindName(ArgKind kind);

struct OpArg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  int i = 0;
  float f = 0.0f;
  std::string s;
  Ref<SceneObject> object;

  static OpArg None() { return {}; }
  static OpArg Bool(bool v) { OpArg a; a.kind = ArgKind::Bool; a.b = v; return a; }
  static OpArg Int(int v) { OpArg a; a.kind = ArgKind::Int; a.i = v; return a; }
  static OpArg Float(float v) { OpArg a; a.kind = ArgKind::Float; a.f = v; return a; }
  static OpArg String(std::string v) { OpArg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
  static OpArg ObjectRef(SceneObject* v);
};

}  // namespace ml
