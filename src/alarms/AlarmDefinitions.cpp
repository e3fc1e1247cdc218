/*
 * Turns the XML of the alarm definitions into a flat list of elements with leaf children, and
 * writes such a list back. Parsing is one forward pass: parse() finds the root, hands each element
 * below it to readAlarmElement(), then reads on to the end, so a document is returned only once
 * all bytes proved readable. Lookups scan an element's children in document order and compare
 * names exactly; the order is kept when writing.
 */
#include "alarms/AlarmDefinitions.h"

#include "alarms/AlarmNumbers.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace ulvar {

// Tells an empty child from a missing one, which child() cannot; merge() in the registry depends
// on the difference.
bool AlarmElement::has(const QString& child) const {
    return std::any_of(children_.begin(), children_.end(),
                       [&](const auto& c) { return c.first == child; });
}

QString AlarmElement::child(const QString& child) const {
    for (const auto& [name, text] : children_)
        if (name == child) return text;
    return {};
}

double AlarmElement::number(const QString& child) const {
    // The parameter hides the method of the same name, hence this->.
    return readNumber(this->child(child));
}

bool AlarmElement::isTrue(const QString& child) const {
    return this->child(child) == u"true";
}

// Duplicates are not checked: a second child of the same name is written out, but child() keeps
// finding the first.
void AlarmElement::add(const QString& child, const QString& text) {
    children_.emplace_back(child, text);
}

void AlarmElement::set(const QString& child, const QString& text) {
    for (auto& [name, value] : children_) {
        if (name != child) continue;
        // Replacing in place keeps the child's position in the written file.
        value = text;
        return;
    }
    add(child, text);
}

void AlarmElement::remove(const QString& child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const auto& c) { return c.first == child; });
    if (it != children_.end()) children_.erase(it);
}

namespace {

// The tokens that would make the reader reach outside the document.
bool refused(QXmlStreamReader::TokenType t) {
    return t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference;
}

// The alarm element the reader stands on, up to its end; false on a refused
// token or an error.
bool readAlarmElement(QXmlStreamReader& r, AlarmElement& out) {
    QString ownText;
    std::vector<std::pair<QString, QString>> children;
    for (;;) {
        const auto t = r.readNext();
        if (r.hasError() || refused(t)) return false;
        // readElementText() below consumes each child's end tag, so an end tag seen here is the
        // alarm element's own.
        if (t == QXmlStreamReader::EndElement) break;
        // Text can arrive in several pieces, for example around an XML comment, so they are
        // joined.
        if (t == QXmlStreamReader::Characters) ownText += r.text();
        if (t != QXmlStreamReader::StartElement) continue;
        const QString name = r.name().toString();
        // Every child is a leaf; a nested element gives up its text.
        const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        if (r.hasError()) return false;
        children.emplace_back(name, text.trimmed());
    }
    const QString name = out.name();
    // Own text counts only without children: "<version> 7 </version>" gives "7", while text
    // between children is dropped.
    out = AlarmElement(name, children.empty() ? ownText.trimmed() : QString());
    for (auto& [child, text] : children) out.add(child, text);
    return true;
}

}  // namespace

std::optional<AlarmDocument> AlarmDocument::parse(const QByteArray& bytes, QString* error) {
    QXmlStreamReader r(bytes);
    auto refuse = [&](const QString& why) -> std::optional<AlarmDocument> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto readError = [&] {
        return refuse(QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(r.errorString()));
    };
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (refused(t)) return refuse(QStringLiteral("a document type declaration is not read"));
        if (t == QXmlStreamReader::StartElement) break;
    }
    // An error also ends the loop above, so it is tested first; otherwise malformed bytes would be
    // reported as a missing root.
    if (r.hasError()) return readError();
    if (!r.isStartElement()) return refuse(QStringLiteral("no root element"));
    if (r.name() != u"alarms") return refuse(QStringLiteral("the root element is not \"alarms\""));

    AlarmDocument doc;
    for (;;) {
        // No atEnd() test is needed: input that stops before the root's end tag raises an error,
        // which leaves the loop.
        const auto t = r.readNext();
        if (r.hasError()) return readError();
        if (refused(t)) return refuse(QStringLiteral("an entity reference is not expanded"));
        if (t == QXmlStreamReader::EndElement) break;
        if (t != QXmlStreamReader::StartElement) continue;
        AlarmElement element(r.name().toString());
        if (!readAlarmElement(r, element)) {
            // False has two causes; only a reader error has a line and text to report.
            if (r.hasError()) return readError();
            return refuse(QStringLiteral("an entity reference is not expanded"));
        }
        doc.elements.push_back(std::move(element));
    }
    // What follows the root must be well-formed too.
    while (!r.atEnd())
        if (refused(r.readNext())) return refuse(QStringLiteral("a refused token after the root"));
    // A second root element, for instance, surfaces here as an error.
    if (r.hasError()) return readError();
    return doc;
}

QByteArray AlarmDocument::toXml() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartElement(QStringLiteral("alarms"));
    for (const AlarmElement& e : elements) {
        if (e.children().empty()) {
            w.writeTextElement(e.name(), e.text());
            continue;
        }
        w.writeStartElement(e.name());
        // The writer escapes markup characters, so a text such as "a < b" reads back unchanged.
        for (const auto& [name, text] : e.children()) w.writeTextElement(name, text);
        w.writeEndElement();
    }
    w.writeEndElement();
    // The writer opens with a line break when there is no XML declaration.
    return out.trimmed() + '\n';
}

}  // namespace ulvar
