#pragma once

#include <cstdint>
#include <functional>

namespace ulvar {

class DisplayRuntime;

// Calls on every displayed frame, for views that step along with the frames
// (the splash, the polar overlay). Tests drive the frames by hand.
class FrameDriver {
  public:
    using CallId = std::uint64_t;

    virtual ~FrameDriver() = default;
    virtual CallId addFrameCall(std::function<void()> call) = 0;
    virtual void removeFrameCall(CallId id) = 0;
};

// The frames of a display runtime (its enter-frame callbacks).
class RuntimeFrameDriver final : public FrameDriver {
  public:
    explicit RuntimeFrameDriver(DisplayRuntime& runtime) : runtime_(runtime) {}
    CallId addFrameCall(std::function<void()> call) override;
    void removeFrameCall(CallId id) override;

  private:
    DisplayRuntime& runtime_;
};

}  // namespace ulvar
