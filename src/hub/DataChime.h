#pragma once

namespace ulvar {

// The short sound that tells the sailor data is arriving. The sound system installs
// the real player; until then (and in tests without one) a request does nothing.
class DataChime {
  public:
    virtual ~DataChime() = default;

    // Plays the chime once, if the player's own conditions allow it.
    virtual void playSound() = 0;

    // Installs the player (nullptr removes it). The caller keeps ownership.
    static void install(DataChime* chime);
    static DataChime* installed();
    // Asks the installed player for the chime.
    static void request();
};

}  // namespace ulvar
