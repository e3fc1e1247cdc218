#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace ulvar {

// The cloud client's one TLS policy: TLS 1.2 at least, the server's chain
// verified against the system's trusted roots (and the extra CAs given, such as
// a private test CA), the certificate checked for the host name. There is no
// way to turn verification off.
QSslConfiguration cloudTlsConfiguration(const QList<QSslCertificate>& extraCaCertificates = {});

}  // namespace ulvar
