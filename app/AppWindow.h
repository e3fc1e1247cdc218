#pragma once

#include <QString>

namespace ulvar {

class AppRoot;
class DisplayWindow;
struct DeviceProfile;

// Puts the app on the desktop as the host runs it: the shell's root on the
// display, the window titled with the version and the device, sized to fit
// the desktop in the device's proportions, shown, its id handed to the
// platform services (the keep-awake setting needs it), and the frame loop
// started on the installed clock.
void showAppWindow(DisplayWindow& window, AppRoot& root, const DeviceProfile& profile);

}  // namespace ulvar
