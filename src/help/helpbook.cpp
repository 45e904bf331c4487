/*
 * Reads an XHTML help file into a list of topics in one forward pass and looks topics up by id or
 * by an anchor inside them. load() fetches the bytes and parse() walks them, handing each topic's
 * start tag to readTopic(), which consumes the stream up to the matching end tag. Any failure
 * leaves an error text and no topics, and isValid() rests on that text alone.
 */
#include "help/helpbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

bool isTopicStart(const QXmlStreamReader &xml)
{
    // The class value is compared word by word: "topic wide" matches, "topics" does not.
    return xml.isStartElement() && xml.name() == QLatin1String("div")
        && xml.attributes().value(QLatin1String("class")).split(QLatin1Char(' ')).contains(QLatin1String("topic"));
}

bool isHeading(QStringView name)
{
    return name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1')
        && name.at(1) <= QLatin1Char('6');
}

bool isVoid(QStringView name)
{
    return name == QLatin1String("br") || name == QLatin1String("hr") || name == QLatin1String("img");
}

// Copies one topic's content, from after its opening tag to its closing tag.
HelpTopic readTopic(QXmlStreamReader &xml)
{
    HelpTopic topic;
    topic.id = xml.attributes().value(QLatin1String("id")).toString();
    QXmlStreamWriter out(&topic.html);
    out.setAutoFormatting(false);
    int depth = 0;
    // -1 means no heading seen yet, a positive value is the depth of the heading being read, and
    // -2 means a heading has ended. Both negative values let a later heading start while the title
    // is still empty.
    int headingDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        // depth counts the elements open inside the topic, so an end tag at 0 is the topic's own.
        // A topic div nested in another is therefore copied as content and gets no entry of its
        // own.
        if (xml.isEndElement() && depth == 0)
            break;
        if (xml.isStartElement()) {
            ++depth;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.hasAttribute(QLatin1String("id")))
                topic.anchors << attributes.value(QLatin1String("id")).toString();
            if (xml.name() == QLatin1String("a") && attributes.hasAttribute(QLatin1String("href")))
                topic.links << attributes.value(QLatin1String("href")).toString();
            if (topic.title.isEmpty() && headingDepth < 0 && isHeading(xml.name()))
                headingDepth = depth;
            // The viewer finds anchors by name; the file names them by id.
            out.writeStartElement(xml.name().toString());
            // name() is the local name, so a prefix is dropped: xml:lang is written as lang.
            for (const QXmlStreamAttribute &a : attributes)
                out.writeAttribute(a.name().toString(), a.value().toString());
            // The HTML reader takes <p/> for an opening tag: only void elements may collapse.
            if (!isVoid(xml.name()))
                out.writeCharacters(QString());
            if (attributes.hasAttribute(QLatin1String("id"))) {
                out.writeStartElement(QStringLiteral("a"));
                out.writeAttribute(QStringLiteral("name"), attributes.value(QLatin1String("id")).toString());
                out.writeCharacters(QString());
                out.writeEndElement();
            }
        } else if (xml.isEndElement()) {
            // Compared before depth goes down, because the heading was recorded at its own depth.
            // With h1 at 1 and em inside it at 2, closing em leaves the title open.
            if (depth == headingDepth)
                headingDepth = -2;
            --depth;
            out.writeEndElement();
        } else if (xml.isCharacters()) {
            if (headingDepth > 0)
                topic.title += xml.text();
            // The reader delivers decoded text; the writer escapes characters such as < and &
            // again.
            out.writeCharacters(xml.text().toString());
        }
    }
    topic.title = topic.title.simplified();
    return topic;
}

} // namespace

HelpBook HelpBook::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        HelpBook book;
        book.m_error = QCoreApplication::translate("HelpBook", "The help file %1 could not be opened: %2.")
                           .arg(path, file.errorString());
        return book;
    }
    return parse(file.readAll(), path);
}

HelpBook HelpBook::parse(const QByteArray &xhtml, const QString &path)
{
    HelpBook book;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText() moves on to the closing tag, and the text of several style elements is
        // joined.
        if (xml.isStartElement() && xml.name() == QLatin1String("style"))
            book.m_styleSheet += xml.readElementText();
        else if (isTopicStart(xml))
            book.m_topics << readTopic(xml);
    }
    // Topics read before the damaged place are dropped too, so a book is never half filled.
    if (xml.hasError()) {
        book.m_topics.clear();
        book.m_error = QCoreApplication::translate("HelpBook", "The help file %1 is damaged (line %2: %3).")
                           .arg(path)
                           .arg(xml.lineNumber())
                           .arg(xml.errorString());
    } else if (!book.topic(ContentsId)) {
        // A file without a contents page counts as invalid even if it has other topics.
        book.m_topics.clear();
        book.m_error = QCoreApplication::translate("HelpBook", "The help file %1 holds no help pages.").arg(path);
    }
    return book;
}

const HelpTopic *HelpBook::topic(const QString &id) const
{
    // With duplicate ids the first topic wins. The pointer leads into m_topics and lasts no longer
    // than this book's list stays unchanged.
    for (const HelpTopic &t : m_topics) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

const HelpTopic *HelpBook::topicWithAnchor(const QString &anchor) const
{
    // A topic's own id is not among its anchors, since readTopic() collects them after the opening
    // tag.
    for (const HelpTopic &t : m_topics) {
        if (t.anchors.contains(anchor))
            return &t;
    }
    return nullptr;
}
