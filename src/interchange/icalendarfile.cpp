/*
 * Turns the bytes of an iCalendar file into holidays in one pass, stopping at the first error.
 * LineSource hands out unfolded lines, CalendarReader checks how BEGIN and END nest, and an
 * event's lines are gathered until its END, when libical parses them and EventReader appends the
 * holidays. Instances moved by another event can be taken out only when the whole file is read. So
 * add runs for the lines in order, then finish, then settle, the last two only while there is no
 * error.
 */
#include "interchange/icalendarfile.h"

#include "interchange/descriptiontext.h"
#include "interchange/icalendarevent.h"
#include "interchange/utf8text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <libical/ical.h>

#include <algorithm>
#include <set>

namespace {

// Logical lines, one at a time. A line that starts with a blank continues the
// one before (RFC 5545, 3.1); the fold is undone by octets, so that a fold
// inside a UTF-8 sequence joins the character again.
class LineSource
{
public:
    explicit LineSource(QByteArrayView bytes)
        : m_bytes(bytes)
        , m_pos(Utf8Text::BomLength(bytes))
    {}

    // Sets both fields afresh, so the caller may pass the same object again even after its text
    // was moved away.
    bool next(ContentLine &line)
    {
        if (m_pos >= m_bytes.size())
            return false;
        line.number = m_number + 1;
        line.text = physical().toByteArray();
        while (m_pos < m_bytes.size() && (m_bytes[m_pos] == ' ' || m_bytes[m_pos] == '\t'))
            line.text += physical().sliced(1);
        return true;
    }

private:
    QByteArrayView physical()
    {
        qsizetype end = m_bytes.indexOf('\n', m_pos);
        // A last line without a line feed runs to the end of the bytes; m_pos then stands one past
        // the size, so callers compare with < or >= and not for equality.
        if (end < 0)
            end = m_bytes.size();
        qsizetype stop = end;
        if (stop > m_pos && m_bytes[stop - 1] == '\r')
            --stop;
        const QByteArrayView text = m_bytes.sliced(m_pos, stop - m_pos);
        m_pos = end + 1;
        ++m_number;
        return text;
    }

    // A view that owns nothing: the bytes must outlive this object, while the lines handed out are
    // copies.
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    int m_number = 0;
};

// "begin: vevent" gives "VEVENT". Without a colon indexOf returns -1, so the whole text is taken.
QByteArray componentOf(const QByteArray &text)
{
    return text.mid(text.indexOf(':') + 1).trimmed().toUpper();
}

// Google and Apple write "DESCRIPTION:" for an empty text; libical refuses it,
// and an empty value says no more than a property left out.
bool hasEmptyValue(const QByteArray &text)
{
    // A colon inside a quoted parameter does not start the value: in DESCRIPTION;ALTREP="cid:x":
    // the second colon does, and the value is empty. A line with no such colon is not called
    // empty, which leaves it to libical to judge.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ':' && !quoted)
            return QByteArrayView(text).sliced(i + 1).trimmed().isEmpty();
    }
    return false;
}

QString shown(const QByteArray &text)
{
    // Cuts the bytes first so that a huge line is not converted whole. 240 bytes of valid UTF-8
    // make at least 80 UTF-16 units, so a character split by this cut falls in the part dropped
    // below.
    QString line = QString::fromUtf8(text.left(240));
    if (line.size() > 60)
        line = line.left(57) + QStringLiteral("...");
    return line;
}

ReadError unreadable(const ContentLine &line)
{
    return {
        line.number,
        QCoreApplication::translate("Interchange", "\"%1\" cannot be read as an iCalendar line").arg(shown(line.text))};
}

bool readable(const QByteArray &text)
{
    // The property is built only to see whether libical accepts the line; it belongs to the caller
    // and is freed at once.
    icalproperty *property = icalproperty_new_from_string(text.constData());
    if (property)
        icalproperty_free(property);
    return property != nullptr;
}

// libical marks a line of the event it cannot read; this finds the line.
ReadError locateParseError(const std::vector<ContentLine> &lines, icalcomponent *event)
{
    // Tries each line alone, which gives the message an exact line number. BEGIN and END are
    // passed over because they are not properties and would fail here even when correct.
    for (const ContentLine &line : lines) {
        const QByteArray name = PropertyName(line.text);
        if (name != "BEGIN" && name != "END" && !readable(line.text))
            return unreadable(line);
    }
    // Every line can be read alone, so the tree is searched for the first error text libical left
    // in it, nested components such as alarms included. The message then points at the event's
    // first line, so lines must not be empty.
    QString detail;
    std::vector<icalcomponent *> pending{event};
    while (!pending.empty() && detail.isEmpty()) {
        icalcomponent *component = pending.back();
        pending.pop_back();
        icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
        if (error)
            detail = QString::fromUtf8(icalproperty_get_xlicerror(error));
        for (icalcomponent *child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            pending.push_back(child);
    }
    return {lines.front().number,
            QCoreApplication::translate("Interchange", "the event cannot be read as iCalendar (%1)").arg(detail)};
}

// A rule for the bytes of one logical line: libical's reader takes time that
// grows with the square of a line's length, ours need not, but no holiday
// needs more.
constexpr qsizetype MaxLineBytes = 64 * 1024 * 1024;

// The file line by line: the nesting of BEGIN and END checked as it goes, and
// each event of a calendar given to libical and read into holidays on its own,
// so that no more than one event's tree is ever held.
class CalendarReader
{
public:
    explicit CalendarReader(const ImportOptions &options)
        : m_options(options)
    {}

    std::optional<ReadError> add(ContentLine &line);
    std::optional<ReadError> finish() const;
    // The holidays, with the instances other events moved taken out.
    void settle(ReadResult &result);

private:
    struct Open
    {
        QByteArray component;
        int number;
    };
    std::optional<ReadError> begin(const ContentLine &line);
    std::optional<ReadError> end(const ContentLine &line);
    std::optional<ReadError> readEvent();
    // Names the innermost open component and the line of its BEGIN; m_open must not be empty.
    ReadError neverEnded() const
    {
        return {m_open.back().number,
                QCoreApplication::translate("Interchange", "BEGIN:%1 is never ended")
                    .arg(QString::fromUtf8(m_open.back().component))};
    }

    // Where a holiday came from.
    struct Source
    {
        int uid; // index into m_uids
        bool frequent;
        bool fromOverride;
    };
    struct Move
    {
        int uid;
        QDate instance;
    };

    const ImportOptions &m_options;
    std::vector<Holiday> m_out;
    // Runs parallel to m_out: entry i tells where holiday i came from, and settle relies on the
    // two having the same length.
    std::vector<Source> m_sources;
    QHash<QByteArray, int> m_uids;
    std::vector<Move> m_moves;
    ReadSummary m_summary;
    std::vector<Open> m_open;
    bool m_any = false;
    // The depth of the event being read, 0 outside one, and its lines.
    size_t m_eventDepth = 0;
    std::vector<ContentLine> m_event;
};

std::optional<ReadError> CalendarReader::add(ContentLine &line)
{
    if (QByteArrayView(line.text).trimmed().isEmpty())
        return std::nullopt;
    if (line.text.size() > MaxLineBytes)
        return ReadError{line.number,
                         QCoreApplication::translate("Interchange", "the line is longer than %1 MB")
                             .arg(MaxLineBytes / (1024 * 1024))};
    // Checked before the text is used, so the code after this may take it for valid UTF-8.
    if (const auto fault = Utf8Text::FirstFault(line.text, line.number))
        return ReadError{fault->line, Utf8Text::FaultText(*fault)};
    const QByteArray name = PropertyName(line.text);
    if (name == "BEGIN")
        return begin(line);
    if (name == "END")
        return end(line);
    if (m_open.empty())
        return ReadError{line.number,
                         QCoreApplication::translate("Interchange",
                                                     "\"%1\" stands outside BEGIN:VCALENDAR and END:VCALENDAR")
                             .arg(shown(line.text))};
    // Dropped inside events as well as outside, before libical sees the line.
    if (hasEmptyValue(line.text))
        return std::nullopt;
    // Inside an event the text is moved into m_event for readEvent; outside one the line is only
    // checked and then forgotten.
    if (m_eventDepth > 0)
        m_event.push_back(std::move(line));
    else if (!readable(line.text))
        return unreadable(line);
    return std::nullopt;
}

std::optional<ReadError> CalendarReader::begin(const ContentLine &line)
{
    const QByteArray component = componentOf(line.text);
    // An event with nothing open around it counts too, so a bare BEGIN:VEVENT is read.
    const bool inCalendar = m_open.empty() || m_open.back().component == "VCALENDAR";
    m_open.push_back({component, line.number});
    m_any = true;
    // With VCALENDAR and VEVENT open the depth is 2. A VALARM inside makes m_open 3 deep but
    // leaves the depth at 2, so its lines join the event's.
    if (m_eventDepth == 0 && component == "VEVENT" && inCalendar)
        m_eventDepth = m_open.size();
    else if (m_eventDepth == 0 && inCalendar && m_open.size() == 2 && component != "VTIMEZONE")
        ++m_summary.otherItems;
    if (m_eventDepth > 0)
        m_event.push_back(line);
    return std::nullopt;
}

std::optional<ReadError> CalendarReader::end(const ContentLine &line)
{
    const QByteArray component = componentOf(line.text);
    // Chooses the message: END:VCALENDAR while a VEVENT is open means the VEVENT was never ended,
    // reported at its BEGIN, whereas an END whose component is not open at all is reported where
    // it stands.
    const bool endsAnOuter = std::any_of(m_open.cbegin(), m_open.cend(),
                                         [&component](const Open &o) { return o.component == component; });
    if (!m_open.empty() && m_open.back().component != component && endsAnOuter)
        return neverEnded();
    if (m_open.empty())
        return ReadError{
            line.number,
            QCoreApplication::translate("Interchange", "END:%1 without BEGIN:%1").arg(QString::fromUtf8(component))};
    if (m_open.back().component != component)
        return ReadError{line.number,
                         QCoreApplication::translate("Interchange", "END:%1 where END:%2 is due")
                             .arg(QString::fromUtf8(component), QString::fromUtf8(m_open.back().component))};
    if (m_eventDepth > 0)
        m_event.push_back(line);
    // Compared before the pop: END:VALARM at 3 open components leaves an event of depth 2 going
    // on, END:VEVENT at 2 completes it.
    const bool endsTheEvent = m_open.size() == m_eventDepth;
    m_open.pop_back();
    if (!endsTheEvent)
        return std::nullopt;
    m_eventDepth = 0;
    auto error = readEvent();
    m_event.clear();
    return error;
}

std::optional<ReadError> CalendarReader::readEvent()
{
    icalparser *parser = icalparser_new();
    icalcomponent *event = nullptr;
    // The parser returns null until the END that closes the outermost component, then hands over
    // the finished tree, which this function must free on every path.
    for (ContentLine &line : m_event) {
        if (icalcomponent *done = icalparser_add_line(parser, line.text.data()))
            event = done;
    }
    icalparser_free(parser);
    if (!event)
        return ReadError{m_event.front().number,
                         QCoreApplication::translate("Interchange", "the event cannot be read as iCalendar")};
    if (icalcomponent_count_errors(event) > 0 || icalcomponent_isa(event) != ICAL_VEVENT_COMPONENT) {
        // Has to run before the event is freed, since it searches the tree.
        const ReadError error = locateParseError(m_event, event);
        icalcomponent_free(event);
        return error;
    }
    const size_t before = m_out.size();
    EventReader reader(m_event, m_options, m_out);
    const std::optional<ReadError> error = reader.read(event);
    icalcomponent_free(event);
    if (error)
        return error;
    const EventFacts &facts = reader.facts();
    auto known = m_uids.constFind(facts.uid);
    // The size before the insertion becomes the index: the first UID gets 0, the next new one 1.
    // Events sharing a UID get the same index.
    if (known == m_uids.cend())
        known = m_uids.insert(facts.uid, int(m_uids.size()));
    const int uid = known.value();
    // Events without a UID all share the index of the empty one, so a move from one of them would
    // strike unrelated events; it is not recorded.
    if (facts.recurrenceId && !facts.uid.isEmpty())
        m_moves.push_back({uid, *facts.recurrenceId});
    // Only the new entries get this source: if m_out grew from 3 to 5, entries 3 and 4 are filled
    // and the earlier ones stay.
    m_sources.resize(m_out.size(), {uid, facts.frequent, facts.recurrenceId.has_value()});
    // An event is counted once, with cancelled going before frequent; one that is neither and
    // added no holiday is not counted here.
    if (facts.cancelled)
        ++m_summary.cancelled;
    else if (facts.frequent)
        ++m_summary.frequentEvents;
    else if (m_out.size() > before)
        ++m_summary.events;
    m_summary.outsideYears += facts.outside;
    return std::nullopt;
}

void CalendarReader::settle(ReadResult &result)
{
    // Collected from the whole file first, because a moving event may stand before or after the
    // series it changes.
    QSet<QPair<int, QDate>> moved;
    for (const Move &move : m_moves)
        moved.insert({move.uid, move.instance});
    for (size_t i = 0; i < m_out.size(); ++i) {
        const Source &source = m_sources[i];
        // The moving event's own holidays are exempt, or one that keeps its day would remove
        // itself. If a series has 3 and 10 May and an override puts the 10th on the 11th, the 3rd
        // and 11th remain. A holiday that is not recurring must have its Date set here.
        const Holiday &holiday = m_out[i];
        // A recurring holiday stands for every year: one year of it cannot move.
        if (!source.fromOverride && !holiday.Recurring && moved.contains({source.uid, *holiday.Date})) {
            ++m_summary.moved;
            continue;
        }
        (source.frequent ? result.frequent : result.holidays).push_back(std::move(m_out[i]));
    }
    m_out.clear();
    result.summary = m_summary;
}

std::optional<ReadError> CalendarReader::finish() const
{
    if (!m_open.empty())
        return neverEnded();
    // Other lines outside a component have already failed in add, so this is reached when the
    // input is empty or blank; 0 stands for no particular line.
    if (!m_any)
        return ReadError{0, QCoreApplication::translate("Interchange", "it holds no iCalendar data (BEGIN:VCALENDAR)")};
    return std::nullopt;
}

} // namespace

ReadResult ReadICalendar(const QByteArray &bytes, const ImportOptions &options)
{
    ReadResult result;
    CalendarReader reader(options);
    LineSource source(bytes);
    // An error ends the loop before another line is taken, and as settle is then skipped, the
    // result carries the error without holidays.
    for (ContentLine line; !result.error && source.next(line);) {
        if (ReadingCancelled(options))
            return ReadResult{{}, {}, {}, ReadError{0, QCoreApplication::translate("Interchange", "it was cancelled")}};
        result.error = reader.add(line);
    }
    if (!result.error)
        result.error = reader.finish();
    if (!result.error)
        reader.settle(result);
    return result;
}
