// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <string>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;

// The named float values of its object's material, as its shader reads them
// ("_Cutoff"), for behaviours that animate them. A value never set reads 0.
class MaterialValues : public Component {
 public:
  void SetFloat(const std::string& name, float value) { values[name] = value; }
  float GetFloat(const std::string& name) const;
  const std::map<std::string, float>& Values() const { return values; }

  static void Reflect(TypeBuilder<MaterialValues>&) {}

 private:
  std::map<std::string, float> values;
};

}  // namespace ml
