#pragma once

namespace ulvar {

// The short sound that tells the sailor data is arriving; the sound system
// plays it. The source connection asks for it on every recognised sentence and
// on every successful connect.
class DataChime {
  public:
    virtual ~DataChime() = default;
    // Plays the chime once, if the player's own conditions allow it.
    virtual void playSound() = 0;
};

}  // namespace ulvar
