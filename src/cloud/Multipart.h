#pragma once

#include "cloud/CloudHttp.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace ulvar {

// A multipart/form-data POST request. The body is built afresh from the fields
// and the files each time request() is taken: the fields first, then the files,
// each in the order added, every line ended by CR LF.
class Multipart {
  public:
    struct Request {
        QUrl url;
        QByteArray method = "POST";
        // One header: "Content-Type: multipart/form-data; boundary=----<n>".
        HttpHeaders headers;
        QByteArray body;
    };
    // A uniform random fraction in [0, 1); the boundary number is it times
    // 100,000,000, taken to the nearest whole number.
    using RandomFraction = std::function<double()>;

    explicit Multipart(QUrl url = {}, RandomFraction random = {});

    QUrl url;

    void addFile(const QString& name, const QByteArray& bytes, const QString& mimeType,
                 const QString& fileName);
    void addField(const QString& name, const QString& value);
    void addFields(const QMap<QString, QString>& fields);
    void clear();

    Request request() const;

  private:
    struct Field {
        QString name, value;
    };
    struct File {
        QString name;
        QByteArray bytes;
        QString mimeType, fileName;
    };
    RandomFraction random_;
    std::vector<Field> fields_;
    std::vector<File> files_;
};

}  // namespace ulvar
