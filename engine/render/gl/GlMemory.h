#pragma once
// Memory the software renderer keeps and no longer needs. Mesa's software rasteriser compiles
// shaders with LLVM: loading the library and compiling leave tens of megabytes of its code
// mapped into the process, touched once and idle afterwards. Those pages are clean copies of
// the library file; given back, they stay in the system's page cache and are read in again,
// page by page, only if a later shader needs them. The C heap's free pages (the compiler's
// scratch memory once it is done) go back to the system too.

namespace engine {

/// Gives back that memory now (a few milliseconds). Does nothing but the heap's trim when the
/// context's renderer is not a software one.
void trimRendererMemory();

}  // namespace engine
