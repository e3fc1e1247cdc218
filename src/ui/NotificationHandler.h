#pragma once

#include "display/DisplayObject.h"
#include "display/TextField.h"
#include "hub/LinkServices.h"
#include "ui/StageBtn.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ulvar {

class AppProperties;
class Assets;
class FontFactory;
class NotificationHandler;
class UlvarDizeve;

// The notification kinds: a number the manager compares and the message text
// the caller passes with it.
namespace NotificationTypes {
constexpr int USER_CONNECTION_CLOSE_ALERT = 0;
inline const QString USER_CONNECTION_CLOSE_ALERT_TEXT =
    QStringLiteral("This will end the active connection!\nDo you want to continue?");
constexpr int SYSTEM_CONNECTION_CLOSE_WARNING = 1;
inline const QString SYSTEM_CONNECTION_CLOSE_WARNING_TEXT =
    QStringLiteral("The connection has been lost.");
constexpr int WIND_CORRECTION_ALERT = 2;
inline const QString WIND_CORRECTION_ALERT_TEXT = QStringLiteral(
    "The log file will be reloaded using the new settings.\nDo you want to continue?");
constexpr int LARGE_FILE_WARNING = 3;
inline const QString LARGE_FILE_WARNING_TEXT =
    QStringLiteral("The file is too large.\nThe maximum file size is 30 MB.");
constexpr int WRONG_LOG_WARNING = 4;
inline const QString WRONG_LOG_WARNING_TEXT = QStringLiteral("The file is not a NMEA log.");
constexpr int POLAR_EXTENSION_WARNING = 5;
inline const QString POLAR_EXTENSION_WARNING_TEXT =
    QStringLiteral("The file extension is not .csv or .d.");
constexpr int POLAR_CLOUD_EMPTY = 6;
inline const QString POLAR_CLOUD_EMPTY_TEXT = QStringLiteral("The polar cloud is empty.");
constexpr int POLAR_FILE_IS_NOT_POLAR = 7;
inline const QString POLAR_FILE_IS_NOT_POLAR_TEXT =
    QStringLiteral("The file is not a valid polar table!\nPlease try again!");
constexpr int POLAR_CLOUD_IS_NOT_CLOUD = 8;
inline const QString POLAR_CLOUD_IS_NOT_CLOUD_TEXT =
    QStringLiteral("The file is not a valid polar cloud!\nPlease try again!");
constexpr int LOGBOOK_CLEAR = 9;
inline const QString CLEAR_LOGBOOK =
    QStringLiteral("This will delete all of your entries!\nDo you want to continue?");
constexpr int RESET_EVERYTHING = 10;
inline const QString RESET_EVERYTHING_TEXT = QStringLiteral(
    "This will delete all of your data (Settings, Layouts, etc)!\nApp will shutdown.\nDo you want "
    "to continue?");
}  // namespace NotificationTypes

// What a caller may set on a window besides its text.
struct NotificationOptions {
    // Replaces the window type's own title.
    std::optional<QString> title;
};

// A pop-up window over the darkened screen: a grey title band, a white area
// with the type's icon and the message (shrunk and wrapped to fit its box),
// and a grey button strip whose three slots the buttons fill from the right.
// A button acts when a touch that began on it ends, wherever it ends.
class NotificationWindow : public Sprite {
  public:
    static constexpr float MARGIN = 16;
    static constexpr float HEIGHT_SHARE = 0.33f;
    static constexpr float TITLE_HEIGHT = 30;
    static constexpr float STRIP_HEIGHT = 56;
    static constexpr float STACK_STEP = 25;
    static constexpr Color GREY = 0x7B7B7B;
    static constexpr Color EDGE = 0x303030;

    ~NotificationWindow() override;

    int getType() const { return type_; }
    int getPriority() const { return priority_; }
    QString titleText() const { return title_->text(); }
    const TextField& message() const { return *message_; }
    const DisplayObject& icon() const { return *icon_; }
    float windowWidth() const { return width_; }
    float windowHeight() const { return height_; }

    void addButton(const StageBtnPtr& button);
    const std::vector<StageBtnPtr>& buttons() const { return buttons_; }
    // Takes the window off the screen; the manager's list is the manager's.
    void close();

  protected:
    struct Look {
        QString title;
        QString icon;
    };
    NotificationWindow(NotificationHandler& manager, int type, int priority, const QString& msg,
                       const Look& look, const NotificationOptions& options);
    // A button that runs `action` (if any), leaves the manager and closes the window.
    void addClosingButton(const QString& label, std::function<void()> action);

  private:
    NotificationHandler& manager_;
    const int type_;
    const int priority_;
    float width_, height_;
    TextFieldPtr title_;
    TextFieldPtr message_;
    DisplayObjectPtr icon_;
    std::shared_ptr<Sprite> strip_;
    std::vector<StageBtnPtr> buttons_;
};

// The confirmation: "Yes" runs the yes action then closes, "No" runs the no
// action (when given) then closes. Title "Confirmation", icon "exclamation_red".
class AlertWindow final : public NotificationWindow {
  public:
    AlertWindow(NotificationHandler& manager, int type, int priority, const QString& msg,
                std::function<void()> yes, std::function<void()> no,
                const NotificationOptions& options);
};

// The warning: "OK" closes. Title "Warning", icon "exclamation_yellow".
class WarningWindow final : public NotificationWindow {
  public:
    WarningWindow(NotificationHandler& manager, int type, int priority, const QString& msg,
                  const NotificationOptions& options);
};

// Opens the notification windows on the root's notification layer, stacks
// them 25 points apart (never below the screen's bottom edge), lets a new
// window of an open kind replace the open one or be dropped by priority (a
// greater number loses), and shows the backdrop while any window is open.
class NotificationHandler final : public INotificationService {
  public:
    NotificationHandler(UlvarDizeve& root, const AppProperties& properties,
                        const FontFactory& fonts, Assets& assets);
    ~NotificationHandler() override;
    NotificationHandler(const NotificationHandler&) = delete;
    NotificationHandler& operator=(const NotificationHandler&) = delete;

    void createWarning(int type, const QString& msg, int priority) override;
    void createWarning(int type, const QString& msg, int priority,
                       const NotificationOptions& options);
    void createAlert(int type, const QString& msg, int priority, std::function<void()> yesCallback,
                     std::function<void()> noCallback) override;
    void createAlert(int type, const QString& msg, int priority, std::function<void()> yesCallback,
                     std::function<void()> noCallback, const NotificationOptions& options);
    // Takes the window out of the list of open windows; the last one hides the backdrop.
    void close(NotificationWindow& window);

    // The open windows in the order they took their places.
    const std::vector<std::shared_ptr<NotificationWindow>>& windows() const { return open_; }

    const AppProperties& properties() const { return properties_; }
    const FontFactory& fonts() const { return fonts_; }
    Assets& assets() const { return assets_; }

  private:
    void open(const std::shared_ptr<NotificationWindow>& window);

    UlvarDizeve& root_;
    const AppProperties& properties_;
    const FontFactory& fonts_;
    Assets& assets_;
    std::vector<std::shared_ptr<NotificationWindow>> open_;
};

}  // namespace ulvar
