/*
 * Collects form fields and files and turns them into one multipart body on request. addField() and
 * addFile() only store their values; request() draws a new boundary, then writes the parts.
 * Because request() changes nothing in the object, it can be taken repeatedly, with a boundary
 * drawn anew for each body.
 */
#include "cloud/Multipart.h"

#include <QRandomGenerator>

#include <cmath>

namespace ulvar {

Multipart::Multipart(QUrl url, RandomFraction random)
    : url(std::move(url)), random_(std::move(random)) {
    // Calling an empty std::function throws, so request() relies on this fallback.
    if (!random_) random_ = [] { return QRandomGenerator::global()->generateDouble(); };
}

void Multipart::addFile(const QString& name, const QByteArray& bytes, const QString& mimeType,
                        const QString& fileName) {
    files_.push_back({name, bytes, mimeType, fileName});
}

void Multipart::addField(const QString& name, const QString& value) {
    fields_.push_back({name, value});
}

void Multipart::addFields(const QMap<QString, QString>& fields) {
    // QMap iterates by key, so these fields are added in key order.
    for (auto it = fields.begin(); it != fields.end(); ++it) addField(it.key(), it.value());
}

// The URL and the random source stay, so the object can be filled again.
void Multipart::clear() {
    fields_.clear();
    files_.clear();
}

Multipart::Request Multipart::request() const {
    // A fraction of 0.5 gives 50000000, hence the boundary "----50000000" and, with the two
    // leading dashes of a delimiter, part lines of "------50000000".
    const auto n = static_cast<qint64>(std::llround(random_() * 100'000'000.0));
    const QByteArray boundary = "----" + QByteArray::number(n);
    const QByteArray delimiter = "--" + boundary + "\r\n";
    // The texts are written as ASCII; only the file contents go in as bytes.
    auto ascii = [](const QString& s) { return s.toLatin1(); };

    Request r;
    r.url = url;
    r.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    QByteArray& body = r.body;
    for (const Field& f : fields_) {
        body += delimiter;
        body += "Content-Disposition: form-data; name=\"" + ascii(f.name) + "\"\r\n";
        body += "\r\n";
        body += ascii(f.value) + "\r\n";
    }
    for (const File& f : files_) {
        body += delimiter;
        body += "Content-Disposition: form-data; name=\"" + ascii(f.name) + "\"; filename=\"" +
                ascii(f.fileName) + "\"\r\n";
        body += "Content-Type: " + ascii(f.mimeType) + "\r\n";
        body += "\r\n";
        body += f.bytes + "\r\n";
    }
    // The two dashes after the boundary mark the end of the body; without them a parser would
    // expect another part.
    body += "--" + boundary + "--\r\n";
    return r;
}

}  // namespace ulvar
