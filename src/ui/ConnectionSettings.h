#pragma once

#include "display/DisplayObject.h"
#include "hub/LinkServices.h"

#include <QString>

#include <functional>
#include <memory>

namespace ulvar {

class RadioButtonBar;
class SettingsConfigs;
class SocketDispatcher;
class StageBtn;
class TextField;
class TextInput;
class UiKit;

// The side menu's first section: the transport (TCP or UDP), the host, the
// host's port and, for UDP, the device's own port, all written straight into
// the connection settings (the menu stores them when it closes), and the
// buttons that start and end the live link and the demo replay. The connect
// button's text and the top bar's menu button follow the link's "connected"
// and "disconnected"; the demo sends neither.
//
// A port input takes only 1 .. 65535: while it holds anything else (empty,
// 0, too large) the setting keeps its value, and the input shows that value
// again when it loses the focus.
class ConnectionSettings final : public Sprite, public IConnectionSection {
  public:
    static inline const QString CONNECT = QStringLiteral("Connect");
    static inline const QString DISCONNECT = QStringLiteral("Disconnect");
    static inline const QString START_SIMULATION = QStringLiteral("Start simulation");
    static inline const QString STOP_SIMULATION = QStringLiteral("Stop simulation");
    // Between a label and its input, and below the lowest input.
    static constexpr float GAP = 5;
    static constexpr float LABEL_HEIGHT = 20;

    struct Deps {
        const UiKit& kit;
        SocketDispatcher& link;
        SettingsConfigs& settings;
        // The top bar's menu button: its connected look (true) or not.
        std::function<void(bool linkUp)> showLinkUp;
    };

    explicit ConnectionSettings(const Deps& deps);
    ~ConnectionSettings() override;
    ConnectionSettings(const ConnectionSettings&) = delete;
    ConnectionSettings& operator=(const ConnectionSettings&) = delete;

    // Enables or disables the simulation button; both label it "Start simulation".
    void setEnableSimulation(bool enabled) override;

    RadioButtonBar& transport() const { return *transport_; }
    TextInput& hostInput() const { return *host_; }
    TextInput& portInput() const { return *port_; }
    TextInput& ownPortInput() const { return *ownPort_; }
    const TextField& ownPortLabel() const { return *ownPortLabel_; }
    StageBtn& connectButton() const { return *connect_; }
    StageBtn& simulationButton() const { return *simulation_; }

  private:
    void chooseTransport();
    // Shows the own port only for UDP and puts the buttons under the lowest input.
    void layout();
    void simulationTapped();

    Deps deps_;
    std::shared_ptr<RadioButtonBar> transport_;
    std::shared_ptr<TextInput> host_, port_, ownPort_;
    std::shared_ptr<TextField> ownPortLabel_;
    std::shared_ptr<StageBtn> connect_, simulation_;
};

}  // namespace ulvar
