// Every date the help and docs/link.md give as an example of what the date
// field and the date link read is read, in the locale its column names, and
// every example given as refused is refused.
#include "platform/datetime/datetext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <vector>

namespace {

struct Example
{
    QString text;
    QString locale;
    bool refused;
};

std::ostream &operator<<(std::ostream &os, const Example &e)
{
    return os << '"' << e.text.toStdString() << "\" in " << e.locale.toStdString();
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isRefusedRow(const QString &firstCell)
{
    return firstCell.trimmed().startsWith(QLatin1String("refused"));
}

// The help's table id="date-forms": the header names each column's locale in
// its lang attribute, and the examples of a cell are its <code> elements.
std::vector<Example> helpExamples(const QString &xhtml)
{
    std::vector<Example> examples;
    QXmlStreamReader xml(xhtml);
    bool inTable = false;
    QStringList locales; // by column; empty for the form column
    int column = -1;
    QString firstCell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("table")
                && xml.attributes().value(QLatin1String("id")) == QLatin1String("date-forms"))
                inTable = true;
            if (!inTable)
                continue;
            if (name == QLatin1String("tr")) {
                column = -1;
                firstCell.clear();
            } else if (name == QLatin1String("th")) {
                locales << xml.attributes().value(QLatin1String("lang")).toString();
            } else if (name == QLatin1String("td")) {
                ++column;
                if (column == 0)
                    firstCell = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == QLatin1String("code") && column > 0 && column < locales.size()) {
                examples.push_back({xml.readElementText(), locales.at(column), isRefusedRow(firstCell)});
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("table")) {
            inTable = false;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return examples;
}

// The markdown table whose header names a locale in backticks in each example
// column ("US English (`en_US`)"); the examples are the cells' code spans.
std::vector<Example> markdownExamples(const QString &markdown)
{
    std::vector<Example> examples;
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("| form |")))
            continue;
        QStringList locales;
        for (const QString &cell : lines.at(i).split(QLatin1Char('|')).mid(2)) {
            const QRegularExpressionMatch m = code.match(cell);
            locales << (m.hasMatch() ? m.captured(1) : QString());
        }
        for (qsizetype row = i + 2; row < lines.size() && lines.at(row).startsWith(QLatin1Char('|')); ++row) {
            const QStringList cells = lines.at(row).split(QLatin1Char('|'));
            for (qsizetype c = 2; c < cells.size() && c - 2 < locales.size(); ++c) {
                for (const QRegularExpressionMatch &m : code.globalMatch(cells.at(c)))
                    examples.push_back({m.captured(1), locales.at(c - 2), isRefusedRow(cells.at(1))});
            }
        }
    }
    return examples;
}

void expectEveryExampleHolds(const std::vector<Example> &examples)
{
    int read = 0;
    int refused = 0;
    for (const Example &e : examples) {
        ASSERT_FALSE(e.locale.isEmpty()) << e;
        const std::optional<QDate> date = DateText::parse(e.text, QLocale(e.locale));
        if (e.refused) {
            EXPECT_FALSE(date) << e << " is read as " << date->toString(Qt::ISODate).toStdString();
            ++refused;
            continue;
        }
        ++read;
        // The examples name Christmas 1994, or say the day they name.
        EXPECT_TRUE(date == QDate(1994, 12, 25) || date == QDate(1994, 12, 30)) << e;
    }
    // The tables were found and read, not skipped.
    EXPECT_GE(read, 10);
    EXPECT_GE(refused, 2);
}

TEST(DateForms, TheHelpsExamplesReadAsTheHelpSays)
{
    const QString help = readAll(
        QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(QStringLiteral("OrvClndr.Hlp")));
    ASSERT_FALSE(help.isEmpty());
    expectEveryExampleHolds(helpExamples(help));
}

TEST(DateForms, TheLinkDocsExamplesReadAsTheySay)
{
    const QString doc = readAll(QStringLiteral(ORV_SOURCE_DIR "/docs/link.md"));
    ASSERT_FALSE(doc.isEmpty());
    expectEveryExampleHolds(markdownExamples(doc));
}

} // namespace
