/*
 * Builds the section from top to bottom in the constructor: each label and input takes the next
 * free y, so the order of the calls is the order on the screen. Edits go into the settings at
 * once, while the buttons act on the link, whose events come back to set the connect button's
 * text. Choosing a transport lays the section out again. The listeners on the link and the inputs
 * are registered with this object as their owner, which lets the destructor take them off
 * together.
 */
#include "ui/ConnectionSettings.h"

#include "core/Settings.h"
#include "link/SocketDispatcher.h"
#include "link/SocketEvent.h"
#include "ui/MenuSectionParts.h"
#include "ui/RadioButtonBar.h"
#include "ui/StageBtn.h"
#include "ui/UiKit.h"

namespace ulvar {

namespace Parts = MenuSectionParts;

ConnectionSettings::ConnectionSettings(const Deps& deps) : deps_(deps) {
    const UiKit& kit = deps_.kit;
    // The order of the names must match the link's connection type numbers, since the selected
    // index is cast to the type and back.
    transport_ = std::make_shared<RadioButtonBar>(
        kit, Parts::padding(kit), 0, QStringList{QStringLiteral("TCP"), QStringLiteral("UDP")});
    // Selected before the listener is added: chooseTransport ends in layout, which needs inputs
    // and buttons that are still null here.
    transport_->setSelected(static_cast<int>(deps_.link.connectionType()));
    transport_->addEventListener(DisplayEvents::CHANGE, [this](Event&) { chooseTransport(); });
    addChild(transport_);

    float y = transport_->height() + GAP;
    // Both helpers move the shared y on, a label by LABEL_HEIGHT and an input by its box height
    // and GAP.
    auto addLabel = [&](const QString& text) {
        TextFieldPtr label = Parts::centredLabel(kit, text, LABEL_HEIGHT);
        label->setY(y);
        addChild(label);
        y += LABEL_HEIGHT;
        return label;
    };
    auto addInput = [&](const QString& text) {
        auto input = Parts::input(kit);
        input->setText(text);
        input->setY(y);
        addChild(input);
        y += input->boxHeight() + GAP;
        return input;
    };

    addLabel(QStringLiteral("Host (Transmitter's IP address)"));
    host_ = addInput(deps_.settings.host());
    host_->addEventListener(
        DisplayEvents::CHANGE, [this](Event&) { deps_.settings.setHost(host_->text()); }, this);

    addLabel(QStringLiteral("Host Port"));
    port_ = addInput(QString::number(static_cast<std::int32_t>(deps_.settings.port())));
    port_->setRestrict(QStringLiteral("0-9"));
    port_->addEventListener(
        DisplayEvents::CHANGE,
        [this](Event&) {
            // If the text goes from 7000 to 70000, nothing is stored, the setting stays 7000, and
            // the focus-out listener below writes 7000 back into the input.
            if (const auto p = Parts::parsePort(port_->text())) deps_.settings.setPort(*p);
        },
        this);
    port_->addEventListener(
        ControlEvents::FOCUS_OUT,
        [this](Event&) {
            port_->setText(QString::number(static_cast<std::int32_t>(deps_.settings.port())));
        },
        this);

    ownPortLabel_ = addLabel(QStringLiteral("Device Local Port"));
    ownPort_ = addInput(QString::number(deps_.settings.ownUDPPort()));
    ownPort_->setRestrict(QStringLiteral("0-9"));
    ownPort_->addEventListener(
        DisplayEvents::CHANGE,
        [this](Event&) {
            if (const auto p = Parts::parsePort(ownPort_->text())) deps_.settings.setOwnUDPPort(*p);
        },
        this);
    ownPort_->addEventListener(
        ControlEvents::FOCUS_OUT,
        [this](Event&) { ownPort_->setText(QString::number(deps_.settings.ownUDPPort())); }, this);

    connect_ = Parts::button(kit, CONNECT, [this] { deps_.link.connectDisconnect(); });
    simulation_ = Parts::button(kit, START_SIMULATION, [this] { simulationTapped(); });
    const float w = kit.menuWidth();
    // The buttons are centred at one and three quarters of the menu width: in a menu 400 wide,
    // buttons 100 wide start at 50 and 250.
    connect_->setX(w / 4 - connect_->width() / 2);
    simulation_->setX(3 * w / 4 - simulation_->width() / 2);
    addChild(connect_);
    addChild(simulation_);
    // Reads the port inputs and moves both buttons, so it can run only after all of them are made.
    layout();

    // The text changes on the link's events and not on the tap, so the button goes on saying
    // "Connect" until the link reports a connection.
    deps_.link.addEventListener(
        SocketEvent::CONNECTED,
        [this](Event&) {
            connect_->setText(DISCONNECT);
            if (deps_.showLinkUp) deps_.showLinkUp(true);
        },
        this);
    deps_.link.addEventListener(
        SocketEvent::DISCONNECTED,
        [this](Event&) {
            connect_->setText(CONNECT);
            if (deps_.showLinkUp) deps_.showLinkUp(false);
        },
        this);
}

// The link is held by reference and used here, so it must outlive this section.
ConnectionSettings::~ConnectionSettings() {
    deps_.link.removeEventListenersOf(this);
    // A focused input loses its focus as it goes, after this section is gone.
    for (const auto& input : {host_, port_, ownPort_}) input->removeEventListenersOf(this);
}

void ConnectionSettings::setEnableSimulation(bool enabled) {
    simulation_->setEnabled(enabled);
    simulation_->setText(START_SIMULATION);
}

void ConnectionSettings::chooseTransport() {
    // Every tap, on the chosen transport too, ends a live link without asking.
    deps_.link.setConnectionType(static_cast<std::uint32_t>(transport_->selected()));
    layout();
}

void ConnectionSettings::layout() {
    const bool udp = transport_->selected() == static_cast<int>(SocketDispatcher::UDP);
    ownPortLabel_->setVisible(udp);
    ownPort_->setVisible(udp);
    // With TCP the hidden own-port input is passed over, so the buttons move up under the host
    // port and leave no gap.
    const TextInput& lowest = udp ? *ownPort_ : *port_;
    const float y = lowest.y() + lowest.boxHeight() + GAP;
    connect_->setY(y);
    simulation_->setY(y);
}

void ConnectionSettings::simulationTapped() {
    if (!simulation_->enabled()) return;
    // What runs now decides, not what the button says.
    if (deps_.link.isDemoConnected()) {
        deps_.link.stopDemoConnect();
        simulation_->setText(START_SIMULATION);
    } else {
        deps_.link.connectDemo();
        simulation_->setText(STOP_SIMULATION);
    }
}

}  // namespace ulvar
