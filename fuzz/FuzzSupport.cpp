/*
 * Does the process-wide set-up in the initialiser of a function-local static, so the first Init
 * call does the work and the later ones, one per input, return at once.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Profile.h"

namespace fuzzsupport {

void Init() {
    static const bool done = [] {
        engine::Log::SetSink([](const engine::LogLine&) {});
        engine::Assets::SetRoot(QEL_FUZZ_ASSETS);
        // A writable array, since mkdtemp fills in the name in place.
        char pattern[] = "/tmp/qel-fuzz-XXXXXX";
        if (const char* dir = mkdtemp(pattern)) engine::Profile::Use(dir);
        return true;
    }();
    (void)done;
}

}  // namespace fuzzsupport
