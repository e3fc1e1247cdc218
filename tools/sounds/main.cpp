// The sound assets of the app, made at build time:
//   ulvar_sounds effects APP_DIR          the effects into APP_DIR/assets/fxes
//   ulvar_sounds speech APP_DIR ESPEAK    the speech clips into APP_DIR/assets/speech
//   ulvar_sounds speak APP_DIR OUT.wav [--fx KEY] LEAD VALUE UNIT
//        a message of the clips joined in order ("water depth is" 7.5 meter)

#include "SoundKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QString error;
    const QString command = args.value(0);
    if (command == u"effects" && args.size() == 2) {
        if (ulvar::sounds::writeEffects(QDir(args[1]).filePath("assets/fxes"), &error)) return 0;
    } else if (command == u"speech" && args.size() == 3) {
        if (ulvar::sounds::writeSpeech(QDir(args[1]).filePath("assets/speech"), args[2], &error))
            return 0;
    } else if (command == u"speak" && args.size() >= 6) {
        QString fx;
        if (args[3] == u"--fx") {
            fx = args.value(4);
            args.remove(3, 2);
        }
        bool ok = false;
        const double value = args.value(4).toDouble(&ok);
        if (ok && args.size() == 6) {
            const auto pcm = ulvar::sounds::speak(args[1], fx, args[3], value, args[5], 40, &error);
            if (pcm && ulvar::sounds::writeWav(args[2], *pcm, &error)) return 0;
        } else {
            error = QStringLiteral("the value must be a number");
        }
    } else {
        error = QStringLiteral(
            "usage: ulvar_sounds effects APP_DIR | speech APP_DIR ESPEAK | "
            "speak APP_DIR OUT.wav [--fx KEY] LEAD VALUE UNIT");
    }
    err << "ulvar_sounds: " << error << "\n";
    return 1;
}
