/*
 * Passes frame calls on to the display runtime, dropping the number it supplies, and returns the
 * runtime's own id for removal.
 */
#include "ui/FrameDriver.h"

#include "display/DisplayRuntime.h"

namespace ulvar {

FrameDriver::CallId RuntimeFrameDriver::addFrameCall(std::function<void()> call) {
    return runtime_.addEnterFrame([call = std::move(call)](double) { call(); });
}

void RuntimeFrameDriver::removeFrameCall(CallId id) {
    runtime_.removeEnterFrame(id);
}

}  // namespace ulvar
