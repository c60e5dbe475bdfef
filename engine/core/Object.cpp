/*
 * Turns type information into readable names, and aborts with such a name when an empty Ref is
 * dereferenced.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

std::string typeNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  // The demangled buffer comes from malloc; free also accepts the null left by a failure.
  std::free(demangled);
  return out;
}

void emptyRefDereferenced(const std::type_info& type) {
  std::fprintf(stderr, "Ref<%s>: dereferenced an empty handle (its target is gone or was never set)\n",
               typeNameOf(type).c_str());
  std::abort();
}

}  // namespace engine
