// One owner for the engine's reference-counted boxed types, in the style of
// base/owned.h (which knows nothing of the engine).
#pragma once

#include <webkit2/webkit2.h>

#include <memory>

namespace zentavi {

struct UserScriptUnref {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};
using UserScriptPtr = std::unique_ptr<WebKitUserScript, UserScriptUnref>;

}  // namespace zentavi
