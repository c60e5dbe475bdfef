/*
 * Hands free heap memory back through glibc's malloc_trim, without padding.
 */
#include "engine/render/gl/GlMemory.h"

#include <malloc.h>

namespace engine {

void trimRendererMemory() { malloc_trim(0); }

}  // namespace engine
