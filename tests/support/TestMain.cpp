#include <QGuiApplication>

#include <gtest/gtest.h>

// Every test binary runs under a GUI application on the offscreen platform, so
// text, images and timers behave as in the app without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Ulvar");
    QCoreApplication::setApplicationName("ulvar-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
