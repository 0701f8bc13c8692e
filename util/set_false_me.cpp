// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/set_false_me.h"

#include "platform/reflect/type_builder.h"

namespace ml {

void SetFalseMe::OnActivate() { Invoke("SetFalse", time); }

void SetFalseMe::SetFalse() { Owner().SetActive(false); }

void SetFalseMe::Reflect(TypeBuilder<SetFalseMe>& b) {
  b.Field("time", &SetFalseMe::time).Op("SetFalse", &SetFalseMe::SetFalse);
}

}  // namespace ml
