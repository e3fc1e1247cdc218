#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ulvar {

// One element of the alarm definitions file: an alarm named after its kind
// with its leaf children in document order, or the "version" element with a
// text of its own.
class AlarmElement {
  public:
    AlarmElement() = default;
    explicit AlarmElement(QString name, QString text = {})
        : name_(std::move(name)), text_(std::move(text)) {}

    const QString& name() const { return name_; }
    const QString& text() const { return text_; }
    const std::vector<std::pair<QString, QString>>& children() const { return children_; }

    bool has(const QString& child) const;
    // The text of the first child of that name; empty when there is none.
    QString child(const QString& child) const;
    // The child read as a number: missing, empty or not a number reads as 0.
    double number(const QString& child) const;
    // Whether the child's text is exactly "true".
    bool isTrue(const QString& child) const;

    void add(const QString& child, const QString& text);
    // Replaces the text of the first child of that name, or appends the child.
    void set(const QString& child, const QString& text);
    void remove(const QString& child);

  private:
    QString name_;
    QString text_;
    std::vector<std::pair<QString, QString>> children_;
};

// The whole definitions file: the root "alarms" and its elements in order.
struct AlarmDocument {
    std::vector<AlarmElement> elements;

    // The document of `bytes`; nullopt, with the reason in `error`, for bytes
    // that are not well-formed XML with the root "alarms". A document type
    // declaration or an entity reference refuses the document: the reader
    // never expands entities nor reads a DTD.
    static std::optional<AlarmDocument> parse(const QByteArray& bytes, QString* error = nullptr);
    // UTF-8 without an XML declaration, one element per line, two blanks per level.
    QByteArray toXml() const;
};

}  // namespace ulvar
