#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One page of the help file: a <div class="topic" id="..."> of the XHTML file.
struct HelpTopic
{
    QString id;
    // Text of the topic's first heading.
    QString title;
    // The topic's content as HTML for the viewer.
    QString html;
    // The ids of the elements inside the topic, for links into the middle of a page.
    QStringList anchors;
    // The link targets of the topic, as written (href values).
    QStringList links;
};

// The help file read into its topics. A file that is missing, unreadable or
// not well-formed gives no topics and a sentence saying why.
class HelpBook
{
public:
    static inline const QString ContentsId = QStringLiteral("contents");

    [[nodiscard]] static HelpBook load(const QString &path);
    [[nodiscard]] static HelpBook parse(const QByteArray &xhtml, const QString &path);

    [[nodiscard]] bool isValid() const { return m_error.isEmpty(); }
    [[nodiscard]] QString error() const { return m_error; }
    // The file's style sheet, for every page.
    [[nodiscard]] QString styleSheet() const { return m_styleSheet; }
    [[nodiscard]] const QVector<HelpTopic> &topics() const { return m_topics; }
    [[nodiscard]] const HelpTopic *topic(const QString &id) const;
    // The topic that holds an element with this id.
    [[nodiscard]] const HelpTopic *topicWithAnchor(const QString &anchor) const;

private:
    QString m_error;
    QString m_styleSheet;
    QVector<HelpTopic> m_topics;
};
