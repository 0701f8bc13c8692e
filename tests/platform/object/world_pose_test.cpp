// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// An object's world pose is its parents' local matrices times its own; the matrices
// are kept between reads, so every kind of change must show in the next read.
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// The world matrix made afresh from the local poses, as the engine made it before
// it kept them: the object's own first, each parent's in front.
glm::mat4 Fresh(const SceneObject& o) {
  glm::mat4 m = o.local.Matrix();
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) m = p->local.Matrix() * m;
  return m;
}

class WorldPoseTest : public test::EngineFixture {};

TEST_F(WorldPoseTest, EveryChangeOfAnObjectOrItsParentsShowsInTheNextRead) {
  struct Change {
    const char* name;
    std::function<void(SceneObject& root, SceneObject& mid, SceneObject& leaf, SceneObject& other)> apply;
  };
  const Change changes[] = {
      {"leaf local position", [](auto&, auto&, SceneObject& l, auto&) { l.SetLocalPosition({1, 2, 3}); }},
      {"leaf local rotation", [](auto&, auto&, SceneObject& l, auto&) { l.SetLocalEulerAngles({10, 20, 30}); }},
      {"leaf local scale", [](auto&, auto&, SceneObject& l, auto&) { l.SetLocalScale({2, 2, 2}); }},
      {"leaf world position", [](auto&, auto&, SceneObject& l, auto&) { l.SetPosition({-4, 0, 9}); }},
      {"leaf world rotation", [](auto&, auto&, SceneObject& l, auto&) { l.SetEulerAngles({0, 90, 0}); }},
      {"leaf looks at a point", [](auto&, auto&, SceneObject& l, auto&) { l.LookAt({5, 1, -7}); }},
      {"middle moves", [](auto&, SceneObject& m, auto&, auto&) { m.SetLocalPosition({0, 5, 0}); }},
      {"middle turns", [](auto&, SceneObject& m, auto&, auto&) { m.SetLocalRotation(glm::quat(0.8f, 0.6f, 0, 0)); }},
      {"root grows", [](SceneObject& r, auto&, auto&, auto&) { r.SetLocalScale({0.5f, 3, 1}); }},
      {"leaf moves to another parent", [](auto&, auto&, SceneObject& l, SceneObject& o) { l.SetParent(&o, false); }},
      {"leaf keeps its world pose under another parent",
       [](auto&, auto&, SceneObject& l, SceneObject& o) { l.SetParent(&o, true); }},
      {"middle becomes a root", [](auto&, SceneObject& m, auto&, auto&) { m.SetParent(nullptr, false); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    SceneObject* root = engine->CreateObject("Root");
    SceneObject* mid = engine->CreateObject("Mid", root);
    SceneObject* leaf = engine->CreateObject("Leaf", mid);
    SceneObject* other = engine->CreateObject("Other");
    root->SetLocalPosition({10, 0, 0});
    mid->SetLocalEulerAngles({0, 45, 0});
    leaf->SetLocalPosition({0, 0, 2});
    other->SetLocalPosition({0, -3, 1});
    other->SetLocalScale({1, 2, 1});
    for (SceneObject* o : {root, mid, leaf, other}) (void)o->WorldMatrix();  // every matrix kept
    c.apply(*root, *mid, *leaf, *other);
    for (const SceneObject* o : {root, mid, leaf, other}) {
      EXPECT_EQ(o->WorldMatrix(), Fresh(*o)) << o->name;
      EXPECT_EQ(o->Position(), o->Parent() ? glm::vec3(Fresh(*o->Parent()) * glm::vec4(o->local.position, 1.0f))
                                           : o->local.position)
          << o->name;
    }
    for (SceneObject* o : {root, mid, leaf, other})
      if (!o->Parent()) engine->Destroy(o);
    Frames(1);
  }
}

}  // namespace
}  // namespace ml
