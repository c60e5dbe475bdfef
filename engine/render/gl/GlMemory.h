#pragma once
// Memory the renderer's driver no longer needs. Compiling shaders and building a screen's
// meshes and textures leave the C heap with free pages (the compiler's scratch memory once
// it is done, the copies handed to GL); they go back to the system once a screen has settled.

namespace engine {

/// Gives the heap's free pages back now (a few milliseconds).
void trimRendererMemory();

}  // namespace engine
