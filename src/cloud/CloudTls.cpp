/*
 * Builds the TLS settings from Qt's defaults, tightened for protocol and peer checks.
 */
#include "cloud/CloudTls.h"

#include <QSsl>
#include <QSslSocket>

namespace ulvar {

QSslConfiguration cloudTlsConfiguration(const QList<QSslCertificate>& extraCaCertificates) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // setCaCertificates() replaces the whole list, so the system roots are passed again with the
    // extras.
    if (!extraCaCertificates.isEmpty())
        config.setCaCertificates(QSslConfiguration::systemCaCertificates() + extraCaCertificates);
    return config;
}

}  // namespace ulvar
