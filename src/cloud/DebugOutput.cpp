/*
 * Sends each debug line to one process-wide sink, or to stderr while none is set.
 */
#include "cloud/DebugOutput.h"

#include <cstdio>

namespace ulvar {

namespace {
DebugOutput::Sink& sink() {
    // Built on first use, so static initialisation order does not matter.
    static DebugOutput::Sink s;
    return s;
}
}  // namespace

void DebugOutput::setSink(Sink s) {
    sink() = std::move(s);
}

void DebugOutput::write(const QString& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

}  // namespace ulvar
