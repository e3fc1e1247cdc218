#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace ulvar {

// The run-time identity of an alarm: sixteen random bytes and their text.
// It never leaves the running app; it only has to differ between the alarms
// of one run, and the bytes come from the system's random source.
class Uuid {
  public:
    Uuid();

    // New bytes, new text.
    void update();
    // Each byte as two upper-case hexadecimal digits, with a hyphen before
    // bytes 4, 6, 8 and 10: 36 characters in groups of 8, 4, 4, 4 and 12.
    const QString& toString() const { return text_; }
    void bytes(std::array<std::uint8_t, 16>& target) const { target = bytes_; }

  private:
    std::array<std::uint8_t, 16> bytes_{};
    QString text_;
};

}  // namespace ulvar
