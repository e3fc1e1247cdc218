#pragma once

#include "base/EventDispatcher.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class CloudHandler;
class PolarContainer;
class PolarFileHandler;
class SpeedToUse;

// The user's cloud polars as the polar chooser sees them: the mirrored list in
// its order, and the sign-in state. Events: "polar-list-ready" after every
// change of the list, "signInComplete" and "signOut".
class PolarChoices : public EventDispatcher {
  public:
    // One polar of the list.
    struct Entry {
        QString id;
        QString name;
        // The path the polar was saved under, whose extension names its kind;
        // empty while its file is not on the device.
        QString filePath;
        // The downloaded file to open.
        QString file;
        bool hasFile() const { return !filePath.isEmpty(); }
        // The name it is opened under: its name, ".", its file's extension.
        QString openName() const;
    };

    virtual std::vector<Entry> polars() const = 0;
    virtual bool hasId(const QString& id) const = 0;
    // Both the e-mail address and the device token are there.
    virtual bool hasCredentials() const = 0;
    virtual bool signedIn() const = 0;

    std::optional<Entry> find(const QString& id) const;
};

// The cloud client's list and sign-in as the chooser's choices.
class CloudPolarChoices final : public PolarChoices {
  public:
    CloudPolarChoices(CloudHandler& cloud, PolarFileHandler& list);
    ~CloudPolarChoices() override;
    CloudPolarChoices(const CloudPolarChoices&) = delete;
    CloudPolarChoices& operator=(const CloudPolarChoices&) = delete;

    std::vector<Entry> polars() const override;
    bool hasId(const QString& id) const override;
    bool hasCredentials() const override;
    bool signedIn() const override;

  private:
    CloudHandler& cloud_;
    PolarFileHandler& list_;
};

// The polar-loading overlay: shows "Doing some maths..." and opens the file a
// little later under the polar's name followed by "." and the file's
// extension; hidden again once the outcome is known.
class PolarOverlay {
  public:
    virtual ~PolarOverlay() = default;
    virtual void open(const QString& name, const QString& file) = 0;
    virtual void hide() = 0;
};

// What the polar instruments work with beside the instrument context. The
// choices and the overlay may be absent (no cloud client, no root): the chooser
// then stays signed out and opens nothing.
struct PolarInstrumentServices {
    PolarContainer* polar = nullptr;
    const SpeedToUse* speedToUse = nullptr;
    PolarChoices* choices = nullptr;
    PolarOverlay* overlay = nullptr;
};

}  // namespace ulvar
